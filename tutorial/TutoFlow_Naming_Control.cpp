#include "tutorial/TutoFlow_Naming_Control.h"

#include <exception>
#include <optional>
#include <utility>

#include "data/SettingIni.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/Utf16.h"

TutoFlow_Naming_Control::~TutoFlow_Naming_Control() {
    if (V == this) V = nullptr;
}

void TutoFlow_Naming_Control::Start() {
    V = this;
    m_reqcb = nullptr;
}

std::string TutoFlow_Naming_Control::StandInName() {
    std::optional<std::string> text;
    try {
        text = SettingIni::get(SETTING_FILE, SETTING_KEY);
    } catch (const std::exception&) {
        // Without the packaged file the entry still ends with a name.
    }
    std::u16string name = Utf16::Trim(Utf16::FromUtf8(text.value_or("")));
    if (name.empty()) return DEFAULT_NAME;
    if (name.size() > static_cast<size_t>(PP::kNameMaxLength)) {
        size_t cut = static_cast<size_t>(PP::kNameMaxLength);
        // A character of two units is kept whole or not at all.
        if (name[cut] >= 0xDC00 && name[cut] <= 0xDFFF) --cut;
        name.resize(cut);
    }
    return Utf16::ToUtf8(name);
}

void TutoFlow_Naming_Control::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    if (PP* pp = G::pp()) {
        // A child whose growth step is due is being named, else the current hamster.
        if (G::kohamu_event_status() == std::optional<bool>(false))
            pp->set_cur_koham_name(StandInName());
        else
            pp->set_name(StandInName());
    }
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}
