// The motion-script runner: starting, replacing, stopping, forgetting and pausing the script,
// and the predefined variables it fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/GADCloseness.h"
#include "engine/Resources.h"
#include "model/GP.h"
#include "model/PP.h"
#include "session/SceneChain.h"
#include "tests/behaviour/PlaycmdWorld.h"
#include "util/EnumUtil.h"

using playcmd::VEC;

namespace {

class Runner : public PlaycmdWorld {
protected:
    // Collects the answers instead of keeping the last one, so a test can tell no answer, one
    // answer and a repeated answer apart. The callback refers to the vector, which must therefore
    // outlive the request.
    std::function<void(bool)> Answer(std::vector<bool>& answers) {
        return [&answers](bool b) { answers.push_back(b); };
    }
    // A resources root of the test's own with these scripts under playcmdscript/.
    void Scripts(const std::vector<std::pair<std::string, std::string>>& scripts) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/playcmdscript");
        // The file name is the script's name with .txt added, so RUN Second looks for Second.txt.
        for (const auto& [name, text] : scripts) std::ofstream(root + "/playcmdscript/" + name + ".txt") << text;
        engine().resources().SetRoot(root);
    }
};

}  // namespace

TEST_F(Runner, LivesOnTheAppScene) {
    // Removes the fixture's own runner first; otherwise the check after BuildApp could be
    // satisfied by the old one.
    engine::Engine::Current().DestroySceneNodes();
    Step();
    ASSERT_EQ(Move_CMD::V, nullptr);
    SceneChain::BuildApp(engine());
    Step();
    ASSERT_NE(Move_CMD::V, nullptr);
    EXPECT_EQ(Move_CMD::V->node()->name(), "app");
    Step();  // the event player takes its singleton in its second frame
    EXPECT_NE(MoveCmdEventControl::V, nullptr);
}

TEST_F(Runner, PauseAndResumeAnswersFalseWhenNothingCanTakeTheRequest) {
    std::vector<bool> answers;
    cmd().PauseAndResume(Answer(answers));
    EXPECT_EQ(answers, std::vector<bool>{false}) << "no interpreter: within the call";

    answers.clear();
    RunText("$a = 1\n");
    ASSERT_FALSE(cmd().IsRunning());
    cmd().PauseAndResume(Answer(answers));
    // At thirty frames a second this is 1798 frames, just short of the 60 s limit. The four frames
    // after it cross the limit, so the time-out is pinned from both sides.
    Step(60 * 30 - 2);
    EXPECT_TRUE(answers.empty()) << "an ended script takes no request";
    EXPECT_TRUE(cmd().hasRequest());
    Step(4);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "after 60 s of game time";
    EXPECT_FALSE(cmd().hasRequest());
}

TEST_F(Runner, RequestsThatCanNoLongerBeTakenAreAnsweredAtOnce) {
    RunText("WAIT 100000\n");
    // Stops the script but keeps the interpreter. A request is therefore accepted and stored,
    // though no running script will ever take it, which is the state the following cases need.
    cmd().StopWoPlayIdle();
    EXPECT_TRUE(cmd().IsRunning()) << "a script stopped from outside still counts as running";
    std::vector<bool> first, second;
    cmd().PauseAndResume(Answer(first));
    // There is room for one pending request only: the newcomer takes the place and the first is
    // answered false within this call.
    cmd().PauseAndResume(Answer(second));
    EXPECT_EQ(first, std::vector<bool>{false}) << "replaced";
    EXPECT_TRUE(second.empty());
    cmd().ClearRunExec();
    EXPECT_EQ(second, std::vector<bool>{false}) << "forgotten";
    EXPECT_FALSE(cmd().IsRunning());
    EXPECT_FALSE(cmd().hasRequest());
    std::vector<bool> third;
    cmd().PauseAndResume(Answer(third));
    EXPECT_EQ(third, std::vector<bool>{false});

    // Replacing the interpreter answers its pending request too.
    RunText("WAIT 100000\n");
    cmd().StopWoPlayIdle();
    std::vector<bool> fourth;
    cmd().PauseAndResume(Answer(fourth));
    RunText("WAIT 100000\n");
    EXPECT_EQ(fourth, std::vector<bool>{false});
    // Runs past the 60 s time-out, to show that a request already answered by the replacement is
    // not answered again when its time would be up.
    Step(60 * 30 + 5);
    EXPECT_EQ(fourth, std::vector<bool>{false}) << "answered once";
}

