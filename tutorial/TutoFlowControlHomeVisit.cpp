// Part two: the guided first home visit, with the stage built and the hamster in its cage, and
// the camera preset it uses.
#include <cmath>

#include "behaviour/Move_CMD.h"
#include "data/SettingIni.h"
#include "engine/Camera.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "session/UIHomeControl.h"
#include "stage/Camera2Control.h"
#include "stage/RotateAroundUtil.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/TutoFlow_HowToPlay_Control.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/UITutoControl.h"

namespace {

// Does nothing while there is no home screen, so the script runs on without it.
void ShowHome(bool on) {
    if (UIHomeControl* home = UIUtil::GetHomeControl()) home->Show(on);
}

void ResetSerif() {
    if (TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V) say->reset_serif();
}

// The tutorial screen with its button-form staff window over the home screen.
void ShowButtonWindow(bool transparentGround) {
    // The argument can only switch the transparent ground on. Passing false, as S_0131 does,
    // leaves the ground in whatever state it was.
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_TutorialWindowButton(true);
        if (transparentGround) screen->show_TransBG(true);
    }
}

// Used by the sweep and by the skip road, the two places that turn the camera node directly.
void StopInGameCamera() {
    if (Camera2Control* cam = Camera2Control::V) cam->m_isstop = true;
}

// Gives null when there is no main camera; S_CAMERASET checks for that, while S_0112 hands the
// result to the sweep as it is.
engine::Node* MainCameraNode() {
    engine::Camera* cam = G::main_cam.get();
    return cam ? cam->node() : nullptr;
}

}  // namespace

// Reads the whole preset first and writes nothing unless it is usable and a camera exists, so the
// camera never ends up with half a preset.
void TutoFlowControl::set_tutocam(bool istuto) {
    const engine::Vec3 pos = istuto ? SettingIni::camera_tutorial_pos() : SettingIni::camera_play_pos();
    const engine::Vec3 rot = istuto ? SettingIni::camera_tutorial_rot() : SettingIni::camera_play_rot();
    // A focal length, as the in-game camera reads the same keys.
    const float fov = istuto ? SettingIni::camera_tutorial_fov() : SettingIni::camera_play_fov();
    // The test compares the squared length, so a position closer to the origin than 0.00001 units
    // counts as unset: a length of 0.000001 gives 1e-12, below 1e-10. The rotation is not tested,
    // because zero angles are a valid setting.
    if (fov == 0.0f || glm::dot(pos, pos) < 1e-10f) return;  // an unset preset keeps the camera
    engine::Camera* cam = G::main_cam.get();
    if (!cam) return;
    cam->node()->SetPosition(pos);
    cam->node()->SetLocalEulerAngles(rot);
    cam->SetFocalLength(fov);
}

// Prepares the staff window for a line in a single step. The index passed is the first line of the
// chain that follows (17, 40, 55 or 122), so it has to change when that chain gets a new first
// line.
void TutoFlowControl::PresetThen(int index, const State& next) {
    TutoFlowSteps::Preset(Line(index));
    GoNextFrame(next);
}

void TutoFlowControl::SayBackForth(bool bFirst, int index, const State& back, const State& forward) {
    if (!m_steps.Say(bFirst, Line(index))) return;  // the line is on screen
    SetNextState(TutoFlowSteps::SaidForward() ? forward : back);
    GoNextState();
}

// ==== Opening motion and camera sweep ====

void TutoFlowControl::S_0061(bool) {
    // Part two starts with the tutorial screen and the home screen both hidden, so the opening
    // motion is seen without them; S_0090 or S_UISET brings them back.
    TutoFlowSteps::HideScreen();
    ShowHome(false);
    GoNextFrame(ST(S_0038));
}

// Runs before the preset of S_0107, which therefore has the last word on the camera. If that
// preset is unset, the view chosen here remains.
void TutoFlowControl::S_0038(bool) {
    if (Camera2Control* cam = Camera2Control::V) cam->SetHamCam();
    GoNextFrame(ST(S_0110));
}

void TutoFlowControl::S_0110(bool) {
    G::touch_control_onoff = true;
    GoNextFrame(ST(S_0108));
}

void TutoFlowControl::S_0108(bool bFirst) { WaitThen(bFirst, 1.0, ST(S_0107)); }

