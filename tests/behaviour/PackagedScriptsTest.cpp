// The packaged motion scripts: they read cleanly, name only what exists, and drive a stand-in
// hamster model for ten minutes of game time in every kind of day without a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "behaviour/playcmd/pc_analize_sentence.h"
#include "behaviour/playcmd/pc_analize_word.h"
#include "behaviour/playcmd/pc_prepare_run.h"
#include "data/GADCloseness.h"
#include "data/PItemUtil.h"
#include "data/SettingIni.h"
#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PackageFolders.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/ScreenRenderer.h"
#include "model/GP.h"
#include "model/PP.h"
#include "tests/behaviour/PlaycmdWorld.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

using playcmd::WORDID;

namespace {

const char* const kScripts[] = {"M001Control", "MTuto001Control"};

// Whether the driven hamster stands on the cage floor: its top at y = 1, x -4.2..4.2, z -4.2..3.6.
bool OnTheFloor(const engine::Vec3& p) {
    // The height has a tolerance of 0.001, while the bounds in x and z are inclusive and have
    // none: x = 4.2 passes and x = 4.21 fails. A NaN coordinate makes the comparisons false, so it
    // counts as off the floor.
    return std::abs(p.y - 1.0f) < 1e-3f && p.x >= -4.2f && p.x <= 4.2f && p.z >= -4.2f && p.z <= 3.6f;
}

// Whether a hamster stands where a staged event of the packaged lists places it.
bool AtAnEventSpot(const engine::Vec3& p) {
    // Built once, on the first call, and kept for the whole process. The caller may ask in each of
    // thousands of frames, so the lists must not be built anew each time. The adult spots come
    // first and the child spots are appended.
    static const std::vector<PItem> spots = [] {
        auto all = PItemUtil::create_playinfo(HamsterGrowth::parent, false);
        for (auto& c : PItemUtil::create_playinfo(HamsterGrowth::child, false)) all.push_back(c);
        return all;
    }();
    // The full distance counts, height included, so being above or below a spot is no match. No
    // check is made of which event is running or whether the spot belongs to an adult or a child.
    for (const PItem& s : spots)
        if (glm::distance(s.pos, p) < 1e-3f) return true;
    return false;
}

// Adds the packed assets to the script world: folders to find them in, a cache of opened packages,
// and helpers that build and dress a hamster. Open, StandIn and Clips report failure by a null or
// a shorter list, so the tests assert what they need.
class PackagedScripts : public PlaycmdWorld {
protected:
    // The base set-up runs first, so the folders are made from m_dataDir as it stands afterwards.
    void SetUp() override {
        PlaycmdWorld::SetUp();
        m_folders = std::make_unique<engine::PackageFolders>(engine::PackageFolders::Default(m_dataDir));
    }
    // Goes in the reverse order of SetUp: the opened packages are let go first, then the folders
    // they were found through, and the base world last.
    void TearDown() override {
        m_open.clear();
        m_folders.reset();
        PlaycmdWorld::TearDown();
    }

    // Returns the package for a path, opening it at the first request. A failed lookup is stored
    // as null too, so later requests in the same test get null at once without searching again.
    std::shared_ptr<engine::AssetPackage> Open(const std::string& path) {
        if (auto it = m_open.find(path); it != m_open.end()) return it->second;
        auto file = m_folders->LocatePacked(path);
        auto p = file ? engine::AssetPackage::OpenFile(*file, path) : nullptr;
        m_open[path] = p;
        return p;
    }

    // Every clip of the adult and child clip sets.
    std::vector<std::shared_ptr<engine::AnimationClip>> Clips() {
        // Clips are gathered in set order and duplicates by name are kept. A set that can't be
        // opened is passed over silently, so a caller that depends on a clip has to check for it.
        std::vector<std::shared_ptr<engine::AnimationClip>> clips;
        // The sets are numbered from 0: a count of 2 opens set0 and set1.
        for (int n = 0; n < SettingIni::assetbundle_get_numof_animclips_set(); ++n)
            if (auto pkg = Open("ham_gold_animclips_set/set" + std::to_string(n)))
                for (auto& c : pkg->LoadAllAssets<engine::AnimationClip>()) clips.push_back(c);
        return clips;
    }

