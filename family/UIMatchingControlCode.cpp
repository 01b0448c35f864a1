// The matching screen's exchange code (breed x 16 + sex in byte 1), its registration of a
// partner, the pairing check of a direct matching and the birth record.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "data/FriendList.h"
#include "data/HAMSTERTYPE_DATA.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "stage/RemoteSkinSaveControl.h"
#include "util/DateTimeUtil.h"
#include "util/EncriptUtil.h"
#include "util/Utf16.h"

namespace {

// Packs the current hamster into an encrypted text and reads such a text back into the partner
// record in G. The payload is an eight-byte header (version, breed and sex, four bytes of seconds,
// two of hours) followed by "skin,name". Registration and the pairing check work from that shared
// record, so a code must have been read first. The pairing check runs over several frames and
// answers through a callback; the other steps finish within their call, and the checks leave a
// message in a member when they refuse.
constexpr size_t kHeader = 8;
// The expiry has two bytes, so its hour count wraps after 65536 hours, about seven and a half
// years.
constexpr long long kHourRange = 1LL << 16;

// Whole units of `unit` ticks from `from` to `to`, rounded up.
long long UnitsUp(const DateTime& from, const DateTime& to, long long unit) {
    const long long d = to.Ticks() - from.Ticks();
    // Division truncates toward zero, so only a positive remainder needs the extra unit: 90
    // minutes in hours gives 2, minus 90 minutes gives -1.
    return d / unit + (d % unit > 0 ? 1 : 0);
}

// The little-endian unsigned number of `width` bytes at `at`.
std::uint64_t ReadLE(const std::vector<unsigned char>& bytes, size_t at, size_t width) {
    std::uint64_t v = 0;
    // Runs from the highest byte down, so the bytes 34 12 (hex) give 0x1234. at() throws when the
    // range passes the end.
    for (size_t i = width; i-- > 0;) v = v << 8 | bytes.at(at + i);
    return v;
}

// Bytes of v beyond width are dropped without notice, so callers clamp or reduce the value first.
void AppendLE(std::vector<unsigned char>& bytes, std::uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i, v >>= 8) bytes.push_back(static_cast<unsigned char>(v & 0xFFu));
}

// The stored hours read as the latest expiry (of h plus whole wraps of the 16-bit field) that
// lies no further ahead of the reader's clock than the cafe's reader allows.
DateTime ExpiryFromHours(std::uint64_t h) {
    const DateTime ref = G::QRScan_ref_time();
    const DateTime latest = GameTime::now().AddHours(UICafeControl::EXPIRY_LOOKAHEAD_HOURS);
    // Example: with the latest allowed expiry 70000 hours after ref and h = 100, room is 69900,
    // which holds one wrap, so the expiry is ref + 65636 hours. Without room, h is used as it
    // stands.
    const long long room = (latest.Ticks() - ref.Ticks()) / TimeSpan::TicksPerHour - static_cast<long long>(h);
    const long long wraps = room > 0 ? room / kHourRange : 0;
    return ref.AddHours(static_cast<double>(static_cast<long long>(h) + wraps * kHourRange));
}

// A partner's name as a hamster may carry it: at most the name cap, no control characters.
bool NameFits(const std::string& name) {
    // The length counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // uses two of the cap. An empty name passes.
    const std::u16string u = Utf16::FromUtf8(name);
    return u.size() <= static_cast<size_t>(PP::kNameMaxLength) && std::none_of(u.begin(), u.end(), [](char16_t c) {
               return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD;
           });
}

// A skin names a texture and never a path.
bool SkinFits(const std::string& skin) {
    // The parameter is unsigned char because isalnum is undefined for negative values, which bytes
    // above 127 can be as plain char. Dots and slashes are refused.
    return !skin.empty() && std::all_of(skin.begin(), skin.end(),
                                        [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; });
}

void InfoLine(const std::string& line) {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Info(line);
}

// One coat fetch: the fetcher's answer, read inside its callback.
struct CoatAnswer {
    bool done = false;
    std::shared_ptr<engine::Texture> tex;
    // Starts non-empty so that a fetch that never ran, or whose fetcher went away before
    // answering, counts as failed: the caller takes an empty err as success.
    std::string err = "no coat fetcher";
};

