// The 3D renderer's pictures: each scene of the table is drawn small and compared with its
// reference picture in tests/engine/reference (a per-channel tolerance and a count of pixels
// allowed to differ, for the rasterizer's rounding). HAMSTER_UPDATE_REFERENCES=1 writes the
// pictures anew; look at them before keeping them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numbers>

#include "engine/Layers.h"
#include "engine/Primitives.h"
#include "engine/QualitySettings.h"
#include "engine/Screen.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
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

// Width and height of the pictures in pixels. The reference files have this size too, so a change
// here needs all of them written anew.
constexpr int kSize = 160;
// The largest difference, in steps of a colour byte, that DifferingPixels is told to overlook.
constexpr int kTolerance = 12;
// 160 * 160 / 200 = 128 pixels, enough for edges that round differently but far less than a shape
// that is missing or moved.
constexpr int kAllowedDiffering = kSize * kSize / 200;  // half a percent
const Vec4 kSky(0.55f, 0.7f, 0.9f, 1.0f);

// The scene's name is the file's name. Writing and reading both go through here, so an updated
// picture is the one that later runs compare with.
std::string ReferencePath(const std::string& name) {
    return std::string(HAMSTER_RESOURCES_DIR) + "/../tests/engine/reference/" + name + ".png";
}

// A two-bone cylinder: the lower bone at the foot, the upper one half way up; the vertices
// blend between them around the middle.
engine::SkinnedMeshRenderer* BentCylinder(float upperAngle) {
    // The root stands 1.2 below the origin, so a cylinder 2.4 high that starts at its foot is
    // centred in front of the camera. The lower bone sits at the root and the upper one 1.2 above
    // it, at the joint.
    Node* root = Node::Create("Arm");
    root->SetPosition(Vec3(0.0f, -1.2f, 0.0f));
    Node* lower = Node::Create("bone0", root);
    Node* upper = Node::Create("bone1", lower);
    upper->SetLocalPosition(Vec3(0.0f, 1.2f, 0.0f));
    auto mesh = engine::Primitives::Cylinder(0.35f, 2.4f, 24, 13);
    // One weight per vertex, indexed like the vertices; the loop assigns by index and needs the
    // full size first.
    mesh->boneWeights.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        // The share of the upper bone: 0 up to y = 0.9, 1 from y = 1.5 and rising evenly between.
        // At the joint, y = 1.2, it is 0.3 / 0.6 = 0.5, which makes the bend round instead of a
        // sharp fold.
        const float t = std::clamp((mesh->vertices[i].y - 0.9f) / 0.6f, 0.0f, 1.0f);
        // Four bone indices followed by their four weights. The two used weights, 1 - t and t, add
        // up to 1, so a vertex is neither shrunk nor pulled towards the origin.
        mesh->boneWeights[i] = engine::BoneWeight{0, 1, 0, 0, 1.0f - t, t, 0.0f, 0.0f};
    }
    auto* r = root->AddComponent<engine::SkinnedMeshRenderer>();
    // The order of the names is the numbering that the weights' indices 0 and 1 and the list of
    // bind poses below rely on.
    r->BindBones(root, {"bone0", "bone1"});
    // A bind pose takes a vertex from the mesh's space into the bone's space at rest. It is
    // computed while the arm is still straight; a bone that has not moved since then leaves its
    // vertices where they are.
    mesh->bindposes = {lower->worldToLocalMatrix() * root->localToWorldMatrix(),
                       upper->worldToLocalMatrix() * root->localToWorldMatrix()};
    r->sharedMesh = mesh;
    r->SetSharedMaterial(scenekit::MaterialOf("Diffuse", Vec4(0.9f, 0.6f, 0.3f, 1.0f)));
    // Turned last, after the bind poses were taken. Turned earlier, the angle would be part of the
    // rest pose and the cylinder would be drawn straight.
    upper->SetLocalEulerAngles(Vec3(0.0f, 0.0f, upperAngle));
    return r;
}

