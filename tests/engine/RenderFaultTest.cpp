// The renderer under faults: an asset that cannot be drawn is reported once, naming it, and
// shows as a placeholder while the rest of the frame is drawn; the quality levels change what
// is drawn; off screen, frames are drawn only when read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/Primitives.h"
#include "engine/QualitySettings.h"
#include "engine/Screen.h"
#include "engine/render/ProgramLibrary.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/SceneKit.h"
#include "tests/support/TestWorld.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using scenekit::C;

namespace {

constexpr int kSize = 120;
const Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Wide limits rather than an exact colour, so slight differences in rounding do not matter, while
// the other colours used here stay out.
bool IsRed(engine::Color32 c) { return c.r > 200 && c.g < 40 && c.b < 40; }

}  // namespace

class RenderFault : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::SetSize(kSize, kSize);
        // Only messages logged as errors are gathered. The tests count them to tell a fault
        // reported once from one reported with every frame.
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    void TearDown() override {
        // Defined programs, cached shaders and the screen size are reached through static calls
        // and would outlive the test, so a program such as "broken" must be dropped before the
        // next one.
        engine::ProgramLibrary::ClearDefined();
        engine::Shader::ClearCache();
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
    engine::ScreenRenderer& renderer() { return engine::ScreenRenderer::Get(); }
    std::shared_ptr<engine::Texture> Draw() {
        // The step advances the engine by a frame, and reading the screen is what makes the
        // renderer draw it. A test that wants no drawing calls Step alone.
        Step();
        return renderer().ReadScreen();
    }
    int ErrorsNaming(const std::string& what) const {
        int n = 0;
        // Counts messages, not occurrences: one that holds the name twice still adds 1.
        for (const std::string& e : m_errors) n += e.find(what) != std::string::npos ? 1 : 0;
        return n;
    }
    // A red quad on the left, and the thing under test on the right.
    void RedQuadBeside() {
        // Sets up the camera as well, so a scene built on this needs no other. The quad spans x
        // from -1.75 to -0.25 and stays clear of the middle, which lets the two halves of the
        // picture be counted apart.
        scenekit::LookAt(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f), kBlack);
        scenekit::Place("Red", engine::Primitives::Quad(1.5f, 1.5f), scenekit::MaterialOf("Unlit/Color", Vec4(1, 0, 0, 1)),
                        Vec3(-1.0f, 0.0f, 0.0f));
    }
    int RedPixels(const engine::Texture& t) { return scenekit::Count(t, 0, 0, kSize / 2, kSize, IsRed); }
    // Looks at the right half only, where each case puts its faulty object around x = 1.
    int PlaceholderPixels(const engine::Texture& t) {
        return scenekit::Count(t, kSize / 2, 0, kSize, kSize, scenekit::IsPlaceholder);
    }

    std::vector<std::string> m_errors;
    int m_sub = 0;
};