// The arguments are taken by value because the routine outlives the call that made it. The answer
// is shared with the callback, which may still fire after the routine has ended. The wait also
// ends when the fetcher disappears.
engine::Routine FetchCoat(RemoteSkinSaveControl::REQMODE mode, std::string skin, std::shared_ptr<CoatAnswer> out) {
    RemoteSkinSaveControl* fetch = RemoteSkinSaveControl::V;
    if (!fetch) co_return;
    fetch->m_reqmode = mode;
    fetch->m_skin = std::move(skin);
    fetch->m_reqcb = [out] {
        // Looks the fetcher up again instead of keeping the earlier pointer, which may be stale by
        // the time the answer comes.
        if (RemoteSkinSaveControl* f = RemoteSkinSaveControl::V) {
            out->tex = f->m_tex;
            out->err = f->m_err;
        }
        out->done = true;
    };
    while (!out->done && RemoteSkinSaveControl::V) co_await engine::NextFrame{};
}

}  // namespace

HAMSTERTYPE& UIMatchingControl::m_spouse_type() { return G::spouse_type; }
Sex& UIMatchingControl::m_spouse_sex() { return G::spouse_sex; }
DateTime& UIMatchingControl::m_spouse_date() { return G::spouse_date; }
std::optional<std::string>& UIMatchingControl::m_spouse_skin() { return G::spouse_skin; }
std::optional<std::string>& UIMatchingControl::m_spouse_name() { return G::spouse_name; }

// ==== Writing ====

std::optional<std::string> UIMatchingControl::qrstring() {
    m_qrcode_limit = GameTime::now().AddHours(G::QRScanLimitSpan);
    try {
        const PP* pp = G::pp();
        if (!pp) throw std::runtime_error("No hamster record.");
        const int breed = static_cast<int>(pp->ham_type());
        // Four bits hold the breed: a larger one would be stored cut and read as another breed.
        if (breed > SEX_MASK) throw std::runtime_error("The breed does not fit the code's four bits.");
        // Rounded up, so the stored expiry never falls before m_qrcode_limit; it may lie up to an
        // hour after it.
        const long long hours = UnitsUp(G::QRScan_ref_time(), m_qrcode_limit, TimeSpan::TicksPerHour);
        const long long seconds =
            std::clamp<long long>(UnitsUp(G::QRScan_date_ref(), pp->date(), TimeSpan::TicksPerSecond), 0,
                                  std::numeric_limits<std::uint32_t>::max());
        // Example: breed 3 with sex value 1 gives 3 << 4 | 1 = 49, and the reader gets 49 >> 4 = 3
        // and 49 & 15 = 1 back.
        std::vector<unsigned char> payload{
            VERSION, static_cast<unsigned char>(breed << BREED_SHIFT | static_cast<int>(pp->sex()))};
        AppendLE(payload, static_cast<std::uint64_t>(seconds), 4);
        // Whole wraps are dropped here and put back by ExpiryFromHours: 70000 hours are stored as
        // 4464.
        AppendLE(payload, static_cast<std::uint64_t>(hours) % kHourRange, 2);
        // An empty skin is written as "none" because the reader refuses an empty skin field.
        const std::string text = (pp->ham_skin().empty() ? std::string("none") : pp->ham_skin()) + "," + pp->name();
        payload.insert(payload.end(), text.begin(), text.end());
        const std::string alphabet = UICafeControl::PREFIX_ALPHABET;
        std::string prefix(2, alphabet[0]);
        for (size_t i = 0; i < prefix.size(); ++i) {
            // Without an engine the index stands in for the random number, so the prefix is then
            // the first two characters of the alphabet.
            const int r = engine::Engine::HasCurrent() ? engine::Engine::Current().random().Range(0, 2147483647)
                                                       : static_cast<int>(i);
            prefix[i] = alphabet[static_cast<size_t>(r) % alphabet.size()];
        }
        // The prefix travels unencrypted in front because it is also the start of the key;
        // ReadCode must build the key from the same two parts.
        return prefix + EncriptUtil::EncryptByteArray(payload, prefix + UICafeControl::Suffix());
    } catch (const std::exception& e) {
        Debug::LogError(std::string(ERR_WRITE) + e.what());
        return std::nullopt;
    }
}

// ==== Reading ====