void TutoFlowControl::S_0107(bool) {
    set_tutocam(true);
    GoNextFrame(ST(S_WAITPLAY1));
}

// Passes straight on; the actual waiting for the hamster is done in S_0114.
void TutoFlowControl::S_WAITPLAY1(bool) { GoNextFrame(ST(S_0060)); }

void TutoFlowControl::S_0060(bool) {
    // Only started here: the script goes on at once, and S_0114 later checks how far the hamster
    // has come.
    if (Move_CMD* cmd = Move_CMD::V) cmd->RunOpening();
    GoNextFrame(ST(S_0109));
}

void TutoFlowControl::S_0109(bool bFirst) { WaitThen(bFirst, 1.0, ST(S_0065)); }

void TutoFlowControl::S_0065(bool) {
    Fade3D::Show();
    Fade::FadeIn(fadetime);  // not awaited: the hamster is seen walking in as it clears
    GoNextFrame(ST(S_0114));
}

// Holds the script until the hamster's x reaches zero: at -0.2 the state stays, at 0.0 it goes on.
// The node is fetched anew on each call, so a hamster that disappears during the wait does not
// block the script.
void TutoFlowControl::S_0114(bool) {
    engine::Node* ham = G::main_animal.get();
    if (!ham) {
        // Nothing to wait for: the sweep goes on without the hamster.
        Debug::LogError("TutoFlowControl: no hamster to wait for before the camera sweep");
    } else if (ham->position().x < 0.0f) {
        return;  // the hamster is still on its way in
    }
    GoNextFrame(ST(S_0112));
}

void TutoFlowControl::S_0112(bool bFirst) {
    if (bFirst) {
        // Both the flag and the animation are renewed on entry, so a second run of part two sweeps
        // from the beginning again.
        isanimend = false;
        anim = TutoCameraAnim(MainCameraNode());
        StopInGameCamera();
    }
    // Advances the sweep by one step per call. MoveNext answers true while more is to come, so the
    // flag is its negation, and once set it keeps the animation from being advanced again.
    if (!isanimend) isanimend = !anim.MoveNext();
    if (!isanimend) return;  // the camera turns
    GoNextFrame(ST(S_0113));
}

// Keeps the final view of the sweep for six seconds before the screen fades out.
void TutoFlowControl::S_0113(bool bFirst) { WaitThen(bFirst, 6.0, ST(S_0078)); }

void TutoFlowControl::S_0078(bool bFirst) { FadeOutThen(bFirst, ST(S_0079)); }

void TutoFlowControl::S_0079(bool) {
    // The sweep has run on both roads by now. The skip road goes directly to the how-to-play menu
    // and passes over chains A, B and C, and with them the storing of the progress in
    // S_SET_TUTORIAL_PROGRESS2.
    SetNextState(s_skip_op2 ? ST(S_CAMERASET) : ST(S_0090));
    GoNextState();
}

// ==== The second skip switch's road ====

void TutoFlowControl::S_CAMERASET(bool) {
    if (engine::Node* cam = MainCameraNode())
        RotateAroundUtil::RotateAround(cam, TutoCameraAnim::PIVOT, TutoCameraAnim::UP, kSkipTurnDegrees);
    StopInGameCamera();
    GoNextFrame(ST(S_UISET));
}

void TutoFlowControl::S_UISET(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->show(true);
    ShowHome(true);
    GoNextFrame(ST(S_0122));
}

void TutoFlowControl::S_0122(bool) {
    Fade3D::Show();
    // Not awaited: the menu is requested while the screen is still clearing.
    Fade::FadeIn(fadetime);
    GoNextFrame(ST(S_WAITPLAY));
}

// ==== Chain A: the home screen ====

void TutoFlowControl::S_0090(bool) {
    // All of this happens behind the fade of S_0078, so the window, the home screen and the
    // cleared text are in place before S_0068 uncovers them.
    ShowButtonWindow(true);
    ShowHome(true);
    ResetSerif();
    GoNextFrame(ST(S_0119));
}

void TutoFlowControl::S_0119(bool) { PresetThen(17, ST(S_0068)); }

void TutoFlowControl::S_0068(bool bFirst) { FadeInThen(bFirst, ST(S_SAY7)); }

