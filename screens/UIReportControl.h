#pragma once
// The report after time away ("HamsterReport"): the closeness level and the levels gained, the
// coins earned, how full the hamster is of food and water, its health and whether a new album
// movie came. The opener writes the four values, then m_kickcb; the window fills itself once,
// shows, and the first button press closes it and is named to the callback.
//
//   report->m_level = 7; report->m_diff = 2; report->m_diff_coin = 120; report->m_hasNewAlbum = false;
//   report->m_kickcb = [this](const std::string& button) { m_bRepDone = true; };
#include <optional>
#include <string>

#include "data/GAD.h"
#include "framework/UINumber.h"
#include "framework/UIWindowMachine.h"

class UIReportControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIReportControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;
    static constexpr const char* TEMPLATE_NAME = "HamsterReport";
    static constexpr const char* BUTTON_CLOSE = "Button_ReportClose";
    // The level area's x with levels gained, and without.
    static constexpr float LEVELUP_UP_POSX = 25.0f;
    static constexpr float LEVELUP_NONE_POSX = 80.0f;

    // Written by the opener before m_kickcb: the closeness level, the levels gained, the coins
    // gained and whether a new album movie was unlocked. Read once, when the window opens.
    int m_level = 0;
    int m_diff = 0;
    int m_diff_coin = 0;
    bool m_hasNewAlbum = false;
    // The digit row of the last number drawn; no step reads it.
    engine::Ref<UINumber> uiNum;

    // The food line for a hunger (or thirst) value: full from 6, maybe hungry from 1, else hungry.
    static std::string FoodText(double hunger);
    static std::string WaterText(double thirsty);
    // The health line and the icon's sprite name for a heart icon; game_over reads as sick, and
    // none (which has no "rep_" text) as the none text.
    static std::string HealthText(GAD::HIcon icon);
    static std::string HealthSprite(GAD::HIcon icon);
    // The coins line: "+ ", the number, three blanks.
    static std::string MoneyText(int coins);

    void S_PREPARE(bool bFirst);
    void S_0001(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    // Cancel sounds go to the buttons whose names say "NO".
    const char* CancelWord() const override { return "NO"; }
    State AfterKick() override { return ST(S_PREPARE); }

private:
    // The number under the node, on a digit row added where the node has none; the node is shown
    // only for a number other than 0.
    void SetNumber(const std::string& node, int value);
    void Fill();
    engine::Node* Find(std::optional<UIWindowNodeSave>& field, const std::string& name);

    std::optional<UIWindowNodeSave> m_Image_UpArrow, m_Image_PlusIcon, m_Text_MoneyState, m_Text_Plus, m_Text_FoodState,
        m_Text_HealthState, m_Text_MotionGet, m_Text_WaterState;
};
