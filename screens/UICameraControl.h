#pragma once
// The camera screen of event scenes and the album: the frame over the event, the buttons to
// leave, capture, share and switch the background, and the touch hints. A scene kicks it with
// m_kickcb, hears each pressed button's node name through m_setkey, and ends it with m_endcb.
//
//   cam->m_kickcb = [this] { m_bKicked = true; };
//   cam->m_setkey = [this](const std::string& key) { m_key = key; };
//   ... cam->m_endcb = [this] { m_bEnded = true; };
#include <deque>
#include <functional>
#include <string>

#include "engine/Node.h"
#include "framework/StateManager.h"
#include "util/EnumInfo.h"

class UICameraControl : public StateManager {
    HAM_MACHINE(UICameraControl)
public:
#define UICAMERACONTROL_ACTIONTYPE_VALUES(X) X(NONE, 0) X(TURN, 1) X(ZOOM, 2) X(ALL, 3)
    ENUM_CLASS(ActionType, UICAMERACONTROL_ACTIONTYPE_VALUES);

    static constexpr const char* TEMPLATE_NAME = "cameraUI";
    static constexpr const char* TITLE = "Text_Title";

    static inline UICameraControl* V = nullptr;

    std::function<void()> m_kickcb;
    std::function<void()> m_endcb;
    std::function<void(const std::string&)> m_setkey;
    // The panel: the frame images "Image_CameraTop" and "Image_CameraBottom", the buttons and icons.
    engine::Ref<engine::Node> m_panel;

    ~UICameraControl() override;

    // Clears the callbacks and waits for the next kick.
    void GO_WAIT_KICK();
    void showActionIcon(ActionType type);
    // Hides "Button_Camera" and shows "Button_Social"; the argument is not used.
    void ShowShareOrCameraButton(bool b);
    void Show(bool b);
    void ShowSwitch(bool b);
    // Whether the named node of the panel is active; false without it.
    bool IsShown(const std::string& name) const;

    void S_START(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_WAIT_KICK(bool bFirst);
    void S_WAIT_BUTTON(bool bFirst);
    void S_END_CB(bool bFirst);
    void S_END(bool bFirst);

private:
    void BuildPanel();
    void ShowNode(const std::string& name, bool b);
    std::deque<std::string> m_pressed;
};

ENUM_INFO(UICameraControl::ActionType, UICAMERACONTROL_ACTIONTYPE_VALUES)
