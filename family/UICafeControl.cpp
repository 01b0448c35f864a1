#include "family/UICafeControl.h"

#include <cstdint>
#include <optional>

#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tutorial/TutoAdvMode.h"

HAM_REGISTER_MACHINE(UICafeControl);

std::string UICafeControl::get_qrstring() {
    static constexpr char kDigits[] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    const PP* pp = G::pp();
    const std::string seed = pp ? pp->uuid() + pp->name() : std::string("hamster");
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : seed) h = (h ^ c) * 1099511628211ull;
    std::string code;
    for (int i = 0; i < CODE_LENGTH; ++i) {
        code += kDigits[h % (sizeof kDigits - 1)];
        h = h / (sizeof kDigits - 1) ^ (h * 6364136223846793005ull + static_cast<std::uint64_t>(i));
    }
    m_qrcode_limit = GameTime::now().AddDays(VALID_DAYS);
    return code;
}

std::string UICafeControl::encode_qrtext_for_display_work(const std::string& code) {
    std::string shown;
    for (size_t i = 0; i < code.size(); ++i) {
        if (i > 0 && i % DISPLAY_GROUP == 0) shown += '-';
        shown += code[i];
    }
    return shown;
}

bool UICafeControl::IsGuidedVisit() {
    return G::tutoadv_cafe_status() == std::optional<bool>(false) && G::tutoadv_disable_home_key &&
           G::tutoadv_mode == TutoAdvMode::GO_CAFE_FROM_HOME;
}

void UICafeControl::OnKick() {
    if (!IsGuidedVisit()) return;
    G::set_tutoadv_cafe_status(true);
    G::tutoadv_disable_home_key = false;
    G::tutoadv_mode = TutoAdvMode::none;
    PlayerPrefsUtil::Save();
}
