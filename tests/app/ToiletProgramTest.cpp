// Droppings seen from outside: a save with two marks shows them where their places project
// through the main camera; a tap on one makes it jump and go, the cleaning is recorded and the
// save keeps the other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/GAD.h"
#include "data/SettingIni.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/Mission.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "stage/ToiletControl.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"

namespace {

class ToiletProgram : public ProgramWorld {
protected:
    ProgramResult Run(const std::string& script) {
        return RunScript(script, "--seed 1");
    }
    // Where a place shows on the screen: the free camera's play pose of the packaged camera.ini.
    engine::Vec3 Project(const engine::Vec3& place) {
        engine::Node* n = engine::Node::Create("Main Camera");
        n->SetPosition(engine::Vec3(0.0f, 5.0f, 10.0f));
        n->SetRotation(engine::EulerToQuat(engine::Vec3(19.0f, 180.0f, 0.0f)));
        auto* cam = n->AddComponent<engine::Camera>();
        cam->SetFocalLength(35.0f);
        const engine::Vec3 s = cam->WorldToScreenPoint(place + engine::Vec3(0.0f, 0.05f, 0.0f));
        engine::Node::DestroyImmediate(n);
        return s;
    }
    // Dark brown pixels near the point: the droppings, darker than the wooden floor.
    static int Dark(const engine::Texture& t, const engine::Vec3& s) {
        int n = 0;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx) {
                const engine::Color32 p = t.GetPixel32(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
                n += p.r + p.g + p.b < 300 && p.r > p.b + 20;
            }
        return n;
    }
    int Cleanings() {
        G::mission().LoadSaveData();
        int n = 0;
        for (const auto& item : G::mission().m_itemlist) n += item.mission_item == GAD::ITID::item_mission_clean;
        return n;
    }
    // Reads the save the program left, with a fresh engine on the same data folder.
    void Reopen() {
        m_engine.reset();
        PlayerPrefsUtil::ResetTable();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dataDir;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
        PlayerPrefsUtil::Load();
    }
};

}  // namespace

TEST_F(ToiletProgram, ATappedMarkGoesAndTheSaveKeepsTheOther) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write({{SettingsSaves::TOILETSINPOS_KEY, "0,3"}});
    const int cleaningsBefore = Cleanings();
    const auto places = ToiletControl::ReadPositions(
        engine().resources().LoadText(std::string(SettingIni::FOLDER) + SettingIni::TOILET).value_or(""));
    ASSERT_GE(places.size(), 4u);
    const engine::Vec3 a0 = Project(places[0]);
    const engine::Vec3 a3 = Project(places[3]);

    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/toilet";
    std::filesystem::create_directories(dir);
    const std::string before = dir + "/marks.png", after = dir + "/after_tap.png";
    std::filesystem::remove(before);
    std::filesystem::remove(after);
    const std::string script = "waitfor Image_HomeTop 600\nwait 400\nscreenshot " + before + "\ntouch " +
                               std::to_string(static_cast<int>(a0.x)) + " " + std::to_string(static_cast<int>(a0.y)) +
                               "\nwait 90\nscreenshot " + after + "\nquit\n";
    const ProgramResult r = Run(Script(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto shot1 = Load(before), shot2 = Load(after);
    ASSERT_TRUE(shot1 && shot2) << r.output;
    // Both marks lie in the first picture; after the tap only a3's (the floor's planks are in both).
    EXPECT_GT(Dark(*shot1, a0), Dark(*shot2, a0) + 15);
    EXPECT_GT(Dark(*shot1, a3), 15);
    EXPECT_GT(Dark(*shot2, a3), 15);

    Reopen();
    EXPECT_EQ(SettingsSaves::TOILETSINPOS(), (std::optional<std::vector<int>>(std::vector<int>{3})));
    EXPECT_EQ(Cleanings(), cleaningsBefore + 1);
}
