// The motion-script interpreter: values, errors, branches, waiting commands and pauses.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "tests/behaviour/PlaycmdWorld.h"

using playcmd::VEC;

namespace {

// Short scripts are run from text, and their variables, log lines and effect on the hamster are
// checked after a counted number of frames. RunText starts a script and runs its first frame, so
// one without waits has ended when it returns; Step runs the frames after that. Variables start
// afresh with each RunText, but log lines pile up in m_lines, so a test that counts them over
// several runs clears it in between. Names are read back in upper case, and positions in scripts
// are in thousandths of a unit.
class Interpreter : public PlaycmdWorld {
protected:
    engine::Node* ham = nullptr;
    void SetUp() override {
        PlaycmdWorld::SetUp();
        ham = MakeHamster();
        ham->SetPosition(engine::Vec3(0.0f, 1.0f, 0.0f));
    }
    // Collects the answers of the pause and resume requests.
    std::function<void(bool)> Answer(std::vector<bool>& answers) {
        // The callback holds a reference, so the vector must live until the request is answered.
        // Passing the same vector again appends to it, which shows the order of the answers.
        return [&answers](bool b) { answers.push_back(b); };
    }
};

// One faulty script line and the report it must cause.
struct ErrorCase {
    std::string before;  // lines that set the case up
    std::string line;    // the line that reports
    // What follows "ERROR AT n : " in the report, or the beginning of it.
    std::string text;
};

}  // namespace

TEST_F(Interpreter, ErrorsAreReportedWithTheirLineAndTheScriptGoesOn) {
    const std::vector<ErrorCase> cases = {
        {"", "LOG $b", "VAR NOT DEFINE"},
        {"", "LOG @q", "VEC NOT DEFINE"},
        {"", "LOG @q.x", "VEC SLECTORS NOT DEFINE"},
        {"", "$x =", "INPUT NUM ERROR"},
        {"", "IF $u == 1 :L", "ifword"},
        {"", "IF 1 = 1 :L", "compare"},
        {"", "IF 1 == 1 L", "LABEL?"},
        {"", "JUMP nowhere", "LABEL?"},
        {"", "JUMP :nowhere", "DEFINED?"},
        {"", "PLACE @nope 90", "PLACE ERROR"},
        {"@p = 500 1000 500", "PLACE @p", "PLACE ERROR"},
        {"", "RANDOM $r 5", "random"},
        {"", "RANDOM $r 7 3", "random"},
        {"$o = 2147483646", "$o += 1", "OPERATION ERROR"},
        {"$o = 1", "$o < 1", "OPERATION ERROR"},
        {"", "EVBEGIN", "NAME?"},
        {"", "RUN", "NAME?"},
        {"@g = 1000 1000 0", "MOVE @g 0", "speed"},
        {"", "ROT 90 -5", "speed"},
    };
    for (const ErrorCase& c : cases) {
        // Without this the exact count below would include reports of earlier cases.
        m_lines.clear();
        // Starts away from both places where a faulty PLACE or MOVE leaves the hamster, so that
        // arriving there shows as a change.
        ham->SetPosition(engine::Vec3(2.0f, 1.0f, 2.0f));
        const int first = c.before.empty() ? 1 : 2;
        // The assignment after the faulty line proves that the script went on. The label at the
        // end gives the IF cases a real target, so that their reports come from the fault under
        // test.
        RunText(c.before + (c.before.empty() ? "" : "\n") + c.line + "\n$z = 1\n:L\n");
        Step(3);
        const std::string expected = "ERROR AT " + std::to_string(first) + " : " + c.text;
        EXPECT_EQ(Count(expected), 1) << c.line;
        EXPECT_EQ(Var("$Z"), 1) << c.line << ": the script goes on";
        // Further reports are allowed, but they have to name the same line.
        for (const std::string& l : ErrorLines()) { EXPECT_EQ(l.rfind("ERROR AT " + std::to_string(first) + " :", 0), 0u) << l; }
        // A speed of 0 is reported, yet the move is not dropped: @g = 1000 1000 0 puts the hamster
        // at (1, 1, 0).
        if (c.line == "MOVE @g 0") {
            EXPECT_EQ(ham->position(), engine::Vec3(1.0f, 1.0f, 0.0f)) << "the goal at once";
        }
        // A failed PLACE sends the hamster to the middle. This holds for the unknown vector and
        // also for @p without an angle, whose own position (0.5, 1, 0.5) is not used.
        if (c.text == "PLACE ERROR") {
            EXPECT_EQ(ham->position(), engine::Vec3(0.0f, 1.0f, 0.0f)) << c.line;
        }
    }
}