// A quad whose one blend shape lifts its top edge and pulls it to the left.
engine::SkinnedMeshRenderer* BlendShapeQuad(float weight) {
    auto mesh = engine::Primitives::Quad(2.0f, 1.0f);
    engine::BlendShape shape;
    shape.name = "Lift";
    // One offset per vertex in the mesh's order, with zeros for the lower edge, so the list is as
    // long as the vertices. At full weight the top edge moves by (-0.8, 1.2) and the
    // square-cornered quad becomes a leaning one.
    for (const Vec3& v : mesh->vertices) shape.deltaVertices.push_back(v.y > 0.0f ? Vec3(-0.8f, 1.2f, 0.0f) : Vec3(0.0f));
    mesh->blendShapes.push_back(shape);
    Node* n = Node::Create("Shape");
    n->SetPosition(Vec3(0.0f, -0.6f, 0.0f));
    auto* r = n->AddComponent<engine::SkinnedMeshRenderer>();
    r->sharedMesh = mesh;
    // An unlit colour keeps the light out of the comparison: what differs between the weights is
    // the outline.
    r->SetSharedMaterial(scenekit::MaterialOf("Unlit/Color", Vec4(0.2f, 0.6f, 0.2f, 1.0f)));
    // Index 0 is the single shape added above. The scenes use the weights 0, 50 and 100.
    r->SetBlendShapeWeight(0, weight);
    return r;
}

// Bumps in rows: a normal map whose normals lean up and down in stripes.
std::shared_ptr<engine::Texture> StripedNormals() {
    auto t = std::make_shared<engine::Texture>(32, 32);
    for (int y = 0; y < 32; ++y) {
        // Four waves over 32 rows, eight rows each. Row 2 gives sin(2 / 32 * 8 * pi) = sin(pi / 2)
        // = 1 and so the strongest lean, 0.8; row 0 gives none.
        const float lean = std::sin(static_cast<float>(y) / 32.0f * 4.0f * 2.0f * std::numbers::pi_v<float>) * 0.8f;
        const Vec3 n = glm::normalize(Vec3(0.0f, lean, 1.0f));
        // A normal's components lie between -1 and 1 and are stored as colours between 0 and 1.
        // The upright normal (0, 0, 1) becomes (0.5, 0.5, 1); row 2 becomes about (0.5, 0.81,
        // 0.89).
        for (int x = 0; x < 32; ++x) t->SetPixel(x, y, Vec4(n * 0.5f + 0.5f, 1.0f));
    }
    t->Apply();
    return t;
}

Node* OverlayCanvas() {
    Node* n = Node::Create("Canvas");
    n->SetLayer(engine::Layers::NameToLayer("UI"));
    auto* c = n->AddComponent<engine::Canvas>();
    c->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    auto* scaler = n->AddComponent<engine::CanvasScaler>();
    // The reference resolution equals the test's screen size, so one canvas unit is one pixel and
    // the positions in UiOverScene can be read as pixels from the picture's centre.
    scaler->referenceResolution = Vec2(static_cast<float>(kSize), static_cast<float>(kSize));
    return n;
}

// Adds the rectangle with its default anchors; the position is an offset from the parent's anchor
// point. The engine's own type of this name is written out in full in this file, which keeps the
// two apart.
engine::RectTransform* Rect(Node* n, Vec2 pos, Vec2 size) {
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// A framed panel picture: a dark 4-pixel border around a light middle.
void AddPanelSprite() {
    auto t = std::make_shared<engine::Texture>(16, 16, C(250, 240, 220));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x < 4 || y < 4 || x >= 12 || y >= 12) t->SetPixel32(x, y, C(120, 60, 30));
    t->Apply();
    engine::Sprite s;
    s.name = "panel";
    s.texture = t;
    s.rect = engine::Rect{0.0f, 0.0f, 16.0f, 16.0f};
    // The same 4 pixels as the painted frame, so the cuts between the nine patches fall exactly
    // where the colour changes and the stretched middle takes in none of the dark border.
    s.border = Vec4(4.0f);
    s.pixelsPerUnit = 100.0f;
    // Images find the sprite by its name, so this runs before UiOverScene sets "panel" on one.
    engine::SpriteRegistry::Get().Add(s);
}