// The first line has nothing before it, so its back target is the state itself and the line is
// said again.
void TutoFlowControl::S_SAY7(bool bFirst) { SayBackForth(bFirst, 17, ST(S_SAY7), ST(S_SAY8)); }
void TutoFlowControl::S_SAY8(bool bFirst) { SayBackForth(bFirst, 18, ST(S_SAY7), ST(S_SAY21)); }
void TutoFlowControl::S_SAY21(bool bFirst) { SayBackForth(bFirst, 19, ST(S_SAY8), ST(S_SAY22)); }
void TutoFlowControl::S_SAY22(bool bFirst) { SayBackForth(bFirst, 20, ST(S_SAY21), ST(S_SAY23)); }
void TutoFlowControl::S_SAY23(bool bFirst) { SayBackForth(bFirst, 21, ST(S_SAY22), ST(S_SAY24)); }
void TutoFlowControl::S_SAY24(bool bFirst) { SayBackForth(bFirst, 22, ST(S_SAY23), ST(S_SAY25)); }
void TutoFlowControl::S_SAY25(bool bFirst) { SayBackForth(bFirst, 23, ST(S_SAY24), ST(S_SAY26)); }
void TutoFlowControl::S_SAY26(bool bFirst) { SayBackForth(bFirst, 24, ST(S_SAY25), ST(S_SAY27)); }
void TutoFlowControl::S_SAY27(bool bFirst) { SayBackForth(bFirst, 25, ST(S_SAY26), ST(S_SAY28)); }
void TutoFlowControl::S_SAY28(bool bFirst) { SayBackForth(bFirst, 26, ST(S_SAY27), ST(S_SAY29)); }
void TutoFlowControl::S_SAY29(bool bFirst) { SayBackForth(bFirst, 27, ST(S_SAY28), ST(S_SAY30)); }
void TutoFlowControl::S_SAY30(bool bFirst) { SayBackForth(bFirst, 28, ST(S_SAY29), ST(S_SAY31)); }
void TutoFlowControl::S_SAY31(bool bFirst) { SayBackForth(bFirst, 29, ST(S_SAY30), ST(S_SAY32)); }
void TutoFlowControl::S_SAY32(bool bFirst) { SayBackForth(bFirst, 30, ST(S_SAY31), ST(S_SAY33)); }
void TutoFlowControl::S_SAY33(bool bFirst) { SayBackForth(bFirst, 31, ST(S_SAY32), ST(S_SAY34)); }
void TutoFlowControl::S_SAY34(bool bFirst) { SayBackForth(bFirst, 32, ST(S_SAY33), ST(S_SAY35)); }
void TutoFlowControl::S_SAY35(bool bFirst) { SayBackForth(bFirst, 33, ST(S_SAY34), ST(S_SAY36)); }
void TutoFlowControl::S_SAY36(bool bFirst) { SayBackForth(bFirst, 34, ST(S_SAY35), ST(S_SAY37)); }
void TutoFlowControl::S_SAY37(bool bFirst) { SayBackForth(bFirst, 35, ST(S_SAY36), ST(S_SAY38)); }
void TutoFlowControl::S_SAY38(bool bFirst) { SayBackForth(bFirst, 36, ST(S_SAY37), ST(S_SAY39)); }
// Going forward from here leaves the chain for good; later chains have no way back into this one.
void TutoFlowControl::S_SAY39(bool bFirst) { SayBackForth(bFirst, 37, ST(S_SAY38), ST(S_0075)); }

void TutoFlowControl::S_0075(bool bFirst) { FadeOutThen(bFirst, ST(S_0091)); }

// ==== Chain B: care, and the stored progress ====

void TutoFlowControl::S_0091(bool) {
    ShowButtonWindow(true);
    // Stays on through chain B and is taken back in S_0062 once the screen is covered.
    UIUtil::HomeBottomOnlyShow(true);
    ResetSerif();
    GoNextFrame(ST(S_0120));
}

void TutoFlowControl::S_0120(bool) { PresetThen(40, ST(S_0069)); }

void TutoFlowControl::S_0069(bool bFirst) { FadeInThen(bFirst, ST(S_SAY9)); }