TEST_F(Runner, RunReplacesTheScriptAFrameLaterWithFreshVariables) {
    Scripts({{"Second", "$second = $ARG1\n$mvt_seen = $MVT\nWAIT 100000\n"}});
    MakeHamster();
    MakeHamster("child", true);
    // SETMVT_C makes the child the target before the switch, so the new script's $MVT of 0 shows
    // that the target is reset before its first command runs. The 7 after the name arrives as
    // $ARG1.
    RunText("$first = 1\nSETMVT_C\nRUN Second 7\n$never = 1\n");
    // Names are looked up in capitals: what the script writes as $first is found as $FIRST.
    EXPECT_EQ(Var("$FIRST"), 1);
    EXPECT_FALSE(Var("$NEVER")) << "the old script stops in its frame";
    EXPECT_TRUE(G::bMoveCmdTargetChild);
    EXPECT_TRUE(cmd().IsRunning());
    Step();
    EXPECT_EQ(Var("$SECOND"), 7);
    EXPECT_EQ(Var("$ARG1"), 7);
    EXPECT_EQ(Var("$MVT_SEEN"), 0);
    EXPECT_FALSE(Var("$FIRST"));
    EXPECT_FALSE(G::bMoveCmdTargetChild) << "the main hamster is driven again";
    EXPECT_TRUE(cmd().IsRunning());
    Step(5);
    EXPECT_FALSE(Var("$NEVER"));
}

TEST_F(Runner, AMissingScriptIsReportedAndTheOldInterpreterStays) {
    RunText("WAIT 100000\n");
    // Kept to compare afterwards: a script that cannot be loaded must fail before the running
    // interpreter is replaced.
    const auto before = cmd().m_runexec;
    cmd().RunLoadResouces("NoSuchScript");
    EXPECT_EQ(Count("Unexpected! {E296C83F-1FDD-438F-A908-40E28CAC0613}"), 1);
    EXPECT_EQ(cmd().m_runexec, before);
    EXPECT_TRUE(cmd().IsRunning());
}

TEST_F(Runner, DestroyCmdCallsBackBeforeItReturnsAndKeepsThePose) {
    MakeHamster();
    RunText("PLAY n_look_01\n$after = 1\n");
    Step(3);
    bool called = false;
    cmd().destroyCmd([&] { called = true; });
    EXPECT_TRUE(called);
    // Enough frames for the line after PLAY to run if the script were still alive.
    Step(100);
    EXPECT_FALSE(Var("$AFTER")) << "stopped";
    EXPECT_FALSE(G::main_sa()->IsPlaying("n_idle_01"));

    RunText("PLAY n_look_01\n");
    // Stop differs from destroyCmd in the pose: it starts the idle motion within the call, where
    // destroyCmd leaves the hamster as it was.
    cmd().Stop();
    EXPECT_TRUE(G::main_sa()->IsPlaying("n_idle_01"));
}

TEST_F(Runner, RunStopStartsOrRestartsTheEverydayScript) {
    MakeHamster();
    // The script learns from $ARG1 how it was started: 0 when nothing was running, 1 when a
    // running script is started over.
    cmd().RunStop();
    ASSERT_TRUE(cmd().IsRunning());
    EXPECT_EQ(Var("$ARG1"), 0);
    cmd().RunStop();
    EXPECT_EQ(Var("$ARG1"), 1) << "restarted with the hamster put back at the centre";
}

