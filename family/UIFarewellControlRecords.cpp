// What the adult ceremony writes: the postponement, the parting gift and the two end records.
#include "family/UIFarewellControl.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/GuidUtil.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "util/RandomUtil.h"

namespace {

// The child block emptied, as the ceremony leaves it: no child, nothing postponed, no time-stop
// days left over.
void ClearChildBlock(PP& pp) {
    pp.set_cur_koham_name("");
    pp.set_cur_koham_date(DateTime::MinValue());
    pp.set_cur_koham_childdate(DateTime::MinValue());
    pp.set_cur_koham_form(KohamForm::none);
    pp.set_cur_koham_skin("");
    pp.set_cur_koham_spous("");
}

void ResetAfterCeremony(PP& pp) {
    pp.set_cur_koham_adultceremony_postphone(false);
    SettingsSaves::set_TOKITOMERU_ADDDAYS(0);
}

// The first hamster's date moves back to an earlier arrival only.
void KeepFirstHamsterDate(PP& pp) {
    const std::optional<DateTime> first = pp.first_hamster_date();
    if (!first || pp.date() < *first) pp.set_first_hamster_date(pp.date());
}

// The common end of both courses: the step recorded, counted, saved and the album unlocked.
void CountCeremony(PP& pp) {
    G::set_kohamu_event_status(true);
    pp.set_num_of_adult_ceremony(pp.num_of_adult_ceremony() + 1);
    PlayerPrefsUtil::Save();
    LogicUtil::Set_approved_event_dic_matching(LogicUtil::AlbumType::Child);
    LogicUtil::Set_approved_event_dic_matching(LogicUtil::AlbumType::Family);
}

// The child as a roster slot.
SP::Item ChildItem(const PP& pp, const std::string& male, const std::string& female) {
    SP::Item item;
    item.inuse = true;
    item.name = pp.cur_koham_name();
    item.sex = pp.cur_koham_sex();
    item.date = pp.cur_koham_date();
    item.hamtype = HAMSTERTYPE::NONE;
    item.skin = pp.cur_koham_skin();
    item.parent_male = male;
    item.parent_female = female;
    item.uuid = GuidUtil::NewGuid();
    return item;
}

// The parent as a roster slot, keeping its identity.
SP::Item ParentItem(const PP& pp) {
    SP::Item item;
    item.inuse = true;
    item.name = pp.name();
    item.sex = pp.sex();
    item.date = pp.date();
    item.hamtype = pp.ham_type();
    item.skin = pp.ham_skin();
    item.parent_male = pp.parent_male();
    item.parent_female = pp.parent_female();
    item.uuid = pp.uuid();
    return item;
}

}  // namespace

int UIFarewellControl::DrawCoins() { return 100 * RandomUtil::GetInt(9) + 100; }

void UIFarewellControl::postponement_record() {
    G::pp()->set_cur_koham_adultceremony_postphone(true);
    SettingsSaves::set_ADULTCELEMONY_POSTONE_DATE(GameTime::now().AddDays(1));
    G::set_kohamu_event_status(std::nullopt);
}

void UIFarewellControl::payment_record(int amount) {
    PP& pp = *G::pp();
    // Unclamped here: reading the coins caps them.
    pp.set_coin(pp.coin() + amount);
}

void UIFarewellControl::ceremony_record() {
    PP& pp = *G::pp();
    if (bleedingtype == HamBleedingType::Child) {
        pp.set_date(pp.cur_koham_date());
        pp.set_ham_type(HAMSTERTYPE::NONE);
        pp.set_ham_skin(pp.cur_koham_skin());
        pp.set_sex(pp.cur_koham_sex());
        pp.set_name(pp.cur_koham_name());
        ClearChildBlock(pp);
        pp.set_cur_koham_sex(Sex::none);
        ResetAfterCeremony(pp);
        KeepFirstHamsterDate(pp);
    } else {
        ClearChildBlock(pp);
        ResetAfterCeremony(pp);
    }
    CountCeremony(pp);
}

bool UIFarewellControl::ceremony_record_subcage() {
    PP& pp = *G::pp();
    // The parents' names as the birth should have written them: the hamster's own and its partner's.
    std::string male = pp.cur_koham_parent_male();
    std::string female = pp.cur_koham_parent_female();
    if (male.empty()) {
        const std::string own = pp.name();
        const std::string partner = G::gp().spouse_name();
        male = pp.sex() == Sex::MALE ? own : partner;
        female = pp.sex() == Sex::MALE ? partner : own;
    }

    const bool childStays = bleedingtype == HamBleedingType::Child;
    // Nothing is written before a slot is found, so a full roster loses no hamster.
    if (!G::sp().Register(childStays ? ParentItem(pp) : ChildItem(pp, male, female))) {
        Debug::LogError("The adult ceremony found no free sub-cage; nothing was recorded.");
        return false;
    }
    pp.set_cur_koham_parent_male(male);
    pp.set_cur_koham_parent_female(female);
    if (childStays) {
        pp.set_name(pp.cur_koham_name());
        pp.set_sex(pp.cur_koham_sex());
        pp.set_date(pp.cur_koham_date());
        pp.set_ham_type(HAMSTERTYPE::NONE);
        pp.set_ham_skin(pp.cur_koham_skin());
        pp.set_parent_male(male);
        pp.set_parent_female(female);
        pp.set_uuid(GuidUtil::NewGuid());
    }
    ClearChildBlock(pp);
    pp.set_cur_koham_sex(Sex::none);
    ResetAfterCeremony(pp);
    KeepFirstHamsterDate(pp);
    CountCeremony(pp);
    return true;
}