    // A stand-in hamster as the stage builds it: a unit node, the model under it with the
    // animation player holding the clip sets, "All_Ctrl" inside the model.
    engine::Node* StandIn(const std::string& modelPath, const std::string& unitName, bool child) {
        // Both failures, no package or a first asset that is not an object template, end in null
        // before a node is made. G::main_animal and G::child_animal then keep what they held.
        auto pkg = Open(modelPath);
        auto tmpl = pkg ? std::dynamic_pointer_cast<engine::ObjectTemplate>(pkg->firstAsset()) : nullptr;
        if (!tmpl) return nullptr;
        engine::Node* unit = engine::Node::Create(unitName);
        unit->AddComponent<AnimalUnit>();
        // The model hangs under the unit, so moving the unit carries the model and its animation
        // player along.
        engine::Node* model = tmpl->Instantiate(unit);
        auto* anim = model->AddComponent<engine::Animation>();
        // The clips go in before Play, which picks n_idle_01 by its name among those the player
        // holds.
        for (auto& c : Clips()) anim->AddClip(c);
        anim->Play("n_idle_01");
        // Both starting places pass OnTheFloor: the height is 1, and 2.5 and -2.41 lie inside the
        // bounds in x and z. A start off the floor would fail the tests that check the position in
        // each frame.
        unit->SetPosition(child ? engine::Vec3(2.5f, 1.0f, -2.41f) : engine::Vec3(0.0f, 1.0f, 0.0f));
        (child ? G::child_animal : G::main_animal) = engine::Ref<engine::Node>(unit);
        return unit;
    }