// group_a and none lie outside the closeness a record can hold, so no hamster shows them.
TEST_F(Runner, TheRelationGroupIsShiftedByTwo) {
    // In the script's numbers group_b is 0 and the numbered groups keep their number, so group_11
    // is 11.
    const std::vector<std::pair<GAD::RGroup, int>> cases = {
        {GAD::RGroup::group_01, 1}, {GAD::RGroup::group_11, 11}, {GAD::RGroup::group_b, 0}, {GAD::RGroup::group_05, 5}};
    for (const auto& [group, expected] : cases) {
        // Goes from the group back to a closeness that produces it, taking only rows whose point a
        // record can hold. The group is captured by an initialiser because a C++17 lambda cannot
        // capture a structured binding directly.
        const auto row = std::find_if(GAD::m_closeness.begin(), GAD::m_closeness.end(), [group = group](const GAD::closeness& r) {
            return r.group == group && r.point >= PP::kClosenessMin && r.point <= PP::kClosenessMax;
        });
        ASSERT_NE(row, GAD::m_closeness.end());
        G::pp()->set_closeness(static_cast<int>(row->point));
        // Checks the preparation itself, so that a wrong table row is not mistaken for a wrong
        // script variable.
        ASSERT_EQ(G::gp().rgroup(), group);
        RunText("WAIT 100000\n");
        EXPECT_EQ(Var("$GRG"), expected) << EnumUtil::ToString(group);
        EXPECT_EQ(Var("$GPH"), static_cast<int>(G::gp().hicon()));
    }
}

TEST_F(Runner, TheHamstersStateIsSeededAndRefreshed) {
    MakeHamster();
    // The values reach the script with the fraction cut off, not rounded: 2.9 becomes 2 here, and
    // 7.5 becomes 7 further down.
    G::pp()->set_hunger(2.9f);
    G::pp()->set_thirsty(10.0f);
    G::pp()->set_cur_koham_form(KohamForm::child);
    G::set_fureai_tuto_done(false);
    RunText("WAIT 100000\n", 5);
    EXPECT_EQ(Var("$ARG1"), 5);
    EXPECT_EQ(Var("$GPF"), 2);
    EXPECT_EQ(Var("$GPW"), 10);
    EXPECT_EQ(Var("$CHILD"), 1);
    EXPECT_EQ(Var("$MVT"), 0);
    // This flag is the reverse of the stored one: it is 1 while the tutorial is not done and 0
    // once it is.
    EXPECT_EQ(Var("$FTUTO"), 1);
    G::pp()->set_hunger(7.5f);
    Step();
    EXPECT_EQ(Var("$GPF"), 7) << "refreshed every frame";

    G::set_fureai_tuto_done(true);
    G::pp()->set_cur_koham_form(KohamForm::none);
    RunText("WAIT 100000\n");
    EXPECT_EQ(Var("$FTUTO"), 0);
    EXPECT_EQ(Var("$CHILD"), 0);
    // Without an argument nothing is seeded.
    RunText("WAIT 100000\n", std::nullopt);
    EXPECT_FALSE(Var("$ARG1"));
}

TEST_F(Runner, ThePositionAndRotationAreThoseOfThePreviousFrame) {
    engine::Node* ham = MakeHamster();
    engine::Node* child = MakeHamster("child", true);
    ham->SetPosition(engine::Vec3(1.2345f, 1.0f, -0.5f));
    ham->SetRotation(engine::EulerToQuat(engine::Vec3(0.0f, 45.5f, 0.0f)));
    child->SetPosition(engine::Vec3(-2.0f, 1.0f, 3.0f));
    // The loop copies @TP into @seen once per frame, which records what a command sees, as opposed
    // to what the variable holds when the frame is over.
    RunText("TICK\nTICK\n:L\n@seen = @TP\nTICK\nJUMP :L\n");
    Step(2);
    // Positions are given in thousandths as whole numbers, so 1.2345 becomes 1234 and -0.5 becomes
    // -500. Angles are whole degrees, so 45.5 becomes 45.
    EXPECT_EQ(Vec("@TP"), (VEC{1234, 1000, -500}));
    EXPECT_EQ(Vec("@TR"), (VEC{0, 45, 0}));
    EXPECT_EQ(Vec("@SEEN"), (VEC{1234, 1000, -500}));
    ham->SetPosition(engine::Vec3(-0.25f, 1.0f, 0.75f));
    Step();
    EXPECT_EQ(Vec("@SEEN"), (VEC{1234, 1000, -500})) << "the command ran before the refresh";
    EXPECT_EQ(Vec("@TP"), (VEC{-250, 1000, 750}));
    // One more frame is needed before the command reads the moved position: the variables are
    // refreshed after the commands of a frame have run.
    Step();
    EXPECT_EQ(Vec("@SEEN"), (VEC{-250, 1000, 750}));

    RunText("SETMVT_C\nWAIT 100000\n");
    Step();
    EXPECT_EQ(Vec("@TP"), (VEC{-2000, 1000, 3000})) << "the child, once it is driven";
}
