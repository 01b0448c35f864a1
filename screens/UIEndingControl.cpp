#include "screens/UIEndingControl.h"

#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "util/IntUtil.h"

void UIEndingControl::RecordEnd() {
    PP& pp = *G::pp();
    if (pp.endts() != DateTime::MinValue()) return;
    pp.set_enddays(IntUtil::Saturate(static_cast<long long>(G::gp().staying_days())));
    pp.set_endts(GameTime::now());
    pp.set_num_of_runaway(IntUtil::AddSaturated(pp.num_of_runaway(), 1));
}

HAM_REGISTER_MACHINE(UIEndingControl);
