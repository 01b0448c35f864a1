#pragma once
// Runs a script of UI steps frame by frame (--script FILE): one step per line, "#" starts a
// comment, blank lines are skipped. Steps:
//   wait N                    let N frames pass
//   waitfor NODE [FRAMES]     let frames pass until the player can see and touch the UI node:
//                             active, drawn (the alpha of its canvas groups above 0, no fade
//                             over it) and under no raycast target of another widget at its
//                             centre (at most FRAMES, 900 by default)
//   waitfor3d NODE [FRAMES]   let frames pass until tap3d could tap the node: in the main camera's
//                             view and under no widget (at most FRAMES, 900 by default)
//   load TEMPLATE             build resources/UI/TEMPLATE.json at the top level (kept across scenes)
//   tap NODE                  tap the centre of a UI node: a name, or a path from a top-level node;
//                             a name with a blank is written in double quotes
//   tap3d NODE                tap the screen point of the first active 3D node of that name in
//                             the main camera's view (a bone of the hamster, say); a widget over
//                             that point would take the tap too, so the step stops there instead
//   touch X Y [FRAMES]        a tap (or a hold of FRAMES frames) at pixels from the bottom left
//   drag X1 Y1 X2 Y2 [FRAMES] a finger moved from one point to the other
//   pinch X Y FROM TO [FRAMES] two fingers around (X, Y), their distance going from FROM to TO
//   type NODE TEXT            tap the input field NODE, type TEXT (the rest of the line; quotes
//                             around it are dropped) and press return
//   key NAME                  press and release a key (Escape, Return, A, 7 ...)
//   screenshot FILE           save the screen as a picture (needs a renderer)
//   dump [FILE]               write the UI trees as text (to standard output without a file)
//   bounds NODE               write "bounds NODE X0 Y0 X1 Y1 WX0 WY0 WZ0 WX1 WY1 WZ1": the world
//                             box of the active renderers at and below the first active node
//                             named NODE, and its screen rectangle through the main camera
//                             (pixels from the bottom left)
//   quit [CODE]               end the run with the exit code (0 by default)
// The run ends (exit 0) after the last step. Every widget event is written to standard output
// as "ui: KIND /PATH [VALUE]"; a button's press is one "ui: click /PATH", whether the game
// takes it as the finger goes down or on the click. A line that cannot be read, or a node that cannot be found, stops
// with a line naming the script's line and exit code 2. A screenshot that cannot be written is
// named the same way and the run goes on, but it ends with exit code 1 unless a "quit CODE"
// step gives the code.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class InputField;
}

struct ScriptStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // the words after the verb
    std::string rest;               // the text after the verb's first argument (for "type")
};

class ScriptRunner {
public:
    // Saves the screen to a file; false with a reason when it cannot.
    using ScreenshotHandler = std::function<bool(const std::string& path, std::string& error)>;
    // The renderer installs its screen capture here; until then screenshot steps fail softly.
    static void SetScreenshotHandler(ScreenshotHandler h) { Handler() = std::move(h); }

    // Reads a script; none with a one-line reason naming the file and line.
    static std::optional<std::vector<ScriptStep>> Parse(const std::string& text, const std::string& file, std::string& error);

    // Needs the running engine: it listens to the widget events from now on.
    ScriptRunner(std::string file, std::vector<ScriptStep> steps, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    enum class Status { Running, Finished, Failed };
    // Runs the steps due before the coming frame.
    Status BeforeFrame();
    int exitCode() const { return m_screenshotFailed && !m_quitWithCode && m_exitCode == 0 ? 1 : m_exitCode; }

private:
    static ScreenshotHandler& Handler();
    // Runs one step; false when it failed (the reason is written).
    bool Run(const ScriptStep& s);
    bool Fail(const ScriptStep& s, const std::string& reason);
    void WaitForGestures();

    struct Typing {
        engine::Ref<engine::InputField> field;
        std::string text;
        ScriptStep step;
    };

    // A "waitfor" step: frames run until its node is active, drawn and reachable, at most
    // framesLeft more; "waitfor3d" waits for a 3D node in the main camera's view instead.
    struct WaitFor {
        ScriptStep step;
        int framesLeft;
        bool in3d = false;
    };
    static constexpr int kDefaultWaitForFrames = 900;

    std::optional<Typing> m_typing;
    std::optional<WaitFor> m_waitFor;
    std::string m_file;
    std::vector<ScriptStep> m_steps;
    size_t m_next = 0;
    int m_wait = 0;
    int m_exitCode = 0;
    bool m_quit = false;
    bool m_quitWithCode = false;
    bool m_screenshotFailed = false;
    int m_traceListener = 0;
    std::ostream& m_out;
    std::ostream& m_err;
};
