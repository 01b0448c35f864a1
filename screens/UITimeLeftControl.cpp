#include "screens/UITimeLeftControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/TID.h"
#include "data/TP.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/EnumUtil.h"

HAM_REGISTER_MACHINE(UITimeLeftControl);

namespace {

// A published value as a whole, non-negative count: food left in the dish past its time gives a
// negative value, which reads as nothing left.
long long WholeNonNegative(double v) {
    if (!(v > 0.0)) return 0;
    constexpr double kMax = 1e15;  // far past any real time, and exact in a double
    return static_cast<long long>(std::floor(std::min(v, kMax)));
}

}  // namespace

std::string UITimeLeftControl::ItemName(GAD::ITID id) {
    if (id == GAD::ITID::none) return TP::Get(TID::item_none);
    // An item and its display text share one name.
    const auto text = EnumUtil::TryParse(EnumType::Of<TID>(), EnumUtil::ToString(id));
    return TP::Get(text ? static_cast<TID>(*text) : TID::st_NONE);
}

std::string UITimeLeftControl::TimeText(double hours, double minutes) {
    const long long h = WholeNonNegative(hours);
    const long long m = WholeNonNegative(minutes);
    if (m >= SOON_MINUTES || h != 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", h, m);
        return buf;
    }
    if (m != 0) return TP::Get(TID::home_food_soon);
    return "";
}

void UITimeLeftControl::S_SET_TEXT(bool) {
    G::touch_control_onoff = false;
    engine::Node* panel = m_panel.get();
    const PP* pp = G::pp();
    UIUtil::FindAndSetText(panel, "Text_Using", TP::Get(TID::home_food_using));
    UIUtil::FindAndSetText(panel, "Text_Limit", TP::Get(TID::home_food_limit));
    UIUtil::FindAndSetText(panel, "Text_FoodName", ItemName(pp ? pp->food() : GAD::ITID::none));
    UIUtil::FindAndSetText(panel, "Text_WaterName", ItemName(pp ? pp->water() : GAD::ITID::none));
    UIUtil::FindAndSetText(panel, "Text_FoodTime", TimeText(G::food_limit_hours, G::food_limit_minutes));
    UIUtil::FindAndSetText(panel, "Text_WaterTime", TimeText(G::water_limit_hours, G::water_limit_minutes));
    GoNextFrame(WINDOW_ST(S_SHOW));
}
