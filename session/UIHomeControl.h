#pragma once
// The home screen. It builds its panel from the template "homeUI_ver5" (or takes a ready-made
// panel "Panel_homeUI_ver5"), wires its buttons, hides the panel and reports its creation. Then,
// each time the main flow arms m_request_input, it hands over the name of one button press and
// steps the main flow at once. Zoom buttons and pinches never reach the main flow: they become
// the zoom value m_zm, fed to the in-game camera after every step. m_abort ends the screen.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/GAD.h"
#include "engine/Node.h"
#include "framework/StateManager.h"
#include "framework/StateManagerFieldInterface.h"
#include "engine/Routine.h"
#include "framework/MainStateEvent.h"
#include "stage/Camera2Control.h"

class UICmnEventMachine;

class UIHomeControl : public StateManager, public StateManagerFieldInterface {
    HAM_MACHINE(UIHomeControl)
public:
    static constexpr const char* TEMPLATE_NAME = "homeUI_ver5";

    static constexpr const char* ZOOM_ERROR = "Unexpected! {9F21C7F1-5892-48FD-8380-422CF448D5C6}";
    static constexpr double CAMERA_CAPTION_TIME = 1.0;

    engine::Ref<engine::Node> m_panel;
    // Set to true to make the screen finish (UIUtil::SetField).
    bool m_abort = false;
    // Armed by the main flow; called with one pressed name and cleared when the screen next waits.
    std::function<void(const std::string&)> m_request_input;
    // The event of the input step, or null when a pinch started it.
    std::shared_ptr<MainStateEvent> m_evt;
    // Fed to the camera every frame: 0 none, 1 zoom in, 2 zoom out, 3 released.
    int m_zm = 0;
    std::optional<bool> m_savedInOrOut;
    engine::RoutineHandle m_showcam_co;

    // "m_abort" takes a bool, "m_request_input" a std::function<void(const std::string&)>.
    bool SetField(const std::string& field_name, const std::any& val) override;

    // The background by animal type: "home_bg" and the strip colour (161, 199, 174) for golden
    // hamsters, "home_Djan_bg" and (219, 190, 206) for djungarians; nothing for other types.
    void set_bg();
    void Show(bool b);
    // true: the panel shows only its header (body, bottom bar and its strip hidden).
    void ShowTopOnly(bool b);
    // true: the panel shows only its bottom part (body and header hidden).
    void ShowBottomOnly(bool b);
    // Every button of the panel pressable or not.
    void enable_buttons(bool enable);
    void TSet_Text_Name(const std::string& s);
    void set_day_number(int i);
    void set_level_number(int i);
    void set_money_number(int i);
    // The gauges' vertical scale.
    void YSet_Image_FoodOyatuGauge(float y);
    void YSet_Image_FoodWaterGauge(float y);
    // "home_healthicon_" (golden hamster) or "home_healthicon_djan_" and the icon's name in
    // "Image_HealthIcon"; none and game_over change nothing.
    void set_health_icon(GAD::HIcon icon);
    void set_newicon(bool b);
    void set_mission_newicon(bool b);
    // The two mail buttons ("Button_Mail" pellet, "Button_Lucky" lucky) shown or hidden.
    void set_mail_buttons(bool pellet, bool lucky);
    void TSet_Text_Message(const std::string& s);
    bool IsActive_Text_Message();
    // The caption of the camera's mode for CAMERA_CAPTION_TIME, restarted by a later call.
    void ShowCameraModeText();

    // The zoom value of a widget name (0 for an ordinary press); throws ZOOM_ERROR for a zoom
    // name of an unknown button.
    static int ZoomCheck(const std::string& name);
    // The zoom value of the pinch in progress (0 without one), remembered in m_savedInOrOut.
    int PinchCheck();

    void S_START(bool bFirst);
    void S_0013(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_0002(bool bFirst);
    void S_0003(bool bFirst);
    void S_0004(bool bFirst);
    void S_SETTEXT1(bool bFirst);
    void S_0015(bool bFirst);
    void S_0017(bool bFirst);
    void S_0019(bool bFirst);
    void S_0018(bool bFirst);
    void S_0020(bool bFirst);
    void S_0005(bool bFirst);
    void S_0008(bool bFirst);
    void S_0007(bool bFirst);
    void S_SETTEXT(bool bFirst);
    void S_0006(bool bFirst);
    void S_0012(bool bFirst);
    void S_0009(bool bFirst);
    void S_TICK(bool bFirst);
    void S_CLR_IF_PIO(bool bFirst);
    void S_END(bool bFirst);

private:
    UICmnEventMachine* m_uiCEM() const;
    void SetNodeActive(const char* name, bool on);
    void SetNumber(const char* name, int i, int type, int alignment);
    void SetCaptions();
    bool Aborting();
    engine::Routine CameraCaption(Camera2Control::MODE mode);
    void SetScaleY(const char* name, float y);
};
