#include "family/PetHotelUtil.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <string_view>
#include <vector>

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

// The text's lines (split at line feeds), each with trailing white space cut, so pasted texts
// with carriage returns or blanks at line ends read as written.
std::vector<std::string> TrimmedLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t last = line.find_last_not_of(" \t\r\f\v");
        line.erase(last == std::string::npos ? 0 : last + 1);
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        at = end + 1;
    }
}

std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

// The lines between the first two mail rules, joined; none without both rules or with nothing
// between them.
std::optional<std::string> DataBetweenRules(const std::string& text) {
    std::optional<std::string> data;
    for (const std::string& line : TrimmedLines(text)) {
        if (line == PetHotelUtil::MAIL_RULE) {
            // A carriage return can stand inside a line too (a lone one): no line break stays.
            if (data) *data = WithoutLineBreaks(*data);
            if (data) return data->empty() ? std::nullopt : data;
            data.emplace();
            continue;
        }
        if (data) *data += line;
    }
    return std::nullopt;  // the closing rule is missing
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

std::string PetHotelUtil::CreateDialogText(const std::string& data) {
    return std::string(DIALOG_NOTE) + "\nDATA=@@@\n" + Pieces(data) + "@@@";
}

std::optional<std::string> PetHotelUtil::GetDataFromMail(const std::string& text) {
    try {
        return IniUtil::GetValue("PETHOTEL_KEY", text);
    } catch (const std::runtime_error&) {
        return std::nullopt;  // a key twice: no INI text
    }
}

std::optional<std::string> PetHotelUtil::DecryptData(const std::string& data) {
    if (data.size() < 2) return std::nullopt;
    std::string cipher = WithoutLineBreaks(data.substr(2));
    const size_t first = cipher.find_first_not_of(" \t\f\v");
    const size_t last = cipher.find_last_not_of(" \t\f\v");
    cipher = first == std::string::npos ? std::string() : cipher.substr(first, last - first + 1);
    if (cipher.empty()) return std::nullopt;
    try {
        return EncriptUtil::DecryptString(cipher, data.substr(0, 2) + Suffix());
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> PetHotelUtil::DataFromPastedText(const std::string& text) {
    std::optional<std::string> value;
    try {
        value = IniUtil::GetValue("DATA", text);
    } catch (const std::runtime_error&) {
        // A key twice: no dialog text. A mail's data lines can read as keys ("...=" of the
        // Base64 fill), so the mail form is still tried.
        return DataBetweenRules(text);
    }
    // "@@@" alone is a block whose closing line is missing.
    if (value && (value->empty() || *value == "@@@")) return std::nullopt;
    if (value) return WithoutLineBreaks(*value);
    return DataBetweenRules(text);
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
