#include "family/UIFarewellControl.h"

#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"

void UIFarewellControl::OnKick() {
    if (!m_postpone) {
        G::set_kohamu_event_status(true);
        return;
    }
    G::pp()->set_cur_koham_adultceremony_postphone(true);
    SettingsSaves::set_ADULTCELEMONY_POSTONE_DATE(GameTime::now().AddDays(1));
    G::set_kohamu_event_status(std::nullopt);
}

HAM_REGISTER_MACHINE(UIFarewellControl);
