#pragma once
// The camera overlay laid over the event stage while an event scene plays: title bar, exit,
// background switch, share and capture buttons, and the touch hints. It plays nothing itself;
// a player runs its handshake:
//
//   cam->GO_WAIT_KICK();                                    // unless a kick is pending already
//   cam->m_kickcb = [this] { m_bKicked = true; };           // answered at the overlay's next step
//   cam->m_setkey = [this](const std::string& key) { m_key = key; };   // each press by node name
//   ... cam->m_endcb = [this] { m_bEnded = true; };         // answered at its next step
//
// States: S_START > S_INIT > S_CHECK_EXIST > (S_LOAD > S_COPY >) S_SETEVENT > S_0016 >
// S_CREATE_DONE > S_HIDE1 > S_WAIT_KICK; a run: S_WAIT_KICK > S_0001 > S_WAIT_EVENT
// (> S_SETKEY > S_WAIT_EVENT ...) > S_HIDE_CB > S_WAIT_KICK. The album shows and hides the panel.
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "framework/MainStateEvent.h"
#include "framework/StateManager.h"
#include "util/EnumInfo.h"

class UICameraControl : public StateManager {
    HAM_MACHINE(UICameraControl)
public:
#define UICAMERACONTROL_ACTIONTYPE_VALUES(X) X(NONE, 0) X(TURN, 1) X(ZOOM, 2) X(ALL, 3)
    ENUM_CLASS(ActionType, UICAMERACONTROL_ACTIONTYPE_VALUES);

    static constexpr const char* TEMPLATE_NAME = "cameraUI";
    static constexpr const char* TITLE = "Text_CameraTitle";

    static inline UICameraControl* V = nullptr;

    std::function<void()> m_kickcb;
    std::function<void()> m_endcb;
    std::function<void(const std::string&)> m_setkey;
    // The panel: the bars "Image_CameraTop" and "Image_CameraBottom", the buttons and icons.
    engine::Ref<engine::Node> m_panel;
    // The press being handed on.
    std::shared_ptr<MainStateEvent> m_evt;

    ~UICameraControl() override;

    // Clears both callbacks and waits for the next kick from now on, whatever the run was doing.
    void GO_WAIT_KICK();
    // Hides the three hints, then shows those of the gesture: TURN the turn hint, ZOOM the zoom
    // hint, ALL all three, NONE none.
    void showActionIcon(ActionType type);
    // Hides "Button_Camera" and shows "Button_Social"; the flag is not used.
    void ShowShareOrCameraButton(bool b);
    // Shows or hides the panel; "Button_Play" stays hidden either way.
    void Show(bool b);
    // Shows or hides "Button_BGChange" and "Button_Exit".
    void ShowSwitch(bool b);
    // Whether the named node of the panel is active; false without it.
    bool IsShown(const std::string& name) const;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_COPY(bool bFirst);
    void S_SETEVENT(bool bFirst);
    void S_0016(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_HIDE1(bool bFirst);
    void S_WAIT_KICK(bool bFirst);
    void S_0001(bool bFirst);
    void S_WAIT_EVENT(bool bFirst);
    void S_SETKEY(bool bFirst);
    void S_HIDE_CB(bool bFirst);
    void S_END(bool bFirst);

private:
    void ShowNode(const std::string& name, bool b);
};

ENUM_INFO(UICameraControl::ActionType, UICAMERACONTROL_ACTIONTYPE_VALUES)
