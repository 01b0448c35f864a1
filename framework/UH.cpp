/*
 * Takes a snapshot of the pet's records and passes it field by field to setters, which forward to
 * the home screen. affect_param_im reads and writes in one go; affect_param takes values the
 * caller has prepared, so the header can be filled without touching the records.
 */
#include "framework/UH.h"

#include <cmath>
#include <limits>

#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "session/UIHomeControl.h"

namespace {

// Days as the header shows them: truncated toward zero, held within the int range.
int WholeDays(float days) {
    // Converting NaN to int is undefined, and NaN would fail both range tests below, so it is
    // answered first.
    if (std::isnan(days)) return 0;
    const double t = std::trunc(static_cast<double>(days));
    // Compared as double, which holds both int limits exactly; as float the upper limit would
    // round up to 2147483648. Within the range, 2.9 gives 2 and -0.5 gives 0.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

}  // namespace

UH::HeaderValues UH::HeaderValues::Current() {
    // G::pp() must not be null here; affect_param_im checks for a home screen, not for this.
    const PP& pp = *G::pp();
    HeaderValues v;
    v.name = pp.name();
    v.sex = pp.sex();
    v.staying_days = G::gp().staying_days();
    v.closenessLevel = pp.closenessLevel();
    v.coin = pp.coin();
    v.hunger = pp.hunger();
    v.thirsty = pp.thirsty();
    v.hicon = G::gp().hicon();
    return v;
}

UIHomeControl* UH::m_ctr() { return UIUtil::GetHomeControl(); }

void UH::set_name(const std::string& name) {
    if (UIHomeControl* home = m_ctr()) home->TSet_Text_Name(name);
}

void UH::set_day(int day) {
    if (UIHomeControl* home = m_ctr()) home->set_day_number(day);
}

void UH::set_level(int level) {
    if (UIHomeControl* home = m_ctr()) home->set_level_number(level);
}

void UH::set_money(int money) {
    if (UIHomeControl* home = m_ctr()) home->set_money_number(money);
}

void UH::set_foodGauge(float f) {
    if (UIHomeControl* home = m_ctr()) home->YSet_Image_FoodOyatuGauge(f);
}

void UH::set_waterGauge(float f) {
    if (UIHomeControl* home = m_ctr()) home->YSet_Image_FoodWaterGauge(f);
}

void UH::set_icon(GAD::HIcon icon) {
    if (UIHomeControl* home = m_ctr()) home->set_health_icon(icon);
}

void UH::set_sex(Sex sex) {
    UIHomeControl* home = m_ctr();
    if (!home) return;
    if (sex == Sex::MALE)
        UIUtil::FindAndSetTextCol(home->m_panel.get(), "Text_Sex", "♂", UIUtil::HtmlColor("#174ea4"));
    else
        UIUtil::FindAndSetTextCol(home->m_panel.get(), "Text_Sex", "♀", UIUtil::HtmlColor("#d3486f"));
}

void UH::affect_param_im() {
    // Without a home screen nothing is read either: reading the days would write the record.
    if (!m_bOk()) return;
    affect_param(HeaderValues::Current());
}

void UH::affect_param(const HeaderValues& v) {
    if (!m_bOk()) return;
    set_name(v.name);
    set_sex(v.sex);
    set_day(WholeDays(v.staying_days));
    set_level(v.closenessLevel);
    set_money(v.coin);
    // A hunger of 7 becomes a fraction of 0.7. Nothing is clamped here, so a value above 10 is
    // passed on as more than 1.
    set_foodGauge(v.hunger / 10.0f);
    set_waterGauge(v.thirsty / 10.0f);
    set_icon(v.hicon);
}