TEST_F(Interpreter, AssignmentsTakeTheirNumbersPlaceByPlace) {
    RunText(
        "@v = 4 5 6\n$x = @v\n"
        "@one = 5\n"
        "@none = 1 2 3\n@none =\n"
        "$keep = 3\n$keep =\n"
        "@twice.xx = 1 2\n"
        "@sel = 10 20 30\n@sel.zy -= 1 2\n$sz = @sel.z\n"
        "$top = 2147483647\n$top += 1\n"
        "$low = -2147483648\n$low -= 1\n"
        "$kept = 9\n$kept = $undefined\n$kept += $undefined\n"
        "@w = 1 2 3\n@w += 10 20\n"
        "%name = abc\n");
    EXPECT_FALSE(cmd().IsRunning());
    // An integer given a vector takes its first number, 4 of 4 5 6.
    EXPECT_EQ(Var("$X"), 4);
    // Places without a number in a plain assignment become 0.
    EXPECT_EQ(Vec("@ONE"), (VEC{5, 0, 0}));
    // An empty assignment clears a vector, whereas for an integer, as $keep shows, it is an error
    // and the old value stays.
    EXPECT_EQ(Vec("@NONE"), (VEC{0, 0, 0}));
    EXPECT_EQ(Var("$KEEP"), 3);
    // Both numbers go to x in turn, first 1 and then 2, so the last one stays.
    EXPECT_EQ(Vec("@TWICE"), (VEC{2, 0, 0}));
    // The numbers follow the order of the selectors, not that of the axes: z is 30 - 1 = 29 and y
    // is 20 - 2 = 18.
    EXPECT_EQ(Vec("@SEL"), (VEC{10, 18, 29}));
    EXPECT_EQ(Var("$SZ"), 29);
    // Adding 1 to the largest integer wraps round to the smallest, and the line below shows the
    // opposite wrap.
    EXPECT_EQ(Var("$TOP"), INT_MIN);
    EXPECT_EQ(Var("$LOW"), INT_MAX);
    // An undefined source leaves the target alone, both for = and for +=, which makes the two
    // reports counted below.
    EXPECT_EQ(Var("$KEPT"), 9);
    // With += a place without a number keeps its value: 1 + 10, 2 + 20, and 3 unchanged.
    EXPECT_EQ(Vec("@W"), (VEC{11, 22, 3}));
    EXPECT_EQ(cmd().m_ws->str_list.at("%NAME"), "abc");
    // Only the empty integer assignment and the undefined variables are reported; wrapping to
    // the smallest value is not, reaching the largest is.
    EXPECT_EQ(Count("INPUT NUM ERROR"), 1);
    EXPECT_EQ(Count("VAR NOT DEFINE"), 2);
    EXPECT_EQ(Count("OPERATION ERROR"), 1);
}

TEST_F(Interpreter, TheLoopGuardPausesAtThe1002ndJumpToOneLabel) {
    // The IF jumps back while $n is at most LIMIT, so the number put there is the number of jumps
    // to :L.
    const std::string loop = "$n = 0\n:L\n$n += 1\nIF $n <= LIMIT :L\n$done = 1\n";
    auto with = [&](const std::string& limit) {
        std::string s = loop;
        s.replace(s.find("LIMIT"), 5, limit);
        return s;
    };
    RunText(with("1001"));
    EXPECT_EQ(Var("$DONE"), 1);
    EXPECT_EQ(Count("## MOVE UNEXPECTED LOOP"), 0);

    m_lines.clear();
    RunText(with("1002"));
    EXPECT_EQ(Count("## MOVE UNEXPECTED LOOP MORE THAN 1000 : label = :L"), 1);
    // The run before this one had set $done, so its absence also shows that a new script starts
    // without the old variables.
    EXPECT_FALSE(Var("$DONE"));
    EXPECT_EQ(Var("$N"), 1002);
    Step(10);
    EXPECT_TRUE(cmd().IsRunning()) << "paused until the next request";
    std::vector<bool> answers;
    // The guard has already paused the script, so this request resumes it and is answered with
    // false.
    cmd().PauseAndResume(Answer(answers));
    Step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Var("$DONE"), 1);

    // One jump to another label in between starts the count again.
    m_lines.clear();
    // The 1500 rounds are split by the detour at 600: 599 jumps to :L come before it, and after it
    // one from :M and 900 from the IF, 901 together. Neither stretch reaches 1002.
    RunText("$n = 0\n:L\n$n += 1\nIF $n == 600 :M\nIF $n <= 1500 :L\n$done2 = 1\nEXIT\n:M\nJUMP :L\n");
    EXPECT_EQ(Var("$DONE2"), 1);
    EXPECT_EQ(Count("## MOVE UNEXPECTED LOOP"), 0);
}

