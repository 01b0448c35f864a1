/*
 * Drives the built program with small step scripts and checks what it reports from outside. Each
 * test passes script text to RunScript, which writes it to a file, runs the program through the
 * shell and returns the exit code with standard output and standard error kept apart. Clicks,
 * finished edits and dumps are looked for on standard output, and failed steps on standard error
 * with the script's line number. Two tests build their own command line, because one needs a
 * script that does not exist and the other a script kept outside the test's folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProgramRun {
    // -1 when the program did not exit normally, for example when a signal ended it.
    int exitCode;
    std::string out;  // standard output
    std::string err;  // standard error
};

class ScriptedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together give each test its own folder, also when several test
        // processes run at once.
        m_dir = std::filesystem::temp_directory_path() /
                ("hamster-script-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text) {
        const auto p = m_dir / name;
        // The stream is a temporary, so the text is flushed and closed before the path is returned
        // and the program can read it.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    static std::string Slurp(const std::filesystem::path& p) {
        // A missing file reads as an empty string, so a run that wrote nothing shows up as a
        // failed search in the caller.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the built program on the script with a private data folder (and pictures folder).
    ProgramRun RunScript(const std::string& script, const std::string& extra = "") {
        // The script always has this name, which is why expected messages start with "steps.txt:"
        // and a line number. A further call in the same test overwrites the script and both
        // outputs but keeps the data folder, so later runs start from what earlier ones left
        // there.
        const std::string path = Write("steps.txt", script);
        const auto out = m_dir / "out.txt";
        const auto err = m_dir / "err.txt";
        // Paths stand in single quotes so that the shell takes each as one word. The extra
        // arguments are left unquoted and may hold several options.
        const std::string cmd = std::string("'") + HAMSTER_BINARY + "' --fast --frames 2000 --data-dir '" +
                                (m_dir / "data").string() + "' --pictures-dir '" + (m_dir / "pictures").string() +
                                "' --script '" + path + "' " + extra + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search resumes one character after each hit, so overlapping matches would count too.
        // The phrases counted here cannot overlap themselves.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(ScriptedProgram, TappingAButtonOfATemplateDeliversExactlyOneClick) {
    // Both buttons are tapped, but something lies over Button_Covered, so its tap must add no
    // click. The count covers clicks on any node, and the search after it shows which node got the
    // single one.
    const ProgramRun r = RunScript("# one tap on the OK button\n"
                            "wait 10\n"
                            "load Test_Buttons\n"
                            "tap Button_OK\n"
                            "wait 5\n"
                            "tap Button_Covered\n"
                            "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.out, "ui: click "), 1) << r.out;
    EXPECT_NE(r.out.find("ui: click /Test_Buttons/Button_OK\n"), std::string::npos) << r.out;
}

TEST_F(ScriptedProgram, TypingFillsAnInputFieldAndEndsTheEdit) {
    // "Hamtaro" has seven letters, so the eighth character kept is the blank after it. That is why
    // both expected texts end in a blank.
    const ProgramRun r = RunScript("load Test_Buttons\n"
                            "type InputField_Name \"Hamtaro and friends\"\n"
                            "dump\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The field takes at most eight characters.
    EXPECT_NE(r.out.find("ui: endedit /Test_Buttons/InputField_Name Hamtaro \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("InputField_Name [Image color=#FFFFFFFF] [InputField \"Hamtaro \"]"), std::string::npos) << r.out;
}

TEST_F(ScriptedProgram, CoordinateGesturesAndTheDumpToAFile) {
    const std::string dump = (m_dir / "tree.txt").string();
    // Only the two touches, one short and one held for 5 frames, may click the button at the
    // screen's centre. The drag starts far from it, and the pinch around the same centre must not
    // count as a click, so the total stays at 2.
    const ProgramRun r = RunScript("load Test_Buttons\n"
                            "touch 375 667\n"
                            "touch 375 667 5\n"
                            "drag 10 10 200 200 4\n"
                            "pinch 375 667 100 300\n"
                            "key Escape\n"
                            "dump " + dump + "\n"
                            "quit 3\n");
    // The code given to quit comes back as the program's exit code, which also shows that every
    // step before it was passed.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(Count(r.out, "ui: click /Test_Buttons/Button_OK"), 2) << r.out;
    const std::string tree = Slurp(dump);
    // The splash cover's canvas is a UI tree of the running program too.
    EXPECT_NE(tree.find("Test_Buttons [Canvas overlay order=10]"), std::string::npos) << tree;
    // The two leading blanks matter: children are indented in the dump, so this finds the button
    // below its template's root.
    EXPECT_NE(tree.find("  Button_OK "), std::string::npos);
}

TEST_F(ScriptedProgram, AScreenshotStepSavesTheScreenAndAFailureNamesTheLineWithoutStopping) {
    const auto shot = m_dir / "shot.png";
    // The fourth line cannot write its picture because the folder is missing. Exit code 4 comes
    // from the fifth line, so it proves that the script went on after the failure.
    const ProgramRun r = RunScript("load Test_Buttons\nwait 1\nscreenshot " + shot.string() +
                                   "\nscreenshot " + (m_dir / "no-such-folder" / "x.png").string() + "\nquit 4\n");
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << r.err;
    // file_size throws on a missing file; the existence check turns that into an ordinary failed
    // expectation.
    EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0u, 0u);
    EXPECT_NE(r.err.find("steps.txt:4: screenshot: "), std::string::npos) << r.err;
}

TEST_F(ScriptedProgram, AStepThatCannotBeReadStopsWithTwoAndNamesTheLine) {
    struct Case { const char* script; const char* message; };
    const Case cases[] = {
        {"wait 1\njump 3\n", ":2: unknown step 'jump': 'jump 3'"},
        {"wait soon\n", ":1: 'soon' is not a frame count from 0 to 1000000: 'wait soon'"},
        {"\n# fine\ntouch 10\n", ":3: the step reads \"touch X Y [FRAMES]\": 'touch 10'"},
        {"drag 0 0 x 1\n", ":1: 'x' is not a number: 'drag 0 0 x 1'"},
        {"key Hyper\n", ":1: no key named 'Hyper': 'key Hyper'"},
        {"quit 300\n", ":1: '300' is not an exit code from 0 to 255: 'quit 300'"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = RunScript(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A search backwards from position 0 can match only at the very start, so this checks that
        // the error output begins with the prefix.
        EXPECT_EQ(r.err.rfind("hamster: script ", 0), 0u) << r.err;
    }
}

TEST_F(ScriptedProgram, AnyBlankSeparatesTheWordsOfATypeStep) {
    // The step reads and runs: it stops only because the scene has no node 'a'.
    const char* scripts[] = {"type a\vb\n", "type\va b\n", "type a\fb c\n", "type\ta\v\"b\"\n"};
    for (const char* script : scripts) {
        const ProgramRun r = RunScript(script);
        EXPECT_EQ(r.exitCode, 2) << script;
        EXPECT_NE(r.err.find("steps.txt:1: no UI node named 'a'"), std::string::npos) << r.err;
    }
}

TEST_F(ScriptedProgram, ANodeThatCannotBeFoundStopsWithTwoAndNamesTheLine) {
    struct Case { const char* script; const char* message; };
    // These steps are well formed and fail against the loaded scene. For a broken template the
    // message carries two positions: the script line that loads it, then the template's own file
    // and line.
    const Case cases[] = {
        {"load Test_Buttons\ntap Button_Nope\nquit\n", "steps.txt:2: no UI node named 'Button_Nope'"},
        {"load Test_Buttons\ntap Test_Buttons/Nope\n", "steps.txt:2: no node at the path 'Test_Buttons/Nope'"},
        {"load Test_Buttons\ntype Button_OK hello\n", "steps.txt:2: the node 'Button_OK' has no input field"},
        {"wait 2\nload Test_Broken\n", "steps.txt:2: UI/Test_Broken.json:4: "},
        {"wait 1\nbounds Nowhere\n", "steps.txt:2: no active node named 'Nowhere'"},
        {"load Test_Buttons\nbounds Button_OK\n", "steps.txt:2: nothing is drawn at or below 'Button_OK'"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = RunScript(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ScriptedProgram, WaitForGoesOnOnceTheNodeIsActiveAndFailsAfterItsFrames) {
    // The node comes with the template: the step takes no frame once it is there.
    ProgramRun r = RunScript("load Test_Buttons\nwaitfor Button_OK 1\ntap Button_OK\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.out, "ui: click /Test_Buttons/Button_OK\n"), 1) << r.out;
    // Nothing loads the template in this run, so the wait uses up its 5 frames and the script
    // stops before quit, with 2 instead of 0.
    r = RunScript("wait 1\nwaitfor Button_OK 5\nquit\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("steps.txt:2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'Button_OK' is not active after 5 frames"), std::string::npos) << r.err;
    r = RunScript("wait 1\nwaitfor3d joint_Nowhere 5\nquit\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("steps.txt:2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" after 5 frames"), std::string::npos) << r.err;
    r = RunScript("waitfor Button_OK 0\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("steps.txt:1: '0' is not a frame count from 1"), std::string::npos) << r.err;
}

TEST_F(ScriptedProgram, WaitForNeedsTheNodeDrawnAndReachableByATouch) {
    struct Case {
        const char* node;
        const char* why;  // empty: the step goes on at once
    };
    // The two visible nodes go on to quit and exit with 0. A node that is active but covered or
    // fully clear still fails, and the message tells which of the two held it back.
    for (const Case& c : {Case{"Button_OK", ""}, Case{"Text_OK", ""},  // a label inside its button
                          Case{"Button_Covered", "'Button_Covered' is covered by 'Cover' after 5 frames"},
                          Case{"Button_Hidden", "'Button_Hidden' is not drawn (its alpha is 0) after 5 frames"}}) {
        SCOPED_TRACE(c.node);
        const ProgramRun r = RunScript(std::string("load Test_Buttons\nwaitfor ") + c.node + " 5\nquit\n");
        // An empty reason begins with the terminating zero, so *c.why is false for it and 0 is
        // expected.
        EXPECT_EQ(r.exitCode, *c.why ? 2 : 0) << r.err;
        if (*c.why) {
            EXPECT_NE(r.err.find(std::string("steps.txt:2: the UI node ") + c.why), std::string::npos) << r.err;
        }
    }
}

TEST_F(ScriptedProgram, AMissingScriptFileExitsWithTwo) {
    // RunScript would create the script first, so the command is built here with a file name that
    // nothing writes.
    const std::string cmd = std::string("'") + HAMSTER_BINARY + "' --fast --script '" + (m_dir / "none.txt").string() +
                            "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}

TEST_F(ScriptedProgram, TheReadmesExampleScriptTapsTheButtonSavesAPictureAndEnds) {
    const std::string example = std::string(HAMSTER_RESOURCES_DIR) + "/../scripts/example-script.txt";
    ASSERT_TRUE(std::filesystem::is_regular_file(example)) << example;
    // The picture's path is relative: the run takes place in this test's folder.
    const auto out = m_dir / "out.txt";
    // The cd happens in the shell that std::system starts, so the test process keeps its own
    // working directory. Both output streams go into one file, which lets a failure print
    // everything the program said.
    const std::string cmd = "cd '" + m_dir.string() + "' && '" + HAMSTER_BINARY + "' --headless --fast --data-dir '" +
                            (m_dir / "data").string() + "' --script '" + example + "' >'" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(out);
    EXPECT_EQ(Count(Slurp(out), "ui: click /Test_Buttons/Button_OK\n"), 1) << Slurp(out);
    // The file is found in m_dir only if the program resolved the script's relative path against
    // the folder it was started in.
    EXPECT_GT(std::filesystem::exists(m_dir / "example.png") ? std::filesystem::file_size(m_dir / "example.png") : 0u, 0u);
}

TEST_F(ScriptedProgram, ATapNamesANodeWithABlankInQuotes) {
    // The quotes keep "Button_Movie @e_sleep_01" together as one name despite its blank. The click
    // line prints the name without them.
    const ProgramRun r = RunScript("load Test_Buttons\n"
                                   "tap \"Button_Movie @e_sleep_01\"\n"
                                   "wait 3\n"
                                   "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.out, "ui: click "), 1) << r.out;
    EXPECT_NE(r.out.find("ui: click /Test_Buttons/Button_Movie @e_sleep_01\n"), std::string::npos) << r.out;

    const ProgramRun open = RunScript("tap \"Button_Movie @e_sleep_01\n");
    EXPECT_EQ(open.exitCode, 2);
    EXPECT_NE(open.err.find(":1: the quoted node name has no closing quote"), std::string::npos) << open.err;
}
