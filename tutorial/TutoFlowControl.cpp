#include "tutorial/TutoFlowControl.h"

#include <utility>

#include "data/HAMSTERTYPE.h"
#include "data/PlayMode.h"
#include "data/SettingIni.h"
#include "data/Sex.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "util/EnumUtil.h"

TutoFlowControl::~TutoFlowControl() {
    if (V == this) V = nullptr;
}

TutorialProgress TutoFlowControl::tuto_prgs() const { return SettingsSaves::TUTORIAL_PROGRESS(); }

void TutoFlowControl::set_tuto_prgs(TutorialProgress p) { SettingsSaves::set_TUTORIAL_PROGRESS(p); }

void TutoFlowControl::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    // The stored progress tells the parts apart: FIRST runs the first part.
    if (tuto_prgs() == TutorialProgress::FIRST) RunFirstPart();
    ++m_parts_run;
    std::exchange(m_reqcb, nullptr)();
}

void TutoFlowControl::RunFirstPart() {
    const auto name = SettingIni::get(kStandInFile, "name");
    const auto sex = EnumUtil::TryParse<Sex>(SettingIni::get(kStandInFile, "sex").value_or(""), Sex::FEMALE);
    // The starting parameters first: they reset the closeness level and the present's date.
    if (LogicManpukuParamControl::V) LogicManpukuParamControl::V->set_param_init();
    PP& pp = *G::pp();
    // The tutorial adopts a hamster of the live type: after a switch to the djungarian its fresh
    // record must stay a djungarian, or the golden hamster's stored record would get a twin.
    const AnimalType type = pp.animal_type() == AnimalType::JUNGARIAN ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
    pp.set_animal_type(type);
    pp.set_ham_type(type == AnimalType::JUNGARIAN ? HAMSTERTYPE::DJAN_NORMAL : HAMSTERTYPE::GOLDEN);
    pp.set_name(name.value_or("Hamu"));
    pp.set_sex(sex);
    pp.set_closeness(0);
    pp.set_closenessLevel(1);
    SettingsSaves::set_LATESTTIMESTAMP(GameTime::now());
    SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::now());
    G::set_play_mode(PlayMode::PLAY);
    set_tuto_prgs(TutorialProgress::ENTRY);
}
