#pragma once
// The home screen. Least form: it builds its panel from the template "homeUI_ver5" (or takes a
// ready-made panel "Panel_homeUI_ver5"), wires its buttons, hides the panel, reports its creation
// and then waits until m_abort ends it; the header setters and part switches work on the panel.
// Until the digit sprites arrive, the numbers are written as decimal text into a text widget of
// their node.
#include <any>
#include <string>

#include "data/GAD.h"
#include "engine/Node.h"
#include "framework/StateManager.h"
#include "framework/StateManagerFieldInterface.h"

class UICmnEventMachine;

class UIHomeControl : public StateManager, public StateManagerFieldInterface {
    HAM_MACHINE(UIHomeControl)
public:
    static constexpr const char* TEMPLATE_NAME = "homeUI_ver5";

    engine::Ref<engine::Node> m_panel;
    // Set to true to make the screen finish (UIUtil::SetField).
    bool m_abort = false;

    // "m_abort" takes a bool.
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

    void S_START(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_0002(bool bFirst);
    void S_0003(bool bFirst);
    void S_0004(bool bFirst);
    void S_0008(bool bFirst);
    void S_0007(bool bFirst);
    void S_END(bool bFirst);

private:
    UICmnEventMachine* m_uiCEM() const;
    void Next(const State& s, bool sameFrame);
    void SetNodeActive(const char* name, bool on);
    void SetNumber(const char* name, int i);
    void SetScaleY(const char* name, float y);
};
