/*
 * Shows the ending window for the current pet record and closes it on a button press. S_TEXT
 * records the end first, so the stamp and day count that the texts then read are already stored.
 * Each state queues its successor: texts, display, wait for a press, cover, callback. The press
 * kept in m_evt lives from the wait state until the callback, so nothing between them may clear
 * it.
 */
#include "screens/UIEndingControl.h"

#include "data/TID.h"
#include "data/TP.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "util/IntUtil.h"

HAM_REGISTER_MACHINE(UIEndingControl);

void UIEndingControl::RecordEnd() {
    PP* pp = G::pp();
    if (!pp || pp->endts() != DateTime::MinValue()) return;
    pp->set_enddays(IntUtil::Saturate(static_cast<long long>(G::gp().staying_days())));
    // Setting the stamp arms the guard above: a run-away count of 2 becomes 3 on the first opening
    // and stays 3 on later ones.
    pp->set_endts(GameTime::now());
    pp->set_first_hamster_date(std::nullopt);
    pp->set_num_of_runaway(IntUtil::AddSaturated(pp->num_of_runaway(), 1));
}

std::string UIEndingControl::DateText(const DateTime& endts) {
    const DateTime local = endts.ToLocalTime();
    return TP::Get(TID::end_date,
                   {std::to_string(local.Year()), std::to_string(local.Month()), std::to_string(local.Day())});
}

void UIEndingControl::NodeText(std::optional<NodeSave>& save, const std::string& name, const std::string& text) {
    if (NodeSave* s = NodeSave::Get(save, m_panel.get(), name)) s->SetText(text);
}

void UIEndingControl::S_TEXT(bool) {
    RecordEnd();
    const PP* pp = G::pp();
    NodeText(m_Text_Date, "Text_Date", DateText(pp ? pp->endts() : DateTime::MinValue()));
    NodeText(m_Text_Ending, "Text_Ending", TP::Get(TID::end_msg, {G::hamster_type_str()}));
    NodeText(m_Text_LivingDay, "Text_LivingDay", TP::Get(TID::end_lifedays, {std::to_string(pp ? pp->enddays() : 0)}));
    NodeText(m_Text_Letter, "Text_Letter", TP::Get(TID::end_lettermsg));
    NodeText(m_Text_Name, "Text_Name", TP::Get(TID::end_name));
    NodeText(m_Text_Close, "Text_Close", TP::Get(TID::g_close));
    GoNextFrame(WINDOW_ST(S_SHOW));
}

void UIEndingControl::S_SHOW(bool) {
    UIUtil::HomeShow(false);
    show(true);
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIEndingControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!wait_action()) return;
    Debug::Log(std::string("UIEndingControl: ") + (m_evt ? m_evt->name : std::string()));
    GoNow(ST(S_FADEIN2));
}

void UIEndingControl::S_FADEIN2(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    // Without a fade object the state goes on at once instead of waiting for a cover that cannot
    // come.
    if (Fade::Find() && !Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

void UIEndingControl::S_HIDE_CB(bool) {
    // Hidden before the callback, so the caller's work finds this window already gone.
    show(false);
    CallKick();
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}