// Puts the whole UI path in one picture: a cube drawn by the camera, and over it a sliced panel
// with text and a masked box. The panel is centred at (80, 125) and covers x 10..150, y 100..150;
// the mask covers x 50..110, y 15..55.
void UiOverScene() {
    scenekit::LookAt(Vec3(2.0f, 2.0f, -4.0f), Vec3(0.0f), kSky);
    scenekit::Place("Cube", engine::Primitives::Box(Vec3(1.5f)), scenekit::MaterialOf("Diffuse", Vec4(0.8f, 0.3f, 0.3f, 1.0f)),
                    Vec3(0.0f));
    AddPanelSprite();
    Node* canvas = OverlayCanvas();
    Node* panel = Node::Create("Panel", canvas);
    Rect(panel, Vec2(0.0f, 45.0f), Vec2(140.0f, 50.0f));
    auto* img = panel->AddComponent<engine::Image>();
    img->SetSprite("panel");
    img->type = engine::Image::Type::Sliced;
    Node* label = Node::Create("Text_Greeting", panel);
    Rect(label, Vec2(0.0f), Vec2(130.0f, 40.0f));
    auto* text = label->AddComponent<engine::Text>();
    text->text = "こんにちは";
    text->fontSize = 22;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    Node* window = Node::Create("Mask", canvas);
    Rect(window, Vec2(0.0f, -45.0f), Vec2(60.0f, 40.0f));
    window->AddComponent<engine::RectMask>();
    Node* inside = Node::Create("Masked", window);
    // Larger than the mask and moved 20 to the right: it spans x 55..145 and y -10..80. Just x
    // 55..110 within the mask's height may show, so the picture has a cut on three sides and the
    // box's own edge on the left.
    Rect(inside, Vec2(20.0f, 0.0f), Vec2(90.0f, 90.0f));
    inside->AddComponent<engine::Image>()->color = Vec4(0.2f, 0.4f, 0.9f, 1.0f);
}

// The name is the reference's file name as well as the trace in a failure, so it has to be unique.
// The scene is a function because the table is built before the test world exists; nodes may be
// created only once a test calls it.
struct Scene {
    const char* name;
    std::function<void()> build;
};

