// The exchange code of the cafe screen: writing, the text form, the paste reader, the check and
// the registration of a partner.
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "data/FriendList.h"
#include "data/HamsterTypeUtil.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/SP.h"
#include "util/DateTimeUtil.h"
#include "util/EncriptUtil.h"
#include "util/IniUtil.h"
#include "util/Utf16.h"

namespace {

constexpr size_t kLineWidth = 30;
// Byte layout shared by qrstring and ReadCode: version at 0, breed and sex at 1, date seconds at 2
// to 5, expiry hours at 6 and 7. The skin and name text starts at 8, so writer and reader must
// change together.
constexpr size_t kHeader = 8;
// The hour field has 16 bits, so the stored count repeats after this many hours.
constexpr long long kHoursWrap = 65536;

// The ceiling of a / b for b > 0, also for negative a.
long long CeilDiv(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
// Integer division in C++ truncates toward zero, so negative values need their own branch:
// FloorDiv(-7, 2) gives -4, while CeilDiv(-7, 2) gives -3.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Appends the lowest byte first: 0x1234 in two bytes goes out as 0x34, 0x12. Bits above the given
// width are dropped.
void Put(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i) & 0xFF));
}

std::uint64_t Get(const std::vector<unsigned char>& in, size_t at, int bytes) {
    std::uint64_t v = 0;
    // The byte is widened before the shift; as a plain int, a byte of 0x80 or more shifted by 24
    // would reach the sign bit. A read past the end throws through at().
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in.at(at + static_cast<size_t>(i))) << (8 * i);
    return v;
}

// A name a partner record may carry: no control characters, at most the name cap.
bool IsPlainName(const std::string& name) {
    const std::u16string u = Utf16::FromUtf8(name);
    // The cap counts UTF-16 units, not UTF-8 bytes, so a character outside the basic plane counts
    // as two. An empty name passes.
    if (u.size() > static_cast<size_t>(PP::kNameMaxLength)) return false;
    for (char16_t c : u)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD) return false;
    return true;
}

// A skin is a texture name and never a path: letters, digits, "_" and "-" only.
bool IsPlainSkin(const std::string& skin) {
    if (skin.empty()) return false;
    // Checked byte by byte, so a UTF-8 letter outside ASCII is refused as well.
    for (char c : skin) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The stored hour count read back: of h + k * 65,536 (k >= 0) the latest expiry not later than
// the reader's clock plus the lookahead; h itself when even that is later.
DateTime ExpiryOf(std::uint64_t h) {
    const DateTime ref = G::QRScan_ref_time();
    const DateTime limit = GameTime::now().AddHours(UICafeControl::EXPIRY_LOOKAHEAD_HOURS);
    const long long limitHours = FloorDiv(limit.Ticks() - ref.Ticks(), TimeSpan::TicksPerHour);
    long long hours = static_cast<long long>(h);
    // With h = 100 and a limit of 65,700 hours, the difference 65,600 holds one full wrap and the
    // result is 65,636. With a limit of 65,635 it holds none and 100 stays.
    if (limitHours > hours) hours += (limitHours - hours) / kHoursWrap * kHoursWrap;
    return ref.AddHours(static_cast<double>(hours));
}

void LogLine(const std::string& line) {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Info(line);
}

}  // namespace

const std::string& UICafeControl::CODE_START() { return UIMatchingControl::CODE_START; }
const std::string& UICafeControl::CODE_END() { return UIMatchingControl::CODE_END; }
const std::string& UICafeControl::CODE_START_OBS() { return UIMatchingControl::CODE_START2; }
const std::string& UICafeControl::CODE_END_OBS() { return UIMatchingControl::CODE_END2; }

// These accessors return references into G, so a write through them changes the shared partner
// record.
HAMSTERTYPE& UICafeControl::m_spouse_type() { return G::spouse_type; }
Sex& UICafeControl::m_spouse_sex() { return G::spouse_sex; }
DateTime& UICafeControl::m_spouse_date() { return G::spouse_date; }
std::optional<std::string>& UICafeControl::m_spouse_skin() { return G::spouse_skin; }
std::optional<std::string>& UICafeControl::m_spouse_name() { return G::spouse_name; }

