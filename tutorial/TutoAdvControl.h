#pragma once
// The guided cafe tutorial's dialogs: one to three staff messages per step, each in the dialog
// box of the tutorial window ("Image_TutorialWindow" with "Text_Tutorial") over the window's
// opaque panel. The caller sets G::tutoadv_mode, then writes m_reqcb, and is called back once
// the step's dialogs are read and closed; after modes 1 and 2 the background is still up, after
// 3, 4 and 5 it is hidden. It decides and stores nothing: the tutorial's flags are the callers'.
//
//   G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
//   TutoAdvControl::V->m_reqcb = RaiseFlag(this, &LogicCalcControl::m_S_TUTOWIN);
//
// A scene component on the small state pattern; every state hands over at the next frame.
// Chains by mode (S_START > S_INIT > S_WAIT first, back to S_WAIT after S_REQCB > S_BACKTO_WAIT):
//   1: S_SHOW_OPAQBG > S_SHOW_TUTODLG > S_REQCB
//   2: S_SHOW_OPAQBG1 > S_SHOW_TUTODLG3 > S_REQCB
//   3: S_SHOW_TUTODLG1 > S_SHOW_TUTODLG5 > S_SHOW_TUTODLG6 > S_HIDE_OPAQBG2 > S_REQCB
//   4: S_SHOW_TUTODLG4 > S_SHOW_TUTODLG7 > S_SHOW_TUTODLG8 > S_HIDE_OPAQBG3 > S_REQCB
//   5: S_SHOW_TUTODLG2 > S_HIDE_OPAQBG1 > S_REQCB
//   other: S_UNEXPECTED (throws ERR_MODE once; no further request is served)
#include <cstdint>
#include <functional>

#include "data/TID.h"
#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "tutorial/TutoAdvMode.h"

namespace engine {
class Node;
}

class TutoAdvControl : public engine::Component, public StateStepper<TutoAdvControl> {
public:
    using StateOwner = TutoAdvControl;
    using State = StateStepper<TutoAdvControl>::State;

    static constexpr const char* ERR_MODE = "{BBA0186A-BA0A-40C8-B6A0-FE835E34F938}";
    // Frames in which a freshly opened dialog ignores touches, its opening frame included.
    static constexpr int32_t TOUCH_GUARD_FRAMES = 20;

    // The live controller, set when its machine initialises and cleared when it is destroyed.
    static inline TutoAdvControl* V = nullptr;

    ~TutoAdvControl() override;
    void Start() override;
    void Update() override;

    // The request; called once after the last dialog of the step, then cleared.
    std::function<void()> m_reqcb;
    // Frames left before a touch may close the open dialog.
    int32_t m_timecount = 0;
    // The mode of the step under way (read once, when the request is seen).
    TutoAdvMode m_shown_mode = TutoAdvMode::none;

    // ---- Dialog operations.
    // Writes the text, shows the dialog box and the panel, and arms the touch guard.
    void open_dialog(TID text);
    // One frame of the open dialog; true once it is closed.
    bool poll_dialog();
    void show_background();
    void hide_background();

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_SHOW_OPAQBG(bool bFirst);
    void S_SHOW_TUTODLG(bool bFirst);
    void S_SHOW_OPAQBG1(bool bFirst);
    void S_SHOW_TUTODLG3(bool bFirst);
    void S_SHOW_TUTODLG1(bool bFirst);
    void S_SHOW_TUTODLG5(bool bFirst);
    void S_SHOW_TUTODLG6(bool bFirst);
    void S_SHOW_TUTODLG4(bool bFirst);
    void S_SHOW_TUTODLG7(bool bFirst);
    void S_SHOW_TUTODLG8(bool bFirst);
    void S_SHOW_TUTODLG2(bool bFirst);
    void S_HIDE_OPAQBG1(bool bFirst);
    void S_HIDE_OPAQBG2(bool bFirst);
    void S_HIDE_OPAQBG3(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);
    void S_UNEXPECTED(bool bFirst);

private:
    // The tutorial window's panel and its dialog box (null without the window).
    engine::Node* Panel() const;
    engine::Node* DialogBox() const;
    // One dialog state: opens text on entry and goes on to next once it is closed.
    void DialogStep(bool bFirst, TID text, const State& next);
};