const Scene kScenes[] = {
    {"depth_nearer_cube_covers",
     [] {
         scenekit::LookAt(Vec3(0.0f, 1.5f, -6.0f), Vec3(0.0f), kSky);
         // The nearer cube is made first, so the farther one is drawn over it unless depth decides.
         scenekit::Place("Near", engine::Primitives::Box(Vec3(1.2f)),
                         scenekit::MaterialOf("Diffuse", Vec4(0.2f, 0.8f, 0.2f, 1.0f)), Vec3(-0.4f, 0.0f, -1.0f),
                         Vec3(0.0f, 30.0f, 0.0f));
         // Set to the side and higher than the green cube, so part of it shows beside the nearer
         // one and the picture holds both the covered and the uncovered case.
         scenekit::Place("Far", engine::Primitives::Box(Vec3(2.0f)),
                         scenekit::MaterialOf("Diffuse", Vec4(0.8f, 0.2f, 0.2f, 1.0f)), Vec3(0.6f, 0.3f, 2.0f),
                         Vec3(0.0f, 20.0f, 0.0f));
     }},
    {"transparent_over_opaque",
     [] {
         // The half-transparent quad is made first and stands nearer to the camera. Drawn in that
         // order it would blend with the sky alone; the reference needs the opaque wall drawn
         // before it, so that the overlap mixes blue with red.
         scenekit::LookAt(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f), kSky);
         scenekit::Place("Glass", engine::Primitives::Quad(2.0f, 2.0f),
                         scenekit::MaterialOf("Unlit/Transparent", Vec4(0.1f, 0.2f, 1.0f, 0.5f)), Vec3(0.5f, 0.5f, -1.0f));
         scenekit::Place("Wall", engine::Primitives::Quad(2.0f, 2.0f),
                         scenekit::MaterialOf("Unlit/Color", Vec4(1.0f, 0.2f, 0.1f, 1.0f)), Vec3(-0.5f, -0.5f, 0.0f));
     }},
    {"shadow_on_plane",
     [] {
         scenekit::LookAt(Vec3(0.0f, 5.0f, -6.0f), Vec3(0.0f), kSky);
         scenekit::Place("Floor", engine::Primitives::Plane(8.0f, 8.0f),
                         scenekit::MaterialOf("Diffuse", Vec4(0.9f, 0.9f, 0.85f, 1.0f)), Vec3(0.0f));
         // The block's underside is at 1.5 - 1 = 0.5, so it floats above the floor and its shadow
         // is not hidden beneath it.
         scenekit::Place("Block", engine::Primitives::Box(Vec3(1.0f, 2.0f, 1.0f)),
                         scenekit::MaterialOf("Diffuse", Vec4(0.3f, 0.5f, 0.8f, 1.0f)), Vec3(0.0f, 1.5f, 0.0f));
     }},
    {"mipmapped_floor_at_grazing_angle",
     [] {
         // The eye is 0.6 above the floor and looks far along it, so towards the horizon many
         // squares of the pattern fall on one pixel. Smaller mip levels have to average them to
         // grey where the full texture would give a disordered pattern.
         scenekit::LookAt(Vec3(0.0f, 0.6f, -6.0f), Vec3(0.0f, 0.0f, 20.0f), kSky);
         auto m = scenekit::MaterialOf("Unlit/Texture", Vec4(1.0f));
         auto checker = scenekit::Checker(64, 4, C(255, 255, 255), C(20, 20, 20));
         checker->filterMode = engine::FilterMode::Trilinear;
         m->SetMainTexture(checker);
         scenekit::Place("Floor", engine::Primitives::Plane(40.0f, 60.0f, 1, 12.0f), m, Vec3(0.0f, 0.0f, 20.0f));
     }},
    {"normal_mapped_plane",
     [] {
         scenekit::LookAt(Vec3(0.0f, 0.0f, -4.0f), Vec3(0.0f), kSky);
         auto m = scenekit::MaterialOf("Diffuse", Vec4(0.9f, 0.85f, 0.7f, 1.0f));
         // The quad itself is flat. Stripes can appear only because the lit shader takes its
         // normals from this map, which is why the material is not an unlit one.
         m->SetTexture("_BumpMap", StripedNormals());
         scenekit::Place("Wall", engine::Primitives::Quad(3.0f, 3.0f), m, Vec3(0.0f));
     }},
    {"skinned_cylinder_bent",
     [] {
         scenekit::LookAt(Vec3(0.0f, 0.0f, -6.0f), Vec3(0.0f), kSky);
         // A right angle at the joint, where an error in the weights or bind poses moves a large
         // part of the picture.
         BentCylinder(90.0f);
     }},
    {"blend_shape_0",
     [] {
         scenekit::LookAt(Vec3(0.0f, 0.0f, -4.0f), Vec3(0.0f), kSky);
         BlendShapeQuad(0.0f);
     }},
    {"blend_shape_50",
     [] {
         scenekit::LookAt(Vec3(0.0f, 0.0f, -4.0f), Vec3(0.0f), kSky);
         // Halfway between the two neighbouring scenes: a renderer that rounds the weight to off
         // or on fails here though it passes at 0 and 100.
         BlendShapeQuad(50.0f);
     }},
    {"blend_shape_100",
     [] {
         scenekit::LookAt(Vec3(0.0f, 0.0f, -4.0f), Vec3(0.0f), kSky);
         BlendShapeQuad(100.0f);
     }},
    {"fur_shells_on_sphere",
     [] {
         scenekit::LookAt(Vec3(0.0f, 0.5f, -3.2f), Vec3(0.0f), kSky);
         auto m = scenekit::MaterialOf("Fur", Vec4(1.0f));
         // Both textures are of a single colour, so any strands in the picture come from the fur
         // shader and not from the images.
         m->SetMainTexture(std::make_shared<engine::Texture>(4, 4, C(225, 170, 90)));
         m->SetTexture("_FurTex", std::make_shared<engine::Texture>(4, 4, C(255, 240, 220)));
         m->SetFloat("_FurLength", 0.12f);
         scenekit::Place("Ball", engine::Primitives::Sphere(1.0f, 48, 32), m, Vec3(0.0f));
     }},
    {"ui_text_sliced_masked_over_scene", UiOverScene},
};

}  // namespace

