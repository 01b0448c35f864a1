#include "tutorial/TutoFlow_Gender_Control.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "data/SettingIni.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/EnumUtil.h"

TutoFlow_Gender_Control::~TutoFlow_Gender_Control() {
    if (V == this) V = nullptr;
}

void TutoFlow_Gender_Control::Start() {
    V = this;
    m_reqcb = nullptr;
}

Sex TutoFlow_Gender_Control::StandInSex() {
    std::optional<std::string> text;
    try {
        text = SettingIni::get(SETTING_FILE, SETTING_KEY);
    } catch (const std::exception&) {
        // Without the packaged file the choice still ends with a sex.
    }
    const Sex sex = text ? EnumUtil::TryParse<Sex>(*text, Sex::MALE) : Sex::MALE;
    return sex == Sex::FEMALE ? Sex::FEMALE : Sex::MALE;
}

void TutoFlow_Gender_Control::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    if (PP* pp = G::pp()) {
        // A child whose growth step is due is being chosen for, else the current hamster.
        if (G::kohamu_event_status() == std::optional<bool>(false))
            pp->set_cur_koham_sex(StandInSex());
        else
            pp->set_sex(StandInSex());
    }
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}