void TutoFlowControl::S_SAY9(bool bFirst) { SayBackForth(bFirst, 40, ST(S_SAY9), ST(S_SAY10)); }
void TutoFlowControl::S_SAY10(bool bFirst) { SayBackForth(bFirst, 41, ST(S_SAY9), ST(S_SAY42)); }
void TutoFlowControl::S_SAY42(bool bFirst) { SayBackForth(bFirst, 42, ST(S_SAY10), ST(S_SAY43)); }
void TutoFlowControl::S_SAY43(bool bFirst) { SayBackForth(bFirst, 43, ST(S_SAY42), ST(S_SAY44)); }
void TutoFlowControl::S_SAY44(bool bFirst) { SayBackForth(bFirst, 44, ST(S_SAY43), ST(S_SAY45)); }
void TutoFlowControl::S_SAY45(bool bFirst) { SayBackForth(bFirst, 45, ST(S_SAY44), ST(S_SAY46)); }
void TutoFlowControl::S_SAY46(bool bFirst) { SayBackForth(bFirst, 46, ST(S_SAY45), ST(S_SAY47)); }
void TutoFlowControl::S_SAY47(bool bFirst) { SayBackForth(bFirst, 47, ST(S_SAY46), ST(S_SAY48)); }
void TutoFlowControl::S_SAY48(bool bFirst) { SayBackForth(bFirst, 48, ST(S_SAY47), ST(S_SAY49)); }
void TutoFlowControl::S_SAY49(bool bFirst) { SayBackForth(bFirst, 49, ST(S_SAY48), ST(S_SAY50)); }
// The progress is stored only on going forward from this line, so stepping back and forth within
// the chain writes nothing.
void TutoFlowControl::S_SAY50(bool bFirst) { SayBackForth(bFirst, 50, ST(S_SAY49), ST(S_SET_TUTORIAL_PROGRESS2)); }

void TutoFlowControl::S_SET_TUTORIAL_PROGRESS2(bool) {
    set_tuto_prgs(TutorialProgress::HOWTOPLAY);
    // Needed because setting the progress does not save it. Saving here, before chain C, keeps
    // HOWTOPLAY stored even if the program is closed during the remaining lines.
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_0076));
}

void TutoFlowControl::S_0076(bool bFirst) { FadeOutThen(bFirst, ST(S_0062)); }

// ==== Chain C: the shop and the way to the menu ====

void TutoFlowControl::S_0062(bool) {
    // The restriction is lifted here and set again in the next state, so chain C starts from a
    // fresh setup of the home screen.
    UIUtil::HomeBottomOnlyShow(false);
    GoNextFrame(ST(S_0131));
}

void TutoFlowControl::S_0131(bool) {
    ShowButtonWindow(false);
    UIUtil::HomeBottomOnlyShow(true);
    GoNextFrame(ST(S_0128));
}

void TutoFlowControl::S_0128(bool) { PresetThen(55, ST(S_0132)); }

void TutoFlowControl::S_0132(bool bFirst) { FadeInThen(bFirst, ST(S_SAY40)); }

void TutoFlowControl::S_SAY40(bool bFirst) { SayBackForth(bFirst, 55, ST(S_SAY40), ST(S_SAY60)); }
// The state numbers do not follow the spoken order here (40, 60, 41, 74); the back and forward
// arguments alone define it, and they have to agree between neighbours.
void TutoFlowControl::S_SAY60(bool bFirst) { SayBackForth(bFirst, 56, ST(S_SAY40), ST(S_SAY41)); }
void TutoFlowControl::S_SAY41(bool bFirst) { SayBackForth(bFirst, 57, ST(S_SAY60), ST(S_SAY74)); }
void TutoFlowControl::S_SAY74(bool bFirst) { SayBackForth(bFirst, 58, ST(S_SAY41), ST(S_SAY75)); }
void TutoFlowControl::S_SAY75(bool bFirst) { SayBackForth(bFirst, 59, ST(S_SAY74), ST(S_SAY76)); }
void TutoFlowControl::S_SAY76(bool bFirst) { SayBackForth(bFirst, 60, ST(S_SAY75), ST(S_SAY77)); }
void TutoFlowControl::S_SAY77(bool bFirst) { SayBackForth(bFirst, 61, ST(S_SAY76), ST(S_SAY78)); }
void TutoFlowControl::S_SAY78(bool bFirst) { SayBackForth(bFirst, 62, ST(S_SAY77), ST(S_SAY79)); }
void TutoFlowControl::S_SAY79(bool bFirst) { SayBackForth(bFirst, 63, ST(S_SAY78), ST(S_SAY80)); }
void TutoFlowControl::S_SAY80(bool bFirst) { SayBackForth(bFirst, 64, ST(S_SAY79), ST(S_0133)); }

