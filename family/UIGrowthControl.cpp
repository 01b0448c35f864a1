#include "family/UIGrowthControl.h"

#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"

void UIGrowthControl::RecordChildStage() {
    PP& pp = *G::pp();
    pp.set_cur_koham_form(KohamForm::child);
    pp.set_cur_koham_childdate(GameTime::now());
    G::set_kohamu_event_status(true);
    SettingsSaves::set_TOKITOMERU_ADDDAYS(0);
    PlayerPrefsUtil::Save();
}

HAM_REGISTER_MACHINE(UIGrowthControl);