    // Dresses a stand-in in the packaged golden coat, as the model builder does.
    void Dress(engine::Node* unit) {
        // A missing coat is no error here: the texture stays null and the body keeps the main
        // texture of the packed material.
        auto coat = Open("ham_gold_texture/ham_gold-a.png");
        auto tex = coat ? std::dynamic_pointer_cast<engine::Texture>(coat->firstAsset()) : nullptr;
        for (auto* r : unit->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            if (r->node()->name() == "ham_gold_body")
                if (auto packed = engine::Material::Find("ham_gold_material/ham_gold_fur")) {
                    // A copy is made so that setting the coat alters this hamster's material and
                    // not the object that Find returned, which others may share.
                    auto m = std::make_shared<engine::Material>(*packed);
                    if (tex) m->SetMainTexture(tex);
                    r->SetSharedMaterial(m);
                }
        // rfind with position 0 tests for a prefix, so every eye renderer whose name begins with
        // ham_gold_eye is taken. Nothing in this material is changed, so it is shared without a
        // copy.
        for (auto* r : unit->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->node()->name().rfind("ham_gold_eye", 0) == 0)
                if (auto m = engine::Material::Find("ham_gold_material/ham_gold_eye")) r->SetSharedMaterial(m);
    }

    // Set in SetUp and needed by Open, so no package can be opened before SetUp has run.
    std::unique_ptr<engine::PackageFolders> m_folders;
    // Keyed by the path as requested. A null value means that the path was tried and could not be
    // opened.
    std::map<std::string, std::shared_ptr<engine::AssetPackage>> m_open;
};

// A day of the hamster's life, as the script sees it.
struct Day {
    // Turned into closeness points by EverydayScript::Heart; the icon itself is not set anywhere.
    GAD::HIcon heart;
    // One value for two needs: the test sets both hunger and thirst to it.
    float gauge;
    bool child;
    bool tutorialDone;
    // Chooses the adult's model file. A child is built from the golden child model whatever this
    // says.
    bool djungarian;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Day.
// Without it a failing case would be shown as raw bytes. For the first day in the list the text
// after the heart is "gauge 10 tutorial-done golden".
void PrintTo(const Day& d, std::ostream* os) {
    *os << EnumUtil::ToString(d.heart) << " gauge " << d.gauge << (d.child ? " child" : "")
        << (d.tutorialDone ? " tutorial-done" : " tutorial-running") << (d.djungarian ? " djungarian" : " golden");
}

}  // namespace

// No frame is run here. Each script goes through the reader, and then its commands are walked with
// their line numbers, so a wrong name is found even in a branch that the running tests never
// reach.
TEST_F(PackagedScripts, ReadWithoutErrorsAndNameOnlyWhatExists) {
    std::set<std::string> clips;
    for (auto& c : Clips()) clips.insert(c->name);
    // Stops at once when the clip sets did not load; otherwise each PLAY line would fail and hide
    // the cause.
    ASSERT_TRUE(clips.count("n_idle_01"));
    const auto parents = PItemUtil::create_playinfo(HamsterGrowth::parent, false);
    const auto children = PItemUtil::create_playinfo(HamsterGrowth::child, false);
    // Being listed is not enough: an entry whose x lies below -1000 counts as not placed, so an
    // event with that name fails the check.
    auto placed = [](const std::vector<PItem>& list, const std::string& name) {
        auto item = PItemUtil::FindByName(name, list);
        return item && item->pos.x >= -1000.0f;
    };
    for (const char* name : kScripts) {
        // Cleared for each script, so that the error check after reading speaks of this script
        // alone.
        m_lines.clear();
        auto text = engine().resources().LoadText(std::string(Move_CMD::kScriptFolder) + name);
        ASSERT_TRUE(text) << name;
        // The stages build on each other: text to words, words to one command per line, and
        // commands to a workspace with its label list. Faults of the reader are logged on the way,
        // which is why ErrorLines is looked at afterwards.
        const auto ws = playcmd::pc_prepare_run::prepare(
            playcmd::pc_analize_sentence::Analyze(playcmd::pc_analize_word::Analyze(*text)));
        EXPECT_TRUE(ErrorLines().empty()) << name;
        int commands = 0;
        for (const auto& c : ws->cmds) {
            const WORDID id = c.id0();
            const std::string where = std::string(name) + " line " + std::to_string(c.linenum);
            // The condition adds 1 or 0. Blank lines read as UNKNOWN, so neither they nor comments
            // are counted.
            commands += id != WORDID::UNKNOWN && id != WORDID::COMMENT;
            // A blank line has no tokens and also reads as UNKNOWN, so the check is limited to
            // lines that hold something.
            if (!c.param.empty()) { EXPECT_NE(id, WORDID::UNKNOWN) << where << ": a stray line"; }
            // On a line that starts with a label the label is being defined; anywhere else it is a
            // jump target and must be in the list. The upper-case text is looked up because the
            // list is keyed that way: ":Loop" is found as ":LOOP".
            for (const auto& w : c.param)
                if (w.id == WORDID::LABEL && id != WORDID::LABEL) { EXPECT_TRUE(ws->label_list.count(*w.S())) << where << " " << *w.s; }
            // The loop above checks the labels that are there but can't notice an absent one.
            // GOSUB needs a second label, the place to go on after RETURN: in "GOSUB :s :r" that
            // is :r.
            if (id == WORDID::GOSUB) { EXPECT_TRUE(ws->label_list.count(c.S2().value_or(""))) << where; }
            // Clip names are compared in the case they are written in, unlike labels. A PLAY
            // without a name fails as well.
            if (id == WORDID::PLAY || id == WORDID::PLAYA) { EXPECT_TRUE(clips.count(c.s1().value_or(""))) << where; }
            const std::string ev = c.s1().value_or("");
            if (id == WORDID::EVBEGIN) { EXPECT_TRUE(placed(parents, ev)) << where << " " << ev; }
            if (id == WORDID::EVBEGIN_C) { EXPECT_TRUE(placed(children, ev)) << where << " " << ev; }
            // This command names one event for the pair: the name itself must be placed in the
            // adult list and the name with "-c" added in the child list.
            if (id == WORDID::EVBEGIN_PC) {
                EXPECT_TRUE(placed(parents, ev)) << where << " " << ev;
                EXPECT_TRUE(placed(children, ev + "-c")) << where << " " << ev;
            }
        }
        // An empty or wrongly read script would pass all the checks above, since there would be
        // nothing to check. More than ten real commands rule that out.
        EXPECT_GT(commands, 10) << name;
    }
}

TEST_F(PackagedScripts, TheOpeningEndsWithinTwentySeconds) {
    StandIn("ham_gold_model/ham_gold_a.fbx", "ham_gold_a", false);
    cmd().RunOpening();
    ASSERT_TRUE(cmd().IsRunning());
    EXPECT_EQ(Var("$ARG1"), -1);
    int frames = 0;
    // The limit is 20 * 30 = 600 frames. If the opening is still running then, the loop ends
    // anyway and the check after it fails; one that ends in frame 600 itself passes.
    while (cmd().IsRunning() && frames < 20 * 30) {
        Step();
        ++frames;
        ASSERT_TRUE(OnTheFloor(G::main_animal->position())) << frames;
    }
    EXPECT_FALSE(cmd().IsRunning());
    // More than 90 frames, which is three seconds, so a script that drops out at once does not
    // pass as a short opening.
    EXPECT_GT(frames, 3 * 30) << "an opening the player can watch";
    EXPECT_TRUE(ErrorLines().empty());
    // The hamster came out of its house to the middle of the cage.
    EXPECT_LT(glm::length(G::main_animal->position() - engine::Vec3(0.0f, 1.0f, 0.0f)), 0.01f);
}

// Runs the same long test once for each Day. Heart must be called before the script is started, so
// that the script finds the closeness in place.
class EverydayScript : public PackagedScripts, public ::testing::WithParamInterface<Day> {
protected:
    // Sets the closeness to the least of a level with that heart icon.
    static void Heart(GAD::HIcon icon) {
        // Takes the first row with the icon, which is its least level as long as the table runs
        // upwards.
        const auto row = std::find_if(GAD::m_closeness.begin(), GAD::m_closeness.end(),
                                      [icon](const GAD::closeness& r) { return r.icon == icon; });
        // A failed assertion leaves this helper and not the test that called it, though the test
        // is still marked as failed. The row is checked before it is read through.
        ASSERT_NE(row, GAD::m_closeness.end());
        G::pp()->set_closeness(static_cast<int>(row->point));
        // Reads the icon back through gp(), to prove that the points set through pp() lead to it.
        ASSERT_EQ(G::gp().hicon(), icon);
    }
};

// The whole day is set up before RunNormal, then 18000 frames are stepped. The position is checked
// after each of them, and the log once at the end.
TEST_P(EverydayScript, RunsTenMinutesOfGameTimeWithoutAFault) {
    const Day& d = GetParam();
    Heart(d.heart);
    G::pp()->set_hunger(d.gauge);
    G::pp()->set_thirsty(d.gauge);
    G::pp()->set_cur_koham_form(d.child ? KohamForm::child : KohamForm::none);
    G::set_fureai_tuto_done(d.tutorialDone);
    ASSERT_TRUE(StandIn(d.djungarian ? "jan/model/ham_jungarian.fbx" : "ham_gold_model/ham_gold_a.fbx", "ham", false));
    if (d.child) {
        ASSERT_TRUE(StandIn("ham_gold_model/ham_gold_child.fbx", "child", true));
    }

    cmd().RunNormal();
    ASSERT_TRUE(cmd().IsRunning());
    std::set<std::pair<int, int>> spots;  // where the driven hamster stood, to a tenth of a unit
    bool drovechild = false;
    // Ten minutes at 30 frames a second make 18000 frames. Counting from 1 puts the pauses at
    // frames 3600, 7200, 10800, 14400 and 18000, five in all and none at the start.
    for (int frame = 1; frame <= 10 * 60 * 30; ++frame) {
        Step();
        // Asked anew in each frame, because the script may change between driving the adult and
        // driving the child.
        engine::Node* driven = G::moveCmdTarget_animal();
        ASSERT_NE(driven, nullptr);
        // Off the floor only where a staged event put it (the wheel, the house), until the
        // script walks it on.
        ASSERT_TRUE(OnTheFloor(driven->position()) || AtAnEventSpot(driven->position()))
            << "frame " << frame << " at " << engine::ToText(driven->position());
        // The cast cuts towards zero: x = 1.27 gives 12, while -0.05 and 0.05 both give 0. Equal
        // cells are kept once, so the size tells how many different places were visited.
        spots.insert({static_cast<int>(driven->position().x * 10), static_cast<int>(driven->position().z * 10)});
        drovechild = drovechild || G::bMoveCmdTargetChild;
        if (frame % (2 * 60 * 30) == 0) {
            // Every two minutes a screen pauses the hamster and lets it go again.
            std::vector<bool> answers;
            // The callback writes to a local vector, which has to outlive the request. The first
            // call asks for a pause and is answered with true, and the next one resumes and is
            // answered with false.
            cmd().PauseAndResume([&answers](bool b) { answers.push_back(b); });
            int waited = 0;
            // A pause is answered at the end of the command in progress, so it may take several
            // frames. These steps come on top of the 18000 and are not checked for position.
            while (answers.empty() && waited < 60) {
                Step();
                ++waited;
            }
            // Demands exactly one answer, so both a timeout, which leaves the list empty, and a
            // second call fail.
            ASSERT_EQ(answers, std::vector<bool>{true}) << "paused within 60 frames at frame " << frame;
            cmd().PauseAndResume([&answers](bool b) { answers.push_back(b); });
            Step(2);
            ASSERT_EQ(answers, (std::vector<bool>{true, false}));
        }
    }
    EXPECT_TRUE(cmd().IsRunning()) << "the everyday script loops for ever";
    // Googletest evaluates the message only when the check fails, so front() is reached with at
    // least one line in the list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    // The loop guard's line begins with "## MOVE UNEXPECTED LOOP", so this shorter text counts it
    // too.
    EXPECT_EQ(Count("## MOVE"), 0) << "no loop guard and no command budget";
    // A hamster that stood still would leave one cell. More than 20 cells of a tenth of a unit
    // show real walking.
    EXPECT_GT(spots.size(), 20u) << "the hamster moves about the cage";
    // Checked one way only: with a child present the script may drive it but need not.
    if (!d.child) { EXPECT_FALSE(drovechild); }
}

// Eight of the 48 possible days. They are picked so that each of the three hearts meets both
// values of each other field: low and high gauge, child or none, tutorial done or running, and
// both coats. Keep that when changing a row.
INSTANTIATE_TEST_SUITE_P(Days, EverydayScript,
                         ::testing::Values(Day{GAD::HIcon::good, 10.0f, false, true, false},
                                           Day{GAD::HIcon::good, 2.0f, true, true, true},
                                           Day{GAD::HIcon::bad, 10.0f, true, false, false},
                                           Day{GAD::HIcon::bad, 2.0f, false, true, true},
                                           Day{GAD::HIcon::sick, 10.0f, false, false, true},
                                           Day{GAD::HIcon::sick, 2.0f, true, true, false},
                                           Day{GAD::HIcon::good, 10.0f, true, false, true},
                                           Day{GAD::HIcon::bad, 2.0f, true, true, false}));

// Seen from outside: the everyday script walks the stand-in hamster about a cage, so pictures
// taken 150 frames apart differ where it stands.
TEST_F(PackagedScripts, TheEverydayScriptMovesTheHamsterInPictures) {
    // Both caches outlive a single test, so they are emptied before the scene is loaded.
    engine::Material::ClearCache();
    engine::Shader::ClearCache();
    engine::Screen::SetSize(640, 480);
    auto shellPkg = Open("ham_bg_model/cage_a.fbx");
    auto shell = shellPkg ? std::dynamic_pointer_cast<engine::ObjectTemplate>(shellPkg->firstAsset()) : nullptr;
    ASSERT_TRUE(shell);
    engine::Node* cage = shell->Instantiate();
    for (const char* furniture : {"obj_house", "obj_wheel", "obj_water", "obj_sandpit", "obj_dish"}) {
        auto pkg = Open(std::string("ham_bg_model/") + furniture + "_a.fbx");
        auto t = pkg ? std::dynamic_pointer_cast<engine::ObjectTemplate>(pkg->firstAsset()) : nullptr;
        // A piece is added when both its template and the node of the same name in the cage exist,
        // and is skipped otherwise. The pictures need the hamster, not the furniture.
        if (engine::Node* mount = HierarchyUtility::FindGameObject(cage, furniture); t && mount) t->Instantiate(mount);
    }
    engine::Node* ham = StandIn("ham_gold_model/ham_gold_a.fbx", "ham_gold_a", false);
    ASSERT_TRUE(ham);
    Dress(ham);
    engine::Node* camNode = engine::Node::Create("Main Camera");
    // From 9 in front and 6.5 up the camera looks back and down by 35 degrees. The floor at height
    // 1 lies 5.5 lower, which takes 5.5 / tan 35, about 7.9, so the centre of view meets it near z
    // = 1.1.
    camNode->SetPosition(engine::Vec3(0, 6.5f, 9.0f));
    camNode->SetLocalEulerAngles(engine::Vec3(35, 180, 0));
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->SetFocalLength(24.0f);
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Vec4(0.18f, 0.2f, 0.26f, 1.0f);

    // Seeded before the script starts, so that its random choices, and with them the walk, repeat
    // from run to run.
    engine().random().Seed(35);
    cmd().RunNormal();
    Step(60);
    auto& renderer = engine::ScreenRenderer::Get();
    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures";
    std::filesystem::create_directories(dir);
    // Two pictures 150 frames apart, once the hamster has walked somewhere else in between.
    std::shared_ptr<engine::Texture> before, after;
    engine::Vec3 from, to;
    std::string error;
    // Each try lasts 150 frames, so 20 tries cover 3000 frames or 100 seconds. A try without
    // enough movement is thrown away and its first picture overwritten by the next.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // No frame is stepped between reading the position and the picture, so both belong to the
        // same moment. The same holds for the second pair below.
        from = ham->position();
        before = renderer.ReadScreen();
        ASSERT_TRUE(renderer.SaveScreenshot(dir + "/playcmd_walk_before.png", error)) << error;
        Step(150);
        to = ham->position();
        after = renderer.ReadScreen();
        if (glm::length(to - from) > 1.0f) break;
    }
    ASSERT_GT(glm::length(to - from), 1.0f) << "the hamster stayed where it was";
    ASSERT_TRUE(before && after);
    ASSERT_TRUE(renderer.SaveScreenshot(dir + "/playcmd_walk_after.png", error)) << error;
    // Around both spots the pictures differ: the hamster left the one and stands at the other.
    for (const engine::Vec3& spot : {from, to}) {
        // The unit's position is at the floor, so the point is raised by 0.3 to aim at the body.
        const engine::Vec3 s = cam->WorldToScreenPoint(spot + engine::Vec3(0, 0.3f, 0));
        int differing = 0;
        // A square of 13 by 13 pixels, 169 in all, around the projected point.
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y) + dy;
                const engine::Color32 a = before->GetPixel32(x, y), b = after->GetPixel32(x, y);
                // The three channel differences are added before the comparison: 12 + 10 + 9 = 31
                // counts as different, 10 + 10 + 10 = 30 does not. Small changes of shade are left
                // out this way.
                differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
            }
        // At least 41 of the 169 pixels, about a quarter, must differ at each of the two spots.
        EXPECT_GT(differing, 40) << "at " << engine::ToText(spot);
    }
    // The screen size and the material cache are shared by the whole process, so they are put back
    // for the tests that follow.
    engine::Screen::Reset();
    engine::Material::ClearCache();
}