// Gives the tests a screen of kSize by kSize and takes it back afterwards, so that the tests which
// follow find the default size again. The screen is set after the base class has prepared the
// world and reset before it is torn down.
class RenderScene : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::SetSize(kSize, kSize);
    }
    void TearDown() override {
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
    // Runs one frame and reads the screen it leaves. What a test changed before the call is what
    // the picture shows; the result may be null, which the tests check before using it.
    std::shared_ptr<engine::Texture> Draw() {
        Step();
        return engine::ScreenRenderer::Get().ReadScreen();
    }
};

TEST_F(RenderScene, EachSceneMatchesItsReferencePicture) {
    // Being set is what counts: even an empty value or "0" writes the references.
    const bool update = std::getenv("HAMSTER_UPDATE_REFERENCES") != nullptr;
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        // The previous scene's nodes and camera would otherwise be in the next picture. The step
        // after it lets a frame pass with the empty scene before the new one is built.
        engine().DestroySceneNodes();
        Step();
        scene.build();
        const auto picture = Draw();
        // A fatal check inside the loop ends the whole test, so the scenes after this one are not
        // drawn; the trace names the scene it stopped at.
        ASSERT_TRUE(picture);
        const std::string path = ReferencePath(scene.name);
        if (update) {
            const auto png = picture->EncodeToPNG();
            // The stream is a temporary and is closed at the end of this statement, so the file is
            // complete when it is read back below. Binary mode keeps the bytes of the PNG
            // unchanged.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()));
        }
        // Also done after an update: the picture is then compared with its own file, which checks
        // that it survives encoding and decoding.
        const auto reference = scenekit::ReadPng(path);
        ASSERT_TRUE(reference) << "no reference picture " << path;
        EXPECT_LE(scenekit::DifferingPixels(*picture, *reference, kTolerance), kAllowedDiffering);
    }
}

// A renderer's weights changed from frame to frame write its vertices again: each frame shows the
// shape at its new weight, as a first frame at that weight does.
TEST_F(RenderScene, BlendShapeWeightsChangedBetweenFramesDrawTheNewShape) {
    scenekit::LookAt(Vec3(0.0f, 0.0f, -4.0f), Vec3(0.0f), kSky);
    engine::SkinnedMeshRenderer* quad = BlendShapeQuad(0.0f);
    // A first frame at weight 0 makes the renderer hold the rest shape, so the frames that follow
    // test a change and not a first upload.
    ASSERT_TRUE(Draw());
    // Falls from 100 to 0 so that the last step has to give back the rest shape. Offsets added on
    // top of the previous frame's vertices, instead of the mesh's own, would go wrong from the
    // second weight on.
    for (const auto& [weight, reference] : {std::pair{100.0f, "blend_shape_100"}, std::pair{50.0f, "blend_shape_50"},
                                            std::pair{0.0f, "blend_shape_0"}}) {
        SCOPED_TRACE(reference);
        quad->SetBlendShapeWeight(0, weight);
        const auto picture = Draw();
        ASSERT_TRUE(picture);
        // The pictures are those of the scene table, drawn there from a fresh scene; a changed
        // weight has to look the same as one set from the start.
        const auto expected = scenekit::ReadPng(ReferencePath(reference));
        ASSERT_TRUE(expected);
        EXPECT_LE(scenekit::DifferingPixels(*picture, *expected, kTolerance), kAllowedDiffering);
    }
}