// Looked up again at each call. Writer and reader must get the same suffix, or the pass phrases
// differ and the code does not read. A missing engine, file or key, or an empty value, gives the
// default.
std::string UICafeControl::Suffix() {
    if (engine::Engine::HasCurrent()) {
        if (const auto text = engine::Engine::Current().resources().LoadText(std::string(EncriptUtil::kSettingsPath))) {
            const auto v = IniUtil::GetValue(SUFFIX_KEY, *text);
            if (v && !v->empty()) return *v;
        }
    }
    return DEFAULT_SUFFIX;
}

std::optional<std::string> UICafeControl::qrstring() {
    // Set before the try block, so the limit is renewed even when the writing fails.
    m_qrcode_limit = GameTime::now().AddHours(G::QRScanLimitSpan);
    try {
        if (s_fail_qrstring) throw std::runtime_error("The code writer is set to fail.");
        const PP* pp = G::pp();
        if (!pp) throw std::runtime_error("No hamster record.");
        // Rounded up to a full hour, so the expiry read back is not earlier than m_qrcode_limit:
        // 10.2 hours are stored as 11.
        const long long hours = CeilDiv(m_qrcode_limit.Ticks() - G::QRScan_ref_time().Ticks(), TimeSpan::TicksPerHour);
        long long seconds = CeilDiv(pp->date().Ticks() - G::QRScan_date_ref().Ticks(), TimeSpan::TicksPerSecond);
        // Dates outside the field's range are kept at its ends rather than wrapped.
        seconds = std::clamp<long long>(seconds, 0, std::numeric_limits<std::uint32_t>::max());
        std::vector<unsigned char> payload;
        payload.push_back(VERSION);
        // The sex takes the low two bits and the breed the bits above: breed 5 with sex 1 gives
        // 21, and ReadCode gets 21 >> 2 = 5 and 21 & 3 = 1 back.
        payload.push_back(
            static_cast<unsigned char>(static_cast<int>(pp->ham_type()) * 4 + static_cast<int>(pp->sex())));
        Put(payload, static_cast<std::uint64_t>(seconds), 4);
        // Keeps the low 16 bits, so 65,636 hours are stored as 100; ExpiryOf restores the lost
        // multiple from the reader's clock.
        Put(payload, static_cast<std::uint64_t>(hours) & 0xFFFF, 2);
        const std::string skin = pp->ham_skin().empty() ? std::string("none") : pp->ham_skin();
        const std::string text = skin + "," + pp->name();
        payload.insert(payload.end(), text.begin(), text.end());
        const std::string alphabet = PREFIX_ALPHABET;
        std::string prefix;
        // Two characters drawn for each code, so the same hamster can give different texts.
        // Without an engine the draw is the loop index, which gives the fixed prefix "ab".
        for (int i = 0; i < 2; ++i) {
            const int r = engine::Engine::HasCurrent() ? engine::Engine::Current().random().Range(0, 2147483647) : i;
            prefix += alphabet[static_cast<size_t>(r) % alphabet.size()];
        }
        // The prefix stands unencrypted in front because the reader needs it to rebuild the pass
        // phrase.
        return prefix + EncriptUtil::EncryptByteArray(payload, prefix + Suffix());
    } catch (const std::exception& e) {
        Debug::LogError(std::string(ERR_WRITE) + e.what());
        return std::nullopt;
    }
}

std::string UICafeControl::encode_qrtext_for_display_work(const std::string& code) {
    std::string out = CODE_START() + "\n";
    // A code of 70 characters gives lines of 30, 30 and 10; substr shortens the last one by
    // itself.
    for (size_t at = 0; at < code.size(); at += kLineWidth) out += code.substr(at, kLineWidth) + "\n";
    return out + CODE_END();
}

