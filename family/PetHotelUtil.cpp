#include "family/PetHotelUtil.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <string_view>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/EncriptUtil.h"
#include "util/IniUtil.h"

namespace {

constexpr size_t kLinePiece = 50;

// The text cut from its start into pieces of 50 characters, each followed by "\n".
std::string Pieces(const std::string& data) {
    std::string out;
    for (size_t at = 0; at < data.size(); at += kLinePiece) out += data.substr(at, kLinePiece) + "\n";
    return out;
}

// One character of the alphabet drawn uniformly: bytes past the last whole multiple of its
// size are drawn again, so no character is favoured.
char RandomOf(std::string_view alphabet) {
    const unsigned limit = 256u - 256u % alphabet.size();
    for (;;) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1) throw std::runtime_error("The random generator failed.");
        if (b < limit) return alphabet[b % alphabet.size()];
    }
}

}  // namespace

std::string PetHotelUtil::Suffix() {
    if (engine::Engine::HasCurrent()) {
        if (const auto text = engine::Engine::Current().resources().LoadText(std::string(EncriptUtil::kSettingsPath))) {
            const auto v = IniUtil::GetValue(SUFFIX_KEY, *text);
            if (v && !v->empty()) return *v;
        }
    }
    return DEFAULT_SUFFIX;
}

std::string PetHotelUtil::MakeData() {
    const std::string shortdata = PlayerPrefsUtil::Create_shortdata();
    std::string prefix;
    prefix += RandomOf(PREFIX_ALPHABET);
    prefix += RandomOf(PREFIX_ALPHABET);
    return prefix + EncriptUtil::EncryptString(shortdata, prefix + Suffix());
}

std::string PetHotelUtil::CreateMailData(const std::string& data) {
    const std::string nl = "\n";
    std::string out;
    out += TP::Get(TID::ph_mail_msg) + nl + nl;
    out += TP::Get(TID::ph_mail_ci_date) + " " + PETHOTEL_CI_DATE_TO_LONG_STRING() + nl;
    out += TP::Get(TID::ph_mail_expired) + " " + PETHOTEL_CO_LIMIT_TO_LONG_STRING() + nl + nl;
    out += "ID\uFF1A\u3000\u3000\u3000" + SettingsSaves::PETHOTEL_ID().value_or("") + nl;
    out += "PASS\uFF1A\u3000\u3000********** " + nl + nl;
    out += TP::Get(TID::ph_mail_key) + nl + "--------" + nl;
    out += Pieces(data);
    out += "--------";
    return out;
}

DateTime PetHotelUtil::PETHOTEL_CI_LOCALTIME() { return SettingsSaves::PETHOTEL_DATE().ToLocalTime(); }

DateTime PetHotelUtil::PETHOTEL_CO_LIMIT_LOCALTIME() {
    return SettingsSaves::PETHOTEL_DATE().AddDays(LIMMIT_DAYS).ToLocalTime();
}

std::string PetHotelUtil::DATE_TO_LONG_STRING(const DateTime& t) {
    return std::to_string(t.Year()) + "/" + std::to_string(t.Month()) + "/" + std::to_string(t.Day()) + " " +
           std::to_string(t.Hour()) + ":" + std::to_string(t.Minute());
}

std::string PetHotelUtil::DATE_TO_SHORT_STRING(const DateTime& t) {
    return std::to_string(t.Year() % 100) + "/" + std::to_string(t.Month()) + "/" + std::to_string(t.Day()) + " " +
           std::to_string(t.Hour()) + ":" + std::to_string(t.Minute());
}