TEST_F(RenderFault, AnAssetThatCannotBeDrawnIsReportedOnceAndShowsAPlaceholder) {
    struct Case {
        const char* what;
        const char* named;  // what the report names
        std::function<void()> build;
    };
    const Case cases[] = {
        {"a program that does not compile", "Broken/Shader",
         [] {
             // The vertex source uses an undeclared name and cannot compile, while the fragment
             // source is whole. The report is expected to name the shader, "Broken/Shader", not
             // just the program behind it.
             engine::ProgramLibrary::Define("broken", "#version 330 core\nvoid main() { gl_Position = nonsense; }",
                                            "#version 330 core\nout vec4 c; void main() { c = vec4(1); }");
             auto shader = engine::Shader::Parse("Broken/Shader", "program = broken\n");
             auto m = std::make_shared<engine::Material>(shader);
             scenekit::Place("Broken", engine::Primitives::Quad(1.5f, 1.5f), m, Vec3(1.0f, 0.0f, 0.0f));
         }},
        {"a program nobody knows", "Odd/Shader",
         [] {
             // No program is defined under this name, so the shader's text can be parsed but there
             // is nothing to draw it with.
             auto m = std::make_shared<engine::Material>(engine::Shader::Parse("Odd/Shader", "program = no_such\n"));
             scenekit::Place("Odd", engine::Primitives::Quad(1.5f, 1.5f), m, Vec3(1.0f, 0.0f, 0.0f));
         }},
        {"a texture larger than the context holds", "Too Wide",
         [] {
             auto wide = std::make_shared<engine::Texture>(65537, 1, C(0, 255, 0));  // wider than any driver allows
             wide->name = "Too Wide";
             auto m = scenekit::MaterialOf("Unlit/Texture", Vec4(1.0f));
             m->SetMainTexture(wide);
             scenekit::Place("Wide", engine::Primitives::Quad(1.5f, 1.5f), m, Vec3(1.0f, 0.0f, 0.0f));
         }},
        {"a mesh with more bones than supported", "Many Bones",
         [] {
             Node* root = Node::Create("Rig");
             // The rig moves to the right half, away from the red quad, so its placeholder is
             // counted in the right place.
             root->SetPosition(Vec3(1.0f, 0.0f, 0.0f));
             auto mesh = engine::Primitives::Quad(1.5f, 1.5f);
             mesh->name = "Many Bones";
             std::vector<std::string> names;
             // The loop includes the limit itself, which makes one bone more than supported. Each
             // gets a node under the root, to be bound by name, and a bind pose of its own.
             for (int b = 0; b <= engine::ProgramLibrary::kMaxBones; ++b) {
                 names.push_back("b" + std::to_string(b));
                 Node::Create(names.back(), root);
                 mesh->bindposes.emplace_back(1.0f);
             }
             // Every vertex hangs wholly on bone 0, so the number of bones is the only thing wrong
             // with the mesh.
             mesh->boneWeights.assign(mesh->vertices.size(), engine::BoneWeight{0, 0, 0, 0, 1.0f, 0, 0, 0});
             auto* r = root->AddComponent<engine::SkinnedMeshRenderer>();
             r->BindBones(root, names);
             r->sharedMesh = mesh;
             r->SetSharedMaterial(scenekit::MaterialOf("Diffuse", Vec4(1.0f)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case's nodes go first and the errors are cleared after them, so anything logged
        // while they are destroyed does not count against this case.
        engine().DestroySceneNodes();
        m_errors.clear();
        RedQuadBeside();
        c.build();
        const auto first = Draw();
        // A second frame is needed to show both halves of the rule: the report is not repeated,
        // and the placeholder is still there once the fault is known.
        const auto second = Draw();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(ErrorsNaming(c.named), 1);
        EXPECT_GT(PlaceholderPixels(*second), 200);
        EXPECT_GT(RedPixels(*second), 500);  // the rest of the frame is drawn
    }
}

TEST_F(RenderFault, AMissingSpritePictureIsReportedOnceAndDrawnAsALabelledBox) {
    engine::Sprite s;
    s.name = "ghost";
    // No picture exists at this path. The sprite itself is registered, so finding "ghost" by name
    // works and only its texture is missing.
    s.texturePath = "UI/Textures/no_such_picture";
    s.rect = engine::Rect{0.0f, 0.0f, 10.0f, 10.0f};
    engine::SpriteRegistry::Get().Add(s);
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    // With the reference as large as the screen, one canvas unit is one pixel. The 100 by 60 image
    // sits in the middle and covers x 10 to 110 and y 30 to 90.
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = Vec2(kSize, kSize);
    Node* n = Node::Create("Image_Ghost", canvas);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->sizeDelta = Vec2(100.0f, 60.0f);
    n->AddComponent<engine::Image>()->SetSprite("ghost");
    // Drawn once before the frame that is checked, so a report made with every frame would be
    // counted twice.
    Draw();
    const auto shot = Draw();
    ASSERT_TRUE(shot);
    EXPECT_EQ(ErrorsNaming("UI/Textures/no_such_picture"), 1);
    // White box with a dark frame and label, on black.
    EXPECT_GT(scenekit::Count(*shot, 15, 35, 105, 85, [](engine::Color32 c) { return c.r > 240 && c.g > 240; }), 2000);
    // The lower limit of 10 leaves out the black background, so only the dark frame and the label
    // count.
    EXPECT_GT(scenekit::Count(*shot, 10, 30, 110, 90, [](engine::Color32 c) { return c.r < 80 && c.r > 10; }), 100);
}

TEST_F(RenderFault, ALostContextIsReportedAndTheNextFrameIsDrawnInANewOne) {
    RedQuadBeside();
    const auto before = Draw();
    ASSERT_TRUE(before);
    ASSERT_GT(RedPixels(*before), 500);
    // The scene is left as it is; whatever the renderer held in the old context has to be made
    // again for the next frame.
    renderer().LoseContext();
    const auto after = Draw();
    ASSERT_TRUE(after);
    EXPECT_EQ(ErrorsNaming("context was lost"), 1);
    // No pixel may differ: the new context has to give back the same picture, not merely a similar
    // one.
    EXPECT_EQ(scenekit::DifferingPixels(*before, *after, 0), 0);
    Draw();
    // One more frame in the new context must not report the old loss again.
    EXPECT_EQ(ErrorsNaming("context was lost"), 1);
}

TEST_F(RenderFault, QualityLevelsAreChosenByNameAndUnknownNamesChangeNothing) {
    engine::QualitySettings& q = engine::QualitySettings::Get();
    EXPECT_EQ(engine::QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(q.current().name, "High");
    struct Case {
        const char* name;
        bool known;
        const char* after;
    };
    // The rows run in order and each starts from the level the last one left. "high" comes after
    // "Low" and must leave "Low" in place, which shows that case matters; the empty name likewise
    // leaves "High".
    const Case cases[] = {{"Low", true, "Low"}, {"high", false, "Low"}, {"High", true, "High"}, {"", false, "High"}};
    for (const Case& c : cases) {
        const unsigned version = q.version();
        EXPECT_EQ(q.SetQualityLevel(c.name), c.known) << c.name;
        EXPECT_EQ(q.current().name, c.after) << c.name;
        if (!c.known) {
            // The version must stand still when a name is refused, so that nobody watching it
            // takes the refusal for a change.
            EXPECT_EQ(q.version(), version) << c.name;
        }
    }
}

TEST_F(RenderFault, ShadowsFallAtHighQualityOnlyAndOnlyFromCasters) {
    scenekit::LookAt(Vec3(0.0f, 6.0f, -3.0f), Vec3(0.0f), kBlack);
    scenekit::Place("Floor", engine::Primitives::Plane(10.0f, 10.0f), scenekit::MaterialOf("Diffuse", Vec4(1.0f)),
                    Vec3(0.0f));
    engine::MeshRenderer* block = scenekit::Place("Block", engine::Primitives::Box(Vec3(1.0f, 3.0f, 1.0f)),
                                                  scenekit::MaterialOf("Diffuse", Vec4(0.2f, 0.2f, 1.0f, 1.0f)),
                                                  Vec3(0.0f, 1.5f, 0.0f));
    // The light comes from above, right and front: the shadow falls to the left and back.
    auto shadowed = [](const engine::Texture& t) {
        // Shadow on the white floor is a neutral grey from 101 to 174. The bluish block has
        // unequal channels and the background is black, so neither is counted.
        return scenekit::Count(t, 0, 0, kSize, kSize, [](engine::Color32 c) {
            return c.r == c.g && c.g == c.b && c.r > 100 && c.r < 175;
        });
    };
    struct Case {
        const char* level;
        bool casts;
        bool shadow;
    };
    // The three rows show that both conditions are needed: a caster at "Low" gives no shadow, and
    // neither does a block at "High" that does not cast.
    for (const Case& c : {Case{"High", true, true}, Case{"Low", true, false}, Case{"High", false, false}}) {
        engine::QualitySettings::Get().SetQualityLevel(c.level);
        block->castShadows = c.casts;
        const auto shot = Draw();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shadowed(*shot) > 100, c.shadow) << c.level << " casts " << c.casts << ": " << shadowed(*shot);
    }
}

// Closed casters leave out their faces turned from the light, open ones keep both sides: a
// box casts the shadow it cast when drawn two-sided, and a single quad casts whichever way
// it faces.
TEST_F(RenderFault, ShadowsOfClosedAndOpenCastersKeepTheirShape) {
    scenekit::LookAt(Vec3(0.0f, 6.0f, -3.0f), Vec3(0.0f), kBlack);
    scenekit::Place("Floor", engine::Primitives::Plane(10.0f, 10.0f), scenekit::MaterialOf("Diffuse", Vec4(1.0f)),
                    Vec3(0.0f));
    // The box's faces enclose it completely, which makes it a closed caster.
    auto closed = engine::Primitives::Box(Vec3(1.0f, 3.0f, 1.0f));
    // The same box with one stray triangle hidden in its middle: open, so drawn two-sided.
    auto opened = engine::Primitives::Box(Vec3(1.0f, 3.0f, 1.0f));
    std::vector<int> idx = opened->GetTriangles(0);
    // Taken before the loop adds vertices, because the new triangle's indices count from the old
    // end: a mesh of 24 vertices would get 24, 25 and 26.
    const int base = opened->vertexCount();
    for (const Vec3& v : {Vec3(0.0f), Vec3(0.1f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.1f)}) {
        // Positions, normals and texture coordinates grow together, so each vertex keeps an entry
        // in all three. The points lie within 0.1 of the box's centre and its sides are 0.5 away,
        // so the triangle cannot be seen.
        opened->vertices.push_back(v);
        opened->normals.push_back(Vec3(0.0f, 1.0f, 0.0f));
        opened->uv.push_back(Vec2(0.0f));
    }
    for (int k = 0; k < 3; ++k) idx.push_back(base + k);
    // The changed index list is a separate vector, so it has to be set back on the mesh to take
    // effect.
    opened->SetTriangles(idx);
    engine::MeshRenderer* block = scenekit::Place("Block", closed, scenekit::MaterialOf("Diffuse", Vec4(0.2f, 0.2f, 1.0f, 1.0f)),
                                                  Vec3(0.0f, 1.5f, 0.0f));
    engine::QualitySettings::Get().SetQualityLevel("High");
    const auto culled = Draw();
    block->mesh = opened;
    const auto twoSided = Draw();
    ASSERT_TRUE(culled && twoSided);
    // Two stray pixels are tolerated, since depth taken from different faces can round differently
    // along an edge.
    EXPECT_LE(scenekit::DifferingPixels(*culled, *twoSided, 2), 2);

    auto shadowed = [](const engine::Texture& t) {
        return scenekit::Count(t, 0, 0, kSize, kSize, [](engine::Color32 c) {
            return c.r == c.g && c.g == c.b && c.r > 100 && c.r < 175;
        });
    };
    // A wall across the light, its front towards it and then turned away.
    block->mesh = engine::Primitives::Quad(2.0f, 3.0f);
    // The quad stands at 30 and then 210 degrees about the vertical: the same wall in the same
    // place, but facing the other way. If its back were left out, one of the two turns would cast
    // nothing.
    for (const float turn : {0.0f, 180.0f}) {
        block->node()->SetLocalEulerAngles(Vec3(0.0f, 30.0f + turn, 0.0f));
        const auto shot = Draw();
        ASSERT_TRUE(shot);
        EXPECT_GT(shadowed(*shot), 100) << "turned " << turn;
    }
}

// The depth of unchanged casters is kept between frames: a frame after a change to a caster
// (moved, reshaped, switched off) looks as the same frame drawn in a new context, with nothing
// kept.
TEST_F(RenderFault, KeptShadowsFollowEveryChangeOfTheirCasters) {
    scenekit::LookAt(Vec3(0.0f, 6.0f, -3.0f), Vec3(0.0f), kBlack);
    // The floor casts too, so the light's box stays the same whatever the block does over it.
    scenekit::Place("Floor", engine::Primitives::Plane(10.0f, 10.0f), scenekit::MaterialOf("Diffuse", Vec4(1.0f)),
                    Vec3(0.0f))
        ->castShadows = true;
    engine::MeshRenderer* block = scenekit::Place("Block", engine::Primitives::Box(Vec3(1.0f, 3.0f, 1.0f)),
                                                  scenekit::MaterialOf("Diffuse", Vec4(0.2f, 0.2f, 1.0f, 1.0f)),
                                                  Vec3(0.0f, 1.5f, 0.0f));
    engine::QualitySettings::Get().SetQualityLevel("High");
    // Losing the context discards the depth kept in it, so this frame is drawn from the scene
    // alone and serves as the reference.
    auto drawnAnew = [&] {
        renderer().LoseContext();
        return Draw();
    };
    const auto first = Draw();
    const auto kept = Draw();
    ASSERT_TRUE(first && kept);
    // The second frame may use the kept depth and still has to match the first exactly.
    EXPECT_EQ(scenekit::DifferingPixels(*first, *kept, 0), 0);

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes add up: the block that leans has already been moved, and the one switched off is
    // both moved and leaning. In the lean a vertex at height 1.5 shifts by 0.9 and one at -1.5 by
    // -0.9, so the outline changes but the height does not.
    const Case cases[] = {
        {"moved", [&] { block->node()->SetLocalPosition(Vec3(-2.0f, 1.5f, 1.0f)); }},
        // The same mesh object leaning over, its height kept: a new upload of it.
        {"reshaped", [&] { for (engine::Vec3& v : block->mesh->vertices) v.x += v.y * 0.6f; }},
        {"switched off", [&] { block->castShadows = false; }},
    };
    auto before = kept;
    for (const Case& c : cases) {
        Draw();  // the kept depth holds the scene before the change
        c.apply();
        // This frame must come before the fresh one. The other way round, the context would
        // already be new and stale depth could not show.
        const auto changed = Draw();
        const auto fresh = drawnAnew();
        ASSERT_TRUE(changed && fresh);
        // The change has to be visible, or the match with the fresh frame below would prove
        // nothing.
        EXPECT_GT(scenekit::DifferingPixels(*before, *changed, 8), 0) << c.change;
        EXPECT_EQ(scenekit::DifferingPixels(*changed, *fresh, 0), 0) << c.change;
        before = changed;
    }
}

TEST_F(RenderFault, TransparentSurfacesDrawFarToNearWhateverTheirOrder) {
    scenekit::LookAt(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f), kBlack);
    struct Case {
        bool nearFirst;  // the order the renderers are made in
    };
    for (const Case c : {Case{true}, Case{false}}) {
        engine::MeshRenderer* made[2] = {};
        for (int i = 0; i < 2; ++i) {
            // Picks the near quad for i = 0 when nearFirst is set and for i = 1 otherwise, so both
            // orders of creation are covered by the same scene.
            const bool nearOne = (i == 0) == c.nearFirst;
            // Seen from z = -5, the near quad at -1 is 4 units away and the far one at 1 is 6.
            made[i] = scenekit::Place(nearOne ? "Near" : "Far", engine::Primitives::Quad(2.0f, 2.0f),
                                      scenekit::MaterialOf("Unlit/Transparent", nearOne ? Vec4(0, 0, 1, 0.5f)
                                                                                        : Vec4(1, 0, 0, 0.5f)),
                                      Vec3(0.0f, 0.0f, nearOne ? -1.0f : 1.0f));
        }
        const auto shot = Draw();
        ASSERT_TRUE(shot);
        // The nearer blue goes on last: it keeps half its colour, the red beneath a quarter.
        const engine::Color32 middle = shot->GetPixel32(kSize / 2, kSize / 2);
        // Half of blue is about 127, and red is halved twice to about 64. In the wrong order the
        // two values would change places and break both limits.
        EXPECT_GT(middle.b, 110) << c.nearFirst;
        EXPECT_LT(middle.r, 80) << c.nearFirst;
        // Both quads go before the next round, or it would blend four surfaces instead of two.
        for (auto* r : made) Node::DestroyImmediate(r->node());
    }
}

TEST_F(RenderFault, TheQualityLevelSetsHowManyBonesMoveAVertex) {
    // Every vertex hangs on four bones; the third and fourth are pulled far to the right.
    scenekit::LookAt(Vec3(0.0f, 0.0f, -6.0f), Vec3(0.0f), kBlack);
    Node* root = Node::Create("Rig");
    auto mesh = engine::Primitives::Quad(1.0f, 1.0f);
    std::vector<std::string> names;
    for (int b = 0; b < 4; ++b) {
        names.push_back("b" + std::to_string(b));
        Node* bone = Node::Create(names.back(), root);
        // The bind pose is taken while the bone still lies at the root, and only then is the bone
        // moved. Taken afterwards it would cancel the move, and the vertices would stay where they
        // were.
        mesh->bindposes.push_back(bone->worldToLocalMatrix() * root->localToWorldMatrix());
        if (b >= 2) bone->SetLocalPosition(Vec3(4.0f, 0.0f, 0.0f));
    }
    mesh->boneWeights.assign(mesh->vertices.size(), engine::BoneWeight{0, 1, 2, 3, 0.25f, 0.25f, 0.25f, 0.25f});
    auto* r = root->AddComponent<engine::SkinnedMeshRenderer>();
    r->BindBones(root, names);
    r->sharedMesh = mesh;
    r->SetSharedMaterial(scenekit::MaterialOf("Unlit/Color", Vec4(1, 0, 0, 1)));
    struct Case {
        const char* level;
        int centreX, emptyX;  // where the quad's middle lands, and where it is not
    };
    // Four bones: half the weight moves 4 units right, the quad 2 units (43 pixels at this
    // distance); two bones: it stays in the middle.
    for (const Case& c : {Case{"High", 103, 60}, Case{"Low", 60, 103}}) {
        engine::QualitySettings::Get().SetQualityLevel(c.level);
        const auto shot = Draw();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(IsRed(shot->GetPixel32(c.centreX, 60))) << c.level;
        EXPECT_FALSE(IsRed(shot->GetPixel32(c.emptyX, 60))) << c.level;
    }
}

TEST_F(RenderFault, OffScreenNothingIsDrawnUntilReadButTargetTexturesKeepUp) {
    engine::Camera* cam = scenekit::LookAt(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f), Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // The camera draws into this texture instead of the screen. It starts black, so green in it
    // can only come from the camera's background.
    cam->targetTexture = std::make_shared<engine::Texture>(16, 16, C(0, 0, 0));
    renderer();  // the program makes its renderer at start-up
    // Steps without reading, which is why Draw is not used here: it would read the screen and so
    // cause the drawing this test rules out.
    Step(3);
    // -1 means that no screen frame has been drawn so far.
    EXPECT_EQ(renderer().drawnFrame(), -1);
    EXPECT_EQ(cam->targetTexture->GetPixel32(8, 8), C(0, 255, 0));
    // A new background shows whether the texture is drawn again with the next step or only once.
    cam->backgroundColor = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    Step();
    EXPECT_EQ(cam->targetTexture->GetPixel32(8, 8), C(0, 0, 255));
    EXPECT_EQ(renderer().drawnFrame(), -1);
    // The first reading draws the screen, and it draws the engine's current frame rather than one
    // of those passed over.
    ASSERT_TRUE(renderer().ReadScreen());
    EXPECT_EQ(renderer().drawnFrame(), engine().currentFrame());
}

TEST_F(RenderFault, ATextIsCutAtTheTopAndBottomOfItsRectangle) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = Vec2(kSize, kSize);
    // The anchor decides where text that is too tall runs over: below the rectangle, on both
    // sides, or above it. Together the three reach both edges.
    for (engine::TextAnchor a :
         {engine::TextAnchor::UpperLeft, engine::TextAnchor::MiddleCenter, engine::TextAnchor::LowerRight}) {
        Node* n = Node::Create("Text_Long", canvas);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->sizeDelta = Vec2(100.0f, 30.0f);  // y 45..75
        auto* t = n->AddComponent<engine::Text>();
        // At this size the words need more lines than a height of 30 can hold, so there is
        // something to cut.
        t->text = "one two three four five six seven eight nine ten eleven twelve";
        t->fontSize = 14;
        t->alignment = a;
        t->color = Vec4(1.0f);
        const auto shot = Draw();
        ASSERT_TRUE(shot);
        auto ink = [](engine::Color32 c) { return c.r > 60; };
        EXPECT_GT(scenekit::Count(*shot, 0, 45, kSize, 75, ink), 50);
        // Not a single lit pixel may lie above or below the rectangle, over the whole width of the
        // screen.
        EXPECT_EQ(scenekit::Count(*shot, 0, 0, kSize, 45, ink), 0);
        EXPECT_EQ(scenekit::Count(*shot, 0, 75, kSize, kSize, ink), 0);
        // Removed before the next anchor, whose text would otherwise be drawn over this one.
        Node::DestroyImmediate(n);
    }
}

TEST_F(RenderFault, AScreenshotAppearsWholeUnderItsNameAndNothingElseIsLeft) {
    RedQuadBeside();
    const std::string folder = TempDir("shots");
    struct Case {
        std::string path;
        bool ok;
    };
    // The second path lies in a folder that does not exist, so the capture must fail and say so.
    const Case cases[] = {{folder + "/image.png", true}, {folder + "/missing/image.png", false}};
    for (const Case& c : cases) {
        bool told = false, ok = false;
        // The callback writes to variables of this round by reference, so it has to run before the
        // round ends. The single step below is expected to finish the request, failed or not.
        renderer().CaptureScreenshot(c.path, [&](bool good, const std::string&) {
            told = true;
            ok = good;
            // Whoever is told finds the whole picture under its name.
            if (good) {
                EXPECT_TRUE(scenekit::ReadPng(c.path));
            }
        });
        Step();
        EXPECT_TRUE(told);
        EXPECT_EQ(ok, c.ok) << c.path;
    }
    std::vector<std::string> files;
    // The search goes into subfolders too, so a half-written picture or a newly made "missing"
    // folder would show up as an extra name.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"image.png"});
}