void TutoFlowControl::S_0133(bool bFirst) { FadeOutThen(bFirst, ST(S_0129)); }

void TutoFlowControl::S_0129(bool) {
    // Clears away the tutorial screen and the bottom-only form of the home screen before the menu
    // takes over.
    TutoFlowSteps::HideScreen();
    UIUtil::HomeBottomOnlyShow(false);
    GoNextFrame(ST(S_WAITPLAY));
}

// ==== The how-to-play menu ====

void TutoFlowControl::S_WAITPLAY(bool bFirst) {
    // Both roads of part two meet here, the full one from S_0129 and the skip one from S_0122.
    const bool done = m_steps.SubFlow(bFirst, [](std::function<void()> cb) {
        if (TutoFlow_HowToPlay_Control* menu = TutoFlow_HowToPlay_Control::V) {
            menu->m_reqcb = std::move(cb);
        } else {
            Debug::LogError("TutoFlowControl: no how-to-play menu");
            // Called at once so that the sub-flow counts as finished; otherwise the tutorial would
            // wait for a menu that does not exist.
            cb();
        }
    });
    if (!done) return;  // the menu runs
    GoNextFrame(ST(S_0100));
}

void TutoFlowControl::S_0100(bool) { GoNextFrame(ST(S_0101)); }

// ==== Chain D: the closing lines ====

void TutoFlowControl::S_0101(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        // Chain D uses the tap form of the window and not the button form, matching its lines,
        // which offer no way back.
        screen->show_TutorialWindowTap(true);
        screen->show_TransBG(true);
        screen->move_serifwindow(kClosingWindowPos.x, kClosingWindowPos.y, kClosingWindowPos.z);
    }
    ResetSerif();
    GoNextFrame(ST(S_0121));
}

void TutoFlowControl::S_0121(bool) { PresetThen(122, ST(S_0102)); }

void TutoFlowControl::S_0102(bool bFirst) { FadeInThen(bFirst, ST(S_SAY52)); }

// These lines go through SayThen, so each can only be left forwards; the third one spoken is
// S_SAY51, not S_SAY54.
void TutoFlowControl::S_SAY52(bool bFirst) { SayThen(bFirst, 122, ST(S_SAY53)); }
void TutoFlowControl::S_SAY53(bool bFirst) { SayThen(bFirst, 123, ST(S_SAY51)); }
void TutoFlowControl::S_SAY51(bool bFirst) { SayThen(bFirst, 124, ST(S_SAY54)); }
void TutoFlowControl::S_SAY54(bool bFirst) { SayThen(bFirst, 125, ST(S_SAY55)); }
void TutoFlowControl::S_SAY55(bool bFirst) { SayThen(bFirst, 126, ST(S_SAY56)); }
void TutoFlowControl::S_SAY56(bool bFirst) { SayThen(bFirst, 127, ST(S_SAY57)); }
void TutoFlowControl::S_SAY57(bool bFirst) { SayThen(bFirst, 128, ST(S_SAY58)); }
void TutoFlowControl::S_SAY58(bool bFirst) { SayThen(bFirst, 129, ST(S_SAY59)); }
void TutoFlowControl::S_SAY59(bool bFirst) { SayThen(bFirst, 130, ST(S_0103)); }

void TutoFlowControl::S_0103(bool bFirst) { FadeOutThen(bFirst, ST(S_0106)); }

void TutoFlowControl::S_0106(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_0111));
}

void TutoFlowControl::S_0111(bool) {
    // The play camera is set after the fade-out of S_0103, so the jump from the tutorial's view is
    // hidden. The road then joins the ending of part one, which starts the music and calls the
    // callback.
    set_tutocam(false);
    GoNextFrame(ST(S_SETBGM1));
}