bool UIMatchingControl::ReadCode(const std::string& code) {
    // Two characters are the prefix, so at least one more is needed. The upper bound is tested
    // before any decrypting is done.
    if (code.size() < 3 || code.size() > UICafeControl::MAX_CODE_TEXT)
        throw std::runtime_error("No code of a fit length.");
    m_decbytes = EncriptUtil::DecryptByteArray(code.substr(2), code.substr(0, 2) + UICafeControl::Suffix());
    if (m_decbytes.size() < kHeader) throw std::runtime_error("The payload is shorter than its header.");
    // The top bit of the version byte is ignored, so 0x84 reads as version 4 as well. A wrong
    // version returns instead of throwing, to keep its own message rather than the general one.
    if ((m_decbytes[0] & 0x7F) != VERSION) {
        m_spouse_err = TP::Get(TID::qr_vererror);
        return false;
    }
    const HAMSTERTYPE type = static_cast<HAMSTERTYPE>(m_decbytes[1] >> BREED_SHIFT);
    const int sex = m_decbytes[1] & SEX_MASK;
    if (sex > static_cast<int>(Sex::FEMALE)) throw std::runtime_error("The sex is out of range.");
    const DateTime date = G::QRScan_date_ref().AddSeconds(static_cast<double>(ReadLE(m_decbytes, 2, 4)));
    // Stored before the expiry test because the timeout message below and the registration window
    // both show it.
    m_spouse_expired = ExpiryFromHours(ReadLE(m_decbytes, 6, 2));
    Debug::Log(std::string("今のタイムアウト(ローカル)＝") + m_spouse_expired.ToLocalTime().ToString());
    // The expiry is checked before skin and name are read; there is no animal-type check.
    if (GameTime::now() > m_spouse_expired) {
        // With the cafe's switch on, an expired code is only logged and reading goes on as for a
        // valid one.
        if (!UICafeControl::s_ignore_qrcode_timeout) {
            m_spouse_timeout = true;
            m_spouse_err =
                TP::Get(TID::qr_timeout) + "\n(" + DateTimeUtil::ToLocalString(m_spouse_expired.ToLocalTime()) + ")";
            return false;
        }
        InfoLine(UICafeControl::LOG_IGNORE_TIMEOUT);
    }
    m_spouse_timeout = false;
    const std::string text(m_decbytes.begin() + static_cast<long>(kHeader), m_decbytes.end());
    const size_t comma = text.find(',');
    if (comma == std::string::npos) throw std::runtime_error("The text part has no comma.");
    const std::string skin = text.substr(0, comma);
    // In "none,Momo,x" the commas are at 4 and 9, so the name is 9 - 4 - 1 = 4 characters, "Momo".
    // Without a second comma the count becomes huge and substr stops at the end of the text.
    const std::string name = text.substr(comma + 1, text.find(',', comma + 1) - comma - 1);
    if (!SkinFits(skin) || !NameFits(name)) throw std::runtime_error("The skin or the name does not fit.");
    // Only a code that passes reaches the partner record.
    G::spouse_type = type;
    G::spouse_sex = static_cast<Sex>(sex);
    G::spouse_date = date;
    G::spouse_skin = skin;
    G::spouse_name = name;
    return true;
}

bool UIMatchingControl::check_qrcode() {
    // Clears the message of an earlier attempt; otherwise the catch below would keep it in place
    // of the general one.
    m_spouse_err.reset();
    try {
        // A missing text is read as an empty one and so fails the length test.
        return ReadCode(m_qrtext.value_or(std::string()));
    } catch (const std::exception& e) {
        InfoLine(std::string(ERR_READ) + " " + e.what());
        if (!m_spouse_err) m_spouse_err = TP::Get(TID::qr_errdata);
        return false;
    }
}

// ==== Registering ====

bool UIMatchingControl::add_friendlist() {
    if (!G::friend_list) G::friend_list.emplace();
    std::vector<FriendList::Item>& list = *G::friend_list;
    FriendList::Item item;
    item.name = G::spouse_name.value_or(std::string());
    item.sex = G::spouse_sex;
    item.type = G::spouse_type;
    item.skin = G::spouse_skin.value_or(std::string());
    item.date = G::spouse_date;
    // The registration date and the lock are left out, so the same partner is recognised however
    // its entry was stored.
    const auto known = [&item](const FriendList::Item& f) {
        return f.name == item.name && f.date == item.date && f.sex == item.sex && f.type == item.type &&
               f.skin == item.skin;
    };
    if (std::any_of(list.begin(), list.end(), known)) {
        m_spouse_err = MSG_ALREADY;
        return false;
    }
    if (const PP* pp = G::pp()) {
        // The skin counts only when the player's own breed is NONE; for other breeds the remaining
        // fields decide.
        const bool skinToo = pp->ham_type() != HAMSTERTYPE::NONE || item.skin == pp->ham_skin();
        if (item.name == pp->name() && item.sex == pp->sex() && item.type == pp->ham_type() && skinToo &&
            item.date == pp->date()) {
            m_spouse_err = MSG_ITSME;
            return false;
        }
    }
    if (static_cast<int>(list.size()) >= G::friend_list_max) {
        // The search starts at the front while new entries go to the back, so among entries added
        // here the earliest unlocked one gives way. If all are locked, the list stays untouched.
        const auto open = std::find_if(list.begin(), list.end(), [](const FriendList::Item& f) { return !f.locked; });
        if (open == list.end()) {
            m_spouse_err = MSG_NOTINSERT;
            return false;
        }
        list.erase(open);
    }
    item.registdate = GameTime::now();
    item.locked = false;
    list.push_back(item);
    // Must follow push_back, or the new entry and any removal would not be in what is saved.
    FriendList::Save();
    return true;
}