std::optional<std::string> UICafeControl::decode_qrtext_for_inputfield(const std::string& text) {
    if (text.size() > MAX_CODE_TEXT) return std::nullopt;
    // Text before the start marker and after the end marker is ignored, so a whole shared message
    // can be pasted. The end marker is searched before line breaks and spaces are removed, so it
    // must be unbroken in the text. Markers with nothing between them give an empty code, which
    // ReadCode then refuses as too short.
    auto between = [&text](const std::string& start, const std::string& end) -> std::optional<std::string> {
        const size_t s = text.find(start);
        if (s == std::string::npos) return std::nullopt;
        const std::string rest(Utf16::TrimUtf8(std::string_view(text).substr(s + start.size())));
        const size_t e = rest.find(end);
        if (e == std::string::npos) return std::nullopt;
        std::string code;
        for (char c : rest.substr(0, e))
            if (c != '\n' && c != '\r' && c != ' ') code += c;
        return code;
    };
    if (auto code = between(CODE_START(), CODE_END())) return code;
    return between(CODE_START_OBS(), CODE_END_OBS());
}

bool UICafeControl::ReadCode(const std::string& code) {
    // Two prefix characters and at least one of cipher text; this also makes the substr calls
    // below valid.
    if (code.size() < 3) throw std::runtime_error("The code is too short.");
    if (code.size() > MAX_CODE_TEXT) throw std::runtime_error("The code is too long.");
    m_decbytes = EncriptUtil::DecryptByteArray(code.substr(2), code.substr(0, 2) + Suffix());
    // The whole payload is validated before its version is looked at: a wrong pass phrase that
    // happens to leave a good padding gives data that does not read, not a version error.
    if (m_decbytes.size() < kHeader) throw std::runtime_error("The payload is shorter than its header.");
    const int typeSex = m_decbytes[1];
    const int type = typeSex >> 2, sex = typeSex & 3;
    // Values the tables cannot index would be stored and looked up later: refused.
    if (type > static_cast<int>(HAMSTERTYPE::DJAN_CHARA)) throw std::runtime_error("The breed is out of range.");
    if (sex > static_cast<int>(Sex::FEMALE)) throw std::runtime_error("The sex is out of range.");
    const std::string text(m_decbytes.begin() + static_cast<long>(kHeader), m_decbytes.end());
    const size_t comma = text.find(',');
    if (comma == std::string::npos) throw std::runtime_error("The text part has no comma.");
    const std::string skin = text.substr(0, comma);
    // The name runs to a second comma or to the end. Without a second comma the length becomes a
    // huge unsigned number, which substr cuts to what is left: "none,Momo" gives "Momo".
    const std::string name = text.substr(comma + 1, text.find(',', comma + 1) - comma - 1);
    if (!IsPlainSkin(skin)) throw std::runtime_error("The skin is no plain name.");
    if (!IsPlainName(name)) throw std::runtime_error("The name is not one a hamster may carry.");
    // The top bit of the version byte is ignored, so 0x84 counts as version 4. This case returns
    // instead of throwing, which keeps its own message apart from the general read error.
    if ((m_decbytes[0] & 0x7F) != VERSION) {
        m_spouse_err = TP::Get(TID::qr_vererror);
        return false;
    }
    const DateTime date = G::QRScan_date_ref().AddSeconds(static_cast<double>(Get(m_decbytes, 2, 4)));
    m_spouse_expired = ExpiryOf(Get(m_decbytes, 6, 2));
    m_spouse_timeout = false;
    m_spouse_animaltype_error = false;
    const HAMSTERTYPE spouseType = static_cast<HAMSTERTYPE>(type);
    const PP* pp = G::pp();
    // Without a player record there is nothing to compare with, and the code is refused with the
    // same message.
    if (!pp || HamsterTypeUtil::GetAnimalType(spouseType, skin) != pp->animal_type()) {
        m_spouse_animaltype_error = true;
        m_spouse_err = MSG_OTHER_ANIMAL;
        return false;
    }
    Debug::Log(std::string("今のタイムアウト(ローカル)＝") + m_spouse_expired.ToLocalTime().ToString());
    // The moment of expiry itself still counts as usable.
    bool usable = GameTime::now() <= m_spouse_expired;
    if (!usable && s_ignore_qrcode_timeout) {
        LogLine(LOG_IGNORE_TIMEOUT);
        usable = true;
    }
    if (!usable) {
        m_spouse_timeout = true;
        m_spouse_err =
            TP::Get(TID::qr_timeout) + "\n(" + DateTimeUtil::ToLocalString(m_spouse_expired.ToLocalTime()) + ")";
        return false;
    }
    // Only a code that passes reaches the partner record.
    G::spouse_type = spouseType;
    G::spouse_sex = static_cast<Sex>(sex);
    G::spouse_date = date;
    G::spouse_skin = skin;
    G::spouse_name = name;
    return true;
}

