// The material set-up seen from outside: the cage's wall drawn after the set-up wears the stored
// variant; a later run without that variant's package draws the plain wall and stores "".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/render/ScreenRenderer.h"
#include "model/G.h"
#include "stage/ABControl.h"
#include "stage/ModelUtil.h"
#include "tests/stage/PrivatePackages.h"
#include "tests/support/CleanState.h"
#include "tests/support/TestWorld.h"

namespace {

// A component with no behaviour of its own: Draw needs one to run the set-up routine on and to put
// into G::mono.
class Host : public engine::Component {};

// The snow variant of bg_a_wall.tga. The test stores "snow" under the key "bg_a_wall" to ask for
// it and later removes this one package.
constexpr const char* kSnow = "ham_bg_texture/bg_a_wall-snow.tga";

class WallPicture : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_packages = std::make_unique<PrivatePackages>(TempDir("packed"));
        for (const char* p :
             {"ham_bg_model/cage_a.fbx", "ham_bg_texture/bg_a_wall.tga", kSnow, "ham_bg_texture/bg_a_wall_normal",
              "ham_bg_texture/bg_a_floor.tga", "ham_bg_texture/bg_a_floor_normal", "ham_bg_texture/bg_a_bars.tga"})
            m_packages->Copy(p);
    }
    // The base TearDown destroys the engine and deletes the "packed" folder too, since TempDir
    // made it; the package object is released only after that.
    void TearDown() override {
        engine::Screen::Reset();
        engine::Material::ClearCache();
        TestWorld::TearDown();
        m_packages.reset();
    }

    // A new start of the program on the same data folder: the preference store is read again.
    void NewRun() {
        // Dropped first because assigning a new engine to m_engine would build it while the old
        // one still lived. The reset and the cache clearing then run between the two engines.
        m_engine.reset();
        ResetGameState();
        // These caches are static and outlast the engine; left filled, they could hand the first
        // run's wall to the second.
        engine::Material::ClearCache();
        engine::Shader::ClearCache();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        // The same folder as before, not a new TempDir("data"), which would empty it and lose the
        // saved preference.
        o.dataDir = m_dataDir;
        o.seed = 12345;
        o.seeded = true;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
    }

    // Builds the cage shell through the loader, sets up its materials, draws it and saves the
    // picture; the colour at the middle of the back wall.
    engine::Color32 Draw(const std::string& file) {
        engine::Screen::SetSize(640, 480);
        auto* host = engine::Node::Create("Static")->AddComponent<Host>();
        // The host is a node of the current engine, so each Draw sets its own here instead of
        // keeping one from an earlier run.
        G::mono = engine::Ref<engine::Component>(host);
        ABControl* ab = engine::Node::Create("app")->AddComponent<ABControl>();
        Step(2);
        ab->m_rqCaheLoadCb = [] {};
        Step();
        std::shared_ptr<engine::ObjectTemplate> shell;
        ab->m_filepath = "ham_bg_model/cage_a.fbx";
        // A result that is not an ObjectTemplate casts to null, so the loop below runs out its ten
        // frames and the check after it fails.
        ab->set_m_reqcb([&] { shell = std::dynamic_pointer_cast<engine::ObjectTemplate>(ab->m_retobj); });
        for (int i = 0; i < 10 && !shell; ++i) Step();
        EXPECT_TRUE(shell);
        // EXPECT_TRUE lets the function go on, and ASSERT_TRUE cannot be used where a value is
        // returned, so this guards the Instantiate call.
        if (!shell) return {};
        engine::Node* cage = shell->Instantiate();
        const engine::RoutineHandle h = host->StartRoutine(
            ModelUtil::Setup_materials_co(cage, ModelUtil::kMaterialFolder, "ham_bg_texture", "", host));
        // The routine advances with the frames. The limit of 2000, about 67 seconds at 30 frames
        // per second, turns a set-up that never ends into a failure instead of a hang.
        for (int i = 0; i < 2000 && !h.IsDone(); ++i) Step();
        EXPECT_TRUE(h.IsDone());

        engine::Node* eye = engine::Node::Create("Camera");
        eye->SetPosition(engine::Vec3(0, 3.9f, 7.6f));
        eye->SetLocalEulerAngles(engine::Vec3(22, 180, 0));
        auto* cam = eye->AddComponent<engine::Camera>();
        cam->SetFocalLength(28.0f);
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Vec4(0.18f, 0.2f, 0.26f, 1.0f);
        // Gives the new camera a frame to draw, which the screenshot and the read-back below then
        // take.
        Step();
        auto& renderer = engine::ScreenRenderer::Get();
        std::string error;
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(renderer.SaveScreenshot(dir + "/" + file, error)) << error;
        const auto shot = renderer.ReadScreen();
        if (!shot) return {};
        // Rows count from the bottom, so at 640 by 480 this reads (320, 360), in the upper half of
        // the picture.
        return shot->GetPixel32(shot->width() / 2, shot->height() * 3 / 4);
    }

    std::unique_ptr<PrivatePackages> m_packages;
};

// Sums the distances of red, green and blue: (200, 180, 160) against (190, 200, 165) gives 10 + 20
// + 5 = 35, which would just pass the test's limit of 30.
int Difference(engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST_F(WallPicture, TheStoredVariantShowsAndAMissingOneFallsBackToThePlainWall) {
    engine().prefs().SetString("bg_a_wall", "snow");
    // Written to disk because NewRun destroys this engine and its store; the second run can only
    // read what was saved.
    ASSERT_TRUE(engine().prefs().Save());
    const engine::Color32 snow = Draw("wall_snow_variant.png");
    EXPECT_EQ(engine().prefs().GetString("bg_a_wall", "(unset)"), "snow");

    NewRun();
    m_packages->Remove(kSnow);
    // Read before the second Draw, so it shows that the new run loaded "snow" from disk; the ""
    // expected afterwards must then come from the set-up.
    EXPECT_EQ(engine().prefs().GetString("bg_a_wall", "(unset)"), "snow") << "the store did not survive the run";
    const engine::Color32 plain = Draw("wall_plain_fallback.png");
    // The default "(unset)" tells a stored empty string from a missing key.
    EXPECT_EQ(engine().prefs().GetString("bg_a_wall", "(unset)"), "");
    EXPECT_GT(Difference(snow, plain), 30) << "the two walls look alike";
}