bool UIMatchingControl::check_health() {
    m_health_err.clear();
    const PP* pp = G::pp();
    // A level of exactly 10 is still refused, and a missing record is treated as too low.
    if (!pp || pp->closenessLevel() <= 10) {
        m_health_err = TP::Get(TID::qr_notlevel);
        return false;
    }
    // A second, separate value with its own message: -10 passes, anything below it fails.
    if (LogicUtil::GetClosenessLevel() < -10) {
        m_health_err = TP::Get(TID::qr_nothealth);
        return false;
    }
    return true;
}

// ==== The pairing check ====

void UIMatchingControl::check_matching(std::function<void(std::optional<bool>)> answer) {
    m_matching_err.clear();
    const PP* pp = G::pp();
    // This refusal calls answer before check_matching returns, so the caller must have its state
    // ready before the call.
    if (!pp || G::spouse_sex == pp->sex()) {
        m_matching_err = TP::Get(TID::qr_matcherr);
        if (answer) answer(false);
        return;
    }
    engine::Component* host = G::mono.get();
    if (!host) host = m_uiCEM();
    if (host) host->StartRoutine(MatchingRoutine(engine::Ref<UIMatchingControl>(this), std::move(answer)));
}

// Gets the partner's coat, then the baby's, and answers true only when both arrived. The window
// may vanish between frames, so self is looked up again after each wait.
engine::Routine UIMatchingControl::MatchingRoutine(engine::Ref<UIMatchingControl> self,
                                                   std::function<void(std::optional<bool>)> answer) {
    auto refuse = [&self, &answer](const std::string& err) {
        Debug::Log(err);
        if (UIMatchingControl* m = self.get()) m->m_matching_err = TP::Get(TID::qr_matcherr3);
        if (answer) answer(false);
    };
    // For a breed other than NONE the skin name comes from the breed table and replaces the one
    // from the code in the shared record.
    if (G::spouse_type != HAMSTERTYPE::NONE)
        G::spouse_skin = "hd_" + HAMSTERTYPE_DATA::FILENAMES.at(static_cast<size_t>(G::spouse_type));
    auto partner = std::make_shared<CoatAnswer>();
    co_await FetchCoat(RemoteSkinSaveControl::REQMODE::get_once, G::spouse_skin.value_or(std::string()), partner);
    if (!partner->err.empty()) co_return refuse(partner->err);
    if (UIMatchingControl* m = self.get()) m->m_spouse_tex = partner->tex;
    PP* pp = G::pp();
    if (!pp) co_return refuse("No hamster record.");
    // Must be read before define_koham_skin chooses the new coat, so that a failed fetch can
    // restore it.
    const std::string earlier = pp->cur_koham_skin();
    LogicCalcControl::define_koham_skin();
    auto baby = std::make_shared<CoatAnswer>();
    co_await FetchCoat(RemoteSkinSaveControl::REQMODE::get_koham_skin, pp->cur_koham_skin(), baby);
    if (!baby->err.empty()) {
        // No birth follows: a present baby keeps its coat's name.
        if (PP* now = G::pp()) now->set_cur_koham_skin(earlier);
        co_return refuse(baby->err);
    }
    if (answer) answer(true);
}

// ==== The birth record ====

void UIMatchingControl::birth_record() {
    // The baby's coat is not set here: the pairing check has already left its name in PP, so that
    // check must have passed first. Each call adds one to the birth count, so call it once per
    // birth.
    PP* pp = G::pp();
    if (!pp) return;
    pp->set_cur_koham_date(GameTime::now());
    pp->set_cur_koham_childdate(DateTime::MinValue());
    pp->set_cur_koham_form(KohamForm::baby);
    pp->set_cur_koham_name("unknown");
    pp->set_cur_koham_adultceremony_postphone(false);
    pp->set_cur_koham_spous(G::Make_spouse_record_info());
    pp->set_num_of_birth(pp->num_of_birth() + 1);
    PlayerPrefsUtil::Save();
}
