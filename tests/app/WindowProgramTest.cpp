// The program's window against its off-screen frames: one scripted run in a window on a virtual
// display (Xvfb) and one headless give matching screenshots; without any display, --window is
// refused with a clear reason while --headless still runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/Texture.h"
#include "tests/support/ProgramRun.h"
#include "tests/engine/SceneKit.h"

namespace {

std::string FindXvfb() {
    // The first path that exists wins. An empty string means neither does, and the display test
    // then skips instead of failing.
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (std::filesystem::exists(p)) return p;
    return "";
}

// A virtual display for one test, ended with it.
class VirtualDisplay {
public:
    // Forks an Xvfb that picks a free display number itself and reports it through a pipe, then
    // blocks until that number arrives. If the pipe, the fork or the start of Xvfb fails,
    // display() stays empty, which callers must check before using it.
    explicit VirtualDisplay(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            // The write end stays open across execl because pipe() sets no close-on-exec flag, so
            // the same number is valid inside Xvfb.
            const std::string fd = std::to_string(fds[1]);
            // The screen of 1024x1400 leaves room for a whole 750x1334 window.
            execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x1400x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit ends the child without running the exit
            // handlers or flushing the stream buffers it copied from the test process.
            _exit(127);
        }
        // The parent must drop its own write end. Otherwise, if Xvfb died before writing, the read
        // below would never see the end of the pipe and would hang.
        close(fds[1]);
        // Xvfb writes the display number it took once it is ready.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // A reply of "99" becomes ":99", the form DISPLAY takes.
        if (!number.empty()) m_display = ":" + number;
    }
    ~VirtualDisplay() {
        // The guard matters: kill with -1 would signal every process this user may signal. waitpid
        // then reaps the child so no zombie stays behind.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The canvas reference matches the expected 750x1334 picture, so one unit is one pixel. The gauge,
// centred at (375, 667 + 300), covers x 225 to 525 and y 817 to 1117, the box the test counts in.
constexpr const char* kProbe = R"({
  "name": "Window_Probe",
  "components": [ { "type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 32767 },
                  { "type": "CanvasScaler", "referenceResolution": [750, 1334] } ],
  "children": [
    { "name": "Background", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "components": [ { "type": "Image", "color": "#2A5C3FFF" } ] },
    { "name": "Gauge", "rect": { "anchoredPosition": [0, 300], "sizeDelta": [300, 300] },
      "components": [ { "type": "Image", "color": "#FFC040FF", "imageType": "Filled",
                        "fillMethod": "Radial360", "fillAmount": 0.7 } ] },
    { "name": "Text_Label", "rect": { "anchoredPosition": [0, -300], "sizeDelta": [600, 200] },
      "components": [ { "type": "Text", "text": "はむすたー Hamster 햄스터 仓鼠", "fontSize": 44,
                        "alignment": "MiddleCenter", "color": "#FFFFFFFF" } ] }
  ] })";

}  // namespace

class WindowProgram : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("hamster-window-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        // UI is a real folder, unlike its linked siblings, so the probe can be added beside the
        // packaged files without writing into the packaged folder.
        std::filesystem::create_directories(m_dir / "resources" / "UI");
        for (const auto& e : std::filesystem::directory_iterator(HAMSTER_RESOURCES_DIR))
            if (e.path().filename() != "UI")
                std::filesystem::create_directory_symlink(e.path(), m_dir / "resources" / e.path().filename());
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(HAMSTER_RESOURCES_DIR) / "UI"))
            std::filesystem::create_symlink(e.path(), m_dir / "resources" / "UI" / e.path().filename());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a program reads it.
        std::ofstream(m_dir / "resources" / "UI" / "Window_Probe.json") << kProbe;
    }
    void TearDown() override {
        std::error_code ec;
        // Removes the links themselves, not the packaged resources they point to. The error code
        // keeps a failed removal from throwing.
        std::filesystem::remove_all(m_dir, ec);
    }
    // Runs the probe script in the mode; the screenshot lands in `shot`.
    ProgramResult Run(const std::string& environment, const std::string& mode, const std::string& name) {
        // Each name gets its own data folder, so one run can't start from what another saved.
        const auto data = m_dir / ("data-" + name);
        std::filesystem::create_directories(data);
        const auto script = m_dir / (name + ".txt");
        std::ofstream(script) << "load Window_Probe\nwait 3\nscreenshot " << (m_dir / (name + ".png")).string() << "\n";
        return RunProgram(environment, mode + " --fast --data-dir '" + data.string() + "' --resources '" +
                                           (m_dir / "resources").string() + "' --script '" + script.string() + "'");
    }
    std::filesystem::path m_dir;
};

TEST_F(WindowProgram, AWindowOnADisplayShowsTheSameFrameAsHeadless) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    // Must outlive the windowed run, as its destructor stops Xvfb.
    VirtualDisplay display(xvfb);
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    const ProgramResult window = Run("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + display.display(), "--window",
                              "window");
    ASSERT_EQ(window.exitCode, 0) << window.output;
    const ProgramResult headless = Run("env -u DISPLAY -u WAYLAND_DISPLAY", "--headless", "headless");
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    const auto a = scenekit::ReadPng((m_dir / "window.png").string());
    const auto b = scenekit::ReadPng((m_dir / "headless.png").string());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width(), 750);
    EXPECT_EQ(a->height(), 1334);
    // The gauge and the text are there, and the two pictures agree pixel for pixel, up to the
    // rounding of two contexts.
    EXPECT_GT(scenekit::Count(*a, 225, 817, 525, 1117, [](engine::Color32 c) { return c.r > 240 && c.g > 180; }), 20000);
    // The label's box is centred at (375, 667 - 300) and measures 600x200, giving x 75 to 675 and
    // y 267 to 467.
    EXPECT_GT(scenekit::Count(*a, 75, 267, 675, 467, [](engine::Color32 c) { return c.r > 200 && c.b > 200; }), 500);
    EXPECT_LE(scenekit::DifferingPixels(*a, *b, 4), 50);
}

TEST_F(WindowProgram, WithoutADisplayAWindowIsRefusedAndHeadlessStillRuns) {
    struct Case {
        const char* environment;
        const char* mode;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--window", 1, "hamster: cannot open a window: no display"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--headless", 0, ""},
        // A display that is named but not there: SDL falls back on a driver that shows nothing.
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999", "--window", 1, "hamster: cannot open a window: "},
    };
    int run = 0;
    for (const Case& c : cases) {
        // The counter names the runs refusal0, refusal1 and refusal2, keeping their scripts and
        // data folders apart.
        const ProgramResult r = Run(c.environment, c.mode, "refusal" + std::to_string(run++));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.environment << " " << c.mode << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}