bool UICafeControl::check_qrcode() {
    // Cleared first so that a message from an earlier check cannot survive; the catch below fills
    // in the general message only where none is set.
    m_spouse_err.reset();
    try {
        // A missing text becomes an empty code and takes the too-short road.
        return ReadCode(m_qrtext.value_or(std::string()));
    } catch (const std::exception& e) {
        LogLine(std::string(ERR_READ) + " " + e.what());
        if (!m_spouse_err) m_spouse_err = TP::Get(TID::qr_errdata);
        return false;
    }
}

bool UICafeControl::add_friendlist() {
    if (!G::friend_list) G::friend_list.emplace();
    std::vector<FriendList::Item>& list = *G::friend_list;
    const std::string name = G::spouse_name.value_or(std::string());
    const std::string skin = G::spouse_skin.value_or(std::string());
    for (const FriendList::Item& f : list) {
        // All five fields must agree; partners that share a name but differ in date are separate
        // entries.
        if (f.name == name && f.date == G::spouse_date && f.sex == G::spouse_sex && f.type == G::spouse_type &&
            f.skin == skin) {
            m_spouse_err = TP::Get(TID::fl_already);
            return false;
        }
    }
    if (const PP* pp = G::pp()) {
        // The skin decides only for a player without a breed; with a breed set, the breed
        // comparison is enough.
        const bool sameSkin = pp->ham_type() != HAMSTERTYPE::NONE || skin == pp->ham_skin();
        if (name == pp->name() && G::spouse_sex == pp->sex() && G::spouse_type == pp->ham_type() && sameSkin &&
            G::spouse_date == pp->date()) {
            m_spouse_err = TP::Get(TID::fl_itsme);
            return false;
        }
    }
    for (const SP::Item& slot : G::sp().m_itemlist) {
        // Saved slots are compared by sex, date and breed or skin, without the name, so a renamed
        // child is still recognised.
        if (!slot.inuse || slot.sex != G::spouse_sex || slot.date != G::spouse_date) continue;
        const bool skinMatch =
            G::spouse_type == HAMSTERTYPE::NONE && slot.hamtype == HAMSTERTYPE::NONE && slot.skin == skin;
        const bool breedMatch = G::spouse_type != HAMSTERTYPE::NONE && slot.hamtype == G::spouse_type;
        if (skinMatch || breedMatch) {
            m_spouse_err = TP::Get("fl_itsamechildren");
            return false;
        }
    }
    if (static_cast<int>(list.size()) >= G::friend_list_max) {
        // A full list gives up its first unlocked entry. New entries go to the end, so the search
        // starts with those added earlier. This comes after the duplicate checks, so a partner
        // refused by them costs no entry; if every entry is locked, the list stays unchanged.
        auto open = std::find_if(list.begin(), list.end(), [](const FriendList::Item& f) { return !f.locked; });
        if (open == list.end()) {
            m_spouse_err = TP::Get(TID::fl_notinsert);
            return false;
        }
        list.erase(open);
    }
    FriendList::Item item;
    item.name = name;
    item.sex = G::spouse_sex;
    item.type = G::spouse_type;
    item.skin = skin;
    item.date = G::spouse_date;
    item.registdate = GameTime::now();
    item.locked = false;
    list.push_back(item);
    FriendList::Save();
    return true;
}

bool UICafeControl::check_health() {
    m_errmsg.clear();
    const PP* pp = G::pp();
    // Level 10 is still refused and 11 passes. A missing record gets the same message.
    if (!pp || pp->closenessLevel() <= 10) {
        m_errmsg = TP::Get(TID::qr_notlevel);
        return false;
    }
    // A second reading, taken from LogicUtil, has its own bound: -10 passes and -11 is refused.
    if (LogicUtil::GetClosenessLevel() < -10) {
        m_errmsg = TP::Get(TID::qr_nothealth);
        return false;
    }
    return true;
}
