#pragma once
// The step kinds every speaking tutorial flow is built from, one operation each: the staff line
// (forward-only, or forward/back by the staff-speech flow's answer), the line preset, the kick of
// the tutorial screen, the timed wait, the full-screen fades and the wait for a sub-flow. A state
// calls its step with its bFirst flag and goes on once the step answers true:
//
//   void S_SAY1(bool bFirst) {
//       if (!m_steps.Say(bFirst, Line(0))) return;   // nothing to do yet
//       GoNextFrame(ST(S_SAY2));
//   }
//
// The answers of screens and sub-flows arrive through callbacks that only set flags here; they
// hold the flags weakly, so a late call after the owner went does nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "tutorial/TutorialItem.h"
#include "util/TimeUtil.h"

class TutoFlowSteps {
public:
    // A request of a sub-flow: writes the sub-flow's fields with the callback it is handed.
    using Request = std::function<void(std::function<void()>)>;

    TutoFlowSteps();

    // Hands the line to the staff-speech flow and shows its guide panel and marker on entry;
    // true once the line was acknowledged.
    bool Say(bool bFirst, const TutorialItem& line);
    // The staff-speech flow's answer of the last button-form line: forward (true) or back. A tap
    // line leaves it as the line before left it.
    static bool SaidForward();
    // The line's text in the staff window at once, with its guide panel and marker.
    static void Preset(const TutorialItem& line);
    // Arms the tutorial screen's kick on entry; true once it reported a button (Button()).
    bool Kick(bool bFirst);
    const std::string& Button() const { return m_flags->btn; }
    // Starts the wait on entry; true once it has passed (scaled game time).
    bool Wait(bool bFirst, double seconds);
    // Starts the fade on entry; true once the screen is clear (FadeIn) or covered (FadeOut).
    static bool FadeIn(bool bFirst, float seconds);
    static bool FadeOut(bool bFirst, float seconds);
    // Writes the sub-flow's request on entry; true once it called back.
    bool SubFlow(bool bFirst, const Request& request);

    // Window set-ups of the tutorial screen. For a block of staff lines: the panel with its white
    // ground, tap window and frame, the staff window emptied.
    static void ShowSpeech();
    // For a panel of choices: the panel with only its white ground and frame.
    static void ShowOnWhite();
    // The panel and all its parts hidden.
    static void HideScreen();

    // The naming panel: on white with its frame, OK greyed.
    static void ShowNaming();
    // Waiting for a name: on entry finds the tutorial screen's naming field once into `field`
    // and greys OK; true once the field holds a character.
    static bool NameTyped(bool bFirst, engine::Ref<engine::Node>& field);
    // What the confirmation step found this frame.
    enum class NameAnswer { waiting, emptied, confirmed };
    // Confirming the name: on entry arms the kick (clearing a press delivered while the field
    // was empty) and makes OK pressable; emptied when the field was emptied again, confirmed on a
    // press of any panel button with the field not empty.
    NameAnswer NameConfirmed(bool bFirst, engine::Node* field);
    // The field's text as typed.
    static std::string NameText(const engine::Node* field);

private:
    struct Flags {
        bool said = false;
        bool kicked = false;
        bool subDone = false;
        std::string btn;
    };
    // A callback that raises one flag, while the flags live.
    std::function<void()> Raiser(bool Flags::*flag) const;

    std::shared_ptr<Flags> m_flags;
    TimeUtil::WaitSet m_ts;
};
