/*
 * Checks the engine's services: scene loading, stored preferences, text resources, the log, seeded
 * random numbers, type registration and the choice of data folder. The scene, random and first log
 * tests use the fixture's own engine, and scene changes there take effect in Step(). The
 * preference, resource and echo tests build their own objects, so files, switches and captured
 * output stay apart from that engine. Stored values are judged through a second store opened on
 * the same file, not through the one that wrote them.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistry.h"
#include "tests/support/Numbered.h"
#include "tests/support/TestWorld.h"

using Services = TestWorld;

TEST_F(Services, SceneLoadArrivesNextFrameAndKeepsPersistentNodes) {
    int built = 0;
    engine().scenes().Register("Scenes/a", [&](engine::Engine&) {
        ++built;
        engine::Node::Create("from_a");
    });
    engine::Node* keep = engine::Node::Create("keep");
    keep->MarkPersistent();
    engine::Node::Create("scene_node");
    // LoadScene only accepts the request, so the builder has not run yet. The next Step() drops
    // scene_node, keeps the persistent node and then runs the builder, which is why "keep" comes
    // before "from_a" in the roots.
    ASSERT_TRUE(engine().scenes().LoadScene("Scenes/a"));
    EXPECT_EQ(built, 0);
    Step();
    EXPECT_EQ(built, 1);
    std::vector<std::string> names;
    for (const auto& r : engine().roots()) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"keep", "from_a"}));
    EXPECT_FALSE(engine().scenes().LoadScene("Scenes/missing"));
}

TEST_F(Services, PreferenceStoreKeepsValuesAcrossAReopen) {
    const std::string file = TempDir("prefs") + "/p.sqlite3";
    {
        engine::PreferenceStore s(file);
        s.SetInt("i", 7);
        s.SetFloat("f", 1.5f);
        s.SetString("s", "日本語\nline");
        s.SetString("gone", "x");
        ASSERT_TRUE(s.Save());
        // The key is already in the file from the first save, so the second save has to remove it
        // there too.
        s.DeleteKey("gone");
        ASSERT_TRUE(s.Save());
        // Set after the last Save(), so closing the store must not write it.
        s.SetInt("unsaved", 1);
    }
    engine::PreferenceStore s(file);
    EXPECT_EQ(s.GetInt("i"), 7);
    EXPECT_EQ(s.GetFloat("f"), 1.5f);
    EXPECT_EQ(s.GetString("s"), "日本語\nline");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_FALSE(s.HasKey("unsaved"));
    // A value of another kind reads as the fallback.
    EXPECT_EQ(s.GetInt("s", -1), -1);
}

// Each save gives all 2000 keys the same generation number, so a torn save would show as keys that
// disagree.
TEST_F(Services, KilledInTheMiddleOfASaveLeavesTheLastWholeStore) {
    const std::string file = TempDir("kill") + "/p.sqlite3";
    constexpr int kKeys = 2000;
    {
        engine::PreferenceStore s(file);
        for (int k = 0; k < kKeys; ++k) s.SetInt(Numbered("k", k), 0);
        ASSERT_TRUE(s.Save());
    }
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed, or leaves by _exit, so it never returns into the test
    // runner or runs the parent's cleanup.
    if (child == 0) {
        close(pipefd[0]);
        engine::PreferenceStore s(file);
        for (int gen = 1;; ++gen) {
            for (int k = 0; k < kKeys; ++k) s.SetInt(Numbered("k", k), gen);
            // Tell the parent a save is about to start, then write it.
            if (write(pipefd[1], "x", 1) != 1) _exit(3);
            s.Save();
        }
    }
    // With the parent's write end closed, a child that dies early makes read() return 0 and the
    // test fails instead of waiting forever.
    close(pipefd[1]);
    char buf;
    // The third byte is sent only after the saves of generations 1 and 2 have returned, so the
    // reopened store must hold at least 2. The kill may land before, during or after a later save.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(read(pipefd[0], &buf, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before its file is opened again.
    waitpid(child, &status, 0);
    close(pipefd[0]);

    engine::PreferenceStore s(file);
    const int first = s.GetInt("k0", -1);
    EXPECT_GE(first, 2);
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(s.GetInt(Numbered("k", k), -1), first) << k;
}

TEST_F(Services, ResourcePathsAreConfinedToTheRoot) {
    const std::string root = TempDir("res");
    std::filesystem::create_directories(root + "/SettingIni");
    std::ofstream(root + "/SettingIni/camera.ini") << "a=1\n";
    std::ofstream(TempDir("outside") + "/secret.txt") << "no";
    engine::Log log;
    std::vector<std::string> errors;
    log.Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    engine::Resources res(root, log);
    EXPECT_EQ(res.LoadText("SettingIni/camera.ini"), "a=1\n");
    EXPECT_EQ(res.LoadText("SettingIni/camera"), "a=1\n");
    EXPECT_FALSE(res.LoadText("SettingIni/missing"));
    EXPECT_TRUE(errors.empty());
    // A climb out of the root, an absolute path, a backslash, and a path that enters one folder
    // but climbs two. Each logs one error, hence four below, while the merely missing file above
    // logged none.
    for (const char* bad : {"../outside/secret.txt", "/etc/passwd", "SettingIni\\camera.ini", "a/../../x"}) {
        EXPECT_FALSE(res.LoadText(bad)) << bad;
    }
    EXPECT_EQ(errors.size(), 4u);
}

TEST_F(Services, LogReachesSubscribersOnlyWhileOn) {
    std::vector<std::string> lines;
    const int id = engine().log().Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    engine().log().Info("one");
    engine().log().SetEnabled(false);
    engine().log().Error("two");
    engine().log().SetEnabled(true);
    // "two" is lost to the switch; "three" is written with the log on again, but its subscriber is
    // gone.
    engine().log().Unsubscribe(id);
    engine().log().Warning("three");
    EXPECT_EQ(lines, (std::vector<std::string>{"one"}));
}

// The log switch mutes the subscribers only: with the echo on, every error line reaches standard
// error whether the log is on or off, and ordinary and warning lines never do.
TEST_F(Services, ErrorLinesAreEchoedWhileTheLogIsOff) {
    struct Case {
        engine::LogType type;
        bool logOn;
        bool echoed;
    } const cases[] = {
        {engine::LogType::Error, false, true},     {engine::LogType::Error, true, true},
        {engine::LogType::Exception, false, true}, {engine::LogType::Assert, false, true},
        {engine::LogType::Log, true, false},       {engine::LogType::Warning, false, false},
    };
    engine::Log log;
    log.SetEchoErrors(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.logOn ? " on" : " off"));
        log.SetEnabled(c.logOn);
        std::ostringstream captured;
        // std::cerr must get its own buffer back before captured is destroyed, or later writes
        // would go to a dead buffer.
        std::streambuf* const saved = std::cerr.rdbuf(captured.rdbuf());
        log.Write(c.type, "the package is damaged");
        log.EchoError("the dialog's line");
        std::cerr.rdbuf(saved);
        // EchoError ignores the type and the switch, so its line is expected in every case: an
        // Error gives both lines, a Warning only the second.
        EXPECT_EQ(captured.str(), std::string(c.echoed ? "the package is damaged\n" : "") + "the dialog's line\n");
    }
    // Without the echo (the test programs) nothing is written.
    log.SetEchoErrors(false);
    std::ostringstream captured;
    std::streambuf* const saved = std::cerr.rdbuf(captured.rdbuf());
    log.Error("quiet");
    log.EchoError("quiet");
    std::cerr.rdbuf(saved);
    EXPECT_EQ(captured.str(), "");
}

TEST_F(Services, RandomRangeIsHalfOpenAndRepeatsWithASeed) {
    auto& r = engine().random();
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    r.Seed(42);
    std::vector<int> a, b;
    for (int i = 0; i < 10; ++i) a.push_back(r.Range(0, 1000));
    r.Seed(42);
    for (int i = 0; i < 10; ++i) b.push_back(r.Range(0, 1000));
    EXPECT_EQ(a, b);
}

namespace {
struct Shape { virtual ~Shape() = default; virtual int sides() const = 0; };
struct Square : Shape { int sides() const override { return 4; } };
// Registration happens while the globals are initialised, so the name is known before the test
// runs.
[[maybe_unused]] const bool kSquare = engine::TypeRegistry<Shape>::Register("Square", [] { return std::make_unique<Square>(); });
} // namespace

TEST(TypeRegistry, CreatesByClassName) {
    auto s = engine::TypeRegistry<Shape>::Create("Square");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sides(), 4);
    EXPECT_EQ(engine::TypeRegistry<Shape>::Create("Circle"), nullptr);
}

TEST(DataFolder, ExplicitChoiceThenEnvironmentThenXdgDataHome) {
    setenv("HAMSTER_DATA_DIR", "/tmp/env-choice", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(engine::ResolveDataFolder("/tmp/explicit"), "/tmp/explicit");
    EXPECT_EQ(engine::ResolveDataFolder(""), "/tmp/env-choice");
    // Each unset uncovers the next choice. The first variable is used as it stands, while the XDG
    // and home folders get a hamster folder below them.
    unsetenv("HAMSTER_DATA_DIR");
    EXPECT_EQ(engine::ResolveDataFolder(""), "/tmp/xdg/hamster");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(engine::ResolveDataFolder(""), "/tmp/home/.local/share/hamster");
}