TEST_F(Interpreter, ALoopOverTwoLabelsDoesNotHoldTheFrame) {
    // The jumps alternate between two labels, so the count for one label starts again each time
    // and the loop guard can't stop them. A limit on the commands of one frame does, and the
    // script goes on in the next frame.
    RunText(":A\nJUMP :B\n:B\nJUMP :A\n");
    Step(5);
    EXPECT_TRUE(cmd().IsRunning());
    EXPECT_EQ(Count(playcmd::pc_run::kBudgetLine), 1) << "reported once";
    // The frames go on around it: a pause is still taken.
    std::vector<bool> answers;
    cmd().PauseAndResume(Answer(answers));
    Step(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(Interpreter, WaitingCommandsTakeTheirFrames) {
    RunText("$a = 1\nLOG $a\n$b = 2\n");
    EXPECT_FALSE(cmd().IsRunning()) << "a script without waits ends in its first frame";
    EXPECT_EQ(Var("$B"), 2);

    // The hamster already stands at (0, 1, 0), so the move has no distance to cover. The negative
    // wait is passed in the same frame as well.
    RunText("@here = 0 1000 0\nMOVE @here\nROT 0\nWAIT 0\nWAIT -5\n$instant = 1\n");
    EXPECT_EQ(Var("$INSTANT"), 1) << "no frame for a move to the spot, a turn by 0 and a wait of 0";

    // Three units at 1000, which is one unit a second, take 3 seconds or 90 frames. The long wait
    // at the end keeps the script running while it is examined.
    RunText("@g = 3000 1000 0\nMOVE @g 1000\n$arrived = 1\nWAIT 100000\n");
    Step(89);
    EXPECT_FALSE(Var("$ARRIVED"));
    // After 89 steps 89 of 90 parts are covered, so the frame run by RunText itself moves nothing.
    // The last step then lands on the goal exactly.
    EXPECT_NEAR(ham->position().x, 3.0f * 89 / 90, 1e-4f);
    Step();
    EXPECT_EQ(Var("$ARRIVED"), 1);
    EXPECT_EQ(ham->position(), engine::Vec3(3.0f, 1.0f, 0.0f));

    // The angle comes first and the speed second: 90 degrees at 90 a second take 30 frames.
    RunText("ROT 90 90\n$turned = 1\nWAIT 100000\n");
    Step(29);
    EXPECT_FALSE(Var("$TURNED"));
    Step();
    EXPECT_EQ(Var("$TURNED"), 1);
    EXPECT_NEAR(ham->eulerAngles().y, 90.0f, 1e-3f);

    // A wait counts game time: one second is 30 frames of the fake clock, whichever frame the
    // script started between.
    RunText("WAIT 1000\n$waited = 1\nWAIT 100000\n");
    Step(29);
    EXPECT_FALSE(Var("$WAITED"));
    Step(2);
    EXPECT_EQ(Var("$WAITED"), 1);

    // RETURN goes on at the second label, :r, and not on the line after GOSUB, so $wrong is never
    // set. The EXIT keeps the script from running into the subroutine again.
    RunText("GOSUB :s :r\n$wrong = 1\n:r\n$back = 1\nEXIT\n:s\n$sub = 1\nRETURN\n");
    EXPECT_EQ(Var("$SUB"), 1);
    EXPECT_EQ(Var("$BACK"), 1);
    EXPECT_FALSE(Var("$WRONG"));
}

TEST_F(Interpreter, APauseCutsTheCommandShortAndIsAnsweredAtItsEnd) {
    struct Case {
        std::string script;
        std::string what;
    };
    // Each first command lasts far longer than the ten frames stepped before the pause: the move
    // alone needs 30 seconds, or 900 frames. $after is set directly behind it and so marks whether
    // the script got past it.
    const std::vector<Case> cases = {
        {"@g = 30000 1000 0\nMOVE @g 1000\n$after = 1\nWAIT 100000\n", "move"},
        {"PLAY n_look_01\n$after = 1\nWAIT 100000\n", "play"},
        {"WAIT 100000\n$after = 1\nWAIT 100000\n", "wait"},
    };
    for (const Case& c : cases) {
        // Ends the script that the case before left in its long wait.
        cmd().StopWoPlayIdle();
        ham->SetPosition(engine::Vec3(0.0f, 1.0f, 0.0f));
        RunText(c.script);
        Step(10);
        EXPECT_FALSE(Var("$AFTER")) << c.what;
        std::vector<bool> answers;
        cmd().PauseAndResume(Answer(answers));
        // The request is only noted at first; it is taken up in a later frame.
        EXPECT_TRUE(cmd().hasRequest());
        // At the end of the cut command: a play shows its last pose and still waits its frame.
        for (int i = 0; i < 2 && answers.empty(); ++i) Step();
        EXPECT_EQ(answers, std::vector<bool>{true}) << c.what;
        EXPECT_FALSE(Var("$AFTER")) << c.what << ": paused at the end of the cut command";
        // A cut move does not stop halfway but puts the hamster at its goal, though about 10 of
        // the 900 frames had passed.
        if (c.what == "move") { EXPECT_EQ(ham->position(), engine::Vec3(30.0f, 1.0f, 0.0f)); }
        if (c.what == "play") { EXPECT_DOUBLE_EQ(G::main_sa()->GetState("n_look_01")->normalizedTime(), 1.0); }
        Step(5);
        EXPECT_FALSE(Var("$AFTER")) << c.what << ": stays paused";
        cmd().PauseAndResume(Answer(answers));
        // One step is enough to resume and to run the assignment behind the cut command.
        Step();
        EXPECT_EQ(answers, (std::vector<bool>{true, false})) << c.what;
        EXPECT_EQ(Var("$AFTER"), 1) << c.what;
    }
}

TEST_F(Interpreter, OneSeedGivesTheSameDraws) {
    // The last draw has equal bounds, which is allowed and can only give 5. It writes to y, and x
    // and z of the new vector stay 0.
    const std::string draws = "RANDOM $a 0 1000000\nRANDOM $b 0 1000000\nRANDOM $c 0 1000000\nRANDOM @v.y 5 5\n";
    auto run = [&](unsigned seed) {
        // Seeded before RunText, because the draws have no waits between them and are all done
        // when it returns.
        engine().random().Seed(seed);
        RunText(draws);
        return std::vector<std::optional<int>>{Var("$A"), Var("$B"), Var("$C")};
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    // Draws within one frame differ.
    EXPECT_FALSE(first[0] == first[1] && first[1] == first[2]);
    EXPECT_EQ(Vec("@V"), (VEC{0, 5, 0}));
}

TEST_F(Interpreter, PlaceAndTheHouseSpotsPutTheHamsters) {
    engine::Node* child = MakeHamster("child", true);
    RunText("@p = 1500 1000 -500\nPLACE @p 90\n");
    EXPECT_EQ(ham->position(), engine::Vec3(1.5f, 1.0f, -0.5f));
    EXPECT_NEAR(ham->eulerAngles().y, 90.0f, 1e-3f);

    // Without a number the adult is driven: it goes to the middle and the child to its spot at the
    // house. $MVT holds 0 for the adult and 1 for the child.
    RunText("SETMVT\n$m = $MVT\n");
    EXPECT_FALSE(G::bMoveCmdTargetChild);
    EXPECT_EQ(Var("$M"), 0);
    EXPECT_EQ(ham->position(), engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(child->position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(child->position().z, -2.41f, 1e-5f);

    RunText("SETMVT 1\n$m = $MVT\n");
    EXPECT_TRUE(G::bMoveCmdTargetChild);
    EXPECT_EQ(Var("$M"), 1);
    EXPECT_EQ(child->position(), engine::Vec3(0.0f, 1.0f, 0.0f));
    // Now the roles are swapped: the child has the middle, and the adult waits at a house spot of
    // its own, playing a house clip.
    EXPECT_NEAR(ham->position().x, 3.87f, 1e-5f);
    EXPECT_NEAR(ham->position().z, -2.35f, 1e-5f);
    EXPECT_TRUE(G::main_sa()->IsPlaying("o_house_02"));

    // Without house placement the other hamster stays where it is.
    RunText("SETMVT_P\n@p = 100 1000 100\nPLACE @p 0\n");
    EXPECT_FALSE(G::bMoveCmdTargetChild);
    // The child is still where the script before had put it, as hamsters keep their places from
    // one script to the next.
    EXPECT_EQ(child->position(), engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(ham->position().x, 0.1f, 1e-5f);
}
