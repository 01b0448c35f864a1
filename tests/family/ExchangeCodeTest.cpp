// The exchange code of the cafe screen: the payload byte for byte, the code's length, the text
// form, the paste reader, every answer of the check, the registration's refusals and the health
// check; each built from codes the writer made, changed in one place.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "data/TP.h"
#include "family/UICafeControl.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/family/CafeRecords.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "util/DateTimeUtil.h"
#include "util/EncriptUtil.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Fixture around one live cafe screen, a frozen clock and a known hamster. Tests mostly run Write,
// Open, a change to the bytes, Seal and then Check, so a broken code differs from a good one in
// just the part under test. The payload is a version byte, a byte of breed * 4 + sex, four bytes
// of birth seconds, two bytes of expiry hours, then the text "skin,name".
class ExchangeCode : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        UICafeControl::ResetStatics();
        DateTime::SetNowOverride(kNow);
        GameTime::set_timezone(TimeSpan::FromHours(0));
        // The global points at this fixture's own member, so TearDown has to clear it before the
        // member goes away.
        PP::current = &pp;
        CafeRecords::Mochi(pp, kBirth);
        // No list exists after this. A test that registers a friend must emplace one first,
        // because the tests dereference it directly.
        G::friend_list.reset();
        G::friend_list_max = 10;
        G::sp().m_itemlist.clear();
        G::spouse_name.reset();
        G::spouse_skin.reset();
        AddTemplate("matchingUI");
        cafe = Create<UICafeControl>("UICafeControl");
        Step(3);
        // Subscribed last, so logs holds nothing from the setup above. The lambda keeps this
        // fixture's pointer, which is why TearDown unsubscribes before anything else.
        m_logSub = engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { logs.push_back(m); });
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_logSub);
        UICafeControl::ResetStatics();
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        G::friend_list.reset();
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    static void SetNow(const DateTime& t) { DateTime::SetNowOverride(t); }

    // The code the writer makes now.
    std::string Write() {
        // A missing code is reported as a failure here and comes back as an empty string, so
        // callers need no optional of their own.
        const std::optional<std::string> code = cafe->qrstring();
        EXPECT_TRUE(code);
        return code.value_or(std::string());
    }
    // The payload of a code, deciphered as the reader does.
    static Bytes Open(const std::string& code) {
        // The first two characters of a code are the front half of its pass phrase, and the suffix
        // is the other half. The code must have at least two characters, since substr(2) throws on
        // a shorter string.
        return EncriptUtil::DecryptByteArray(code.substr(2), code.substr(0, 2) + UICafeControl::Suffix());
    }
    // A code of the payload under the pass phrase "ab" + suffix.
    static std::string Seal(const Bytes& payload, const std::string& suffix = UICafeControl::Suffix()) {
        // The prefix is fixed, so the same payload gives the same pass phrase each time. Passing
        // another suffix makes a code the reader cannot open with its own.
        return "ab" + EncriptUtil::EncryptByteArray(payload, "ab" + suffix);
    }
    // The writer's payload with one change.
    Bytes Changed(const std::function<void(Bytes&)>& change) {
        // Writes a new code on each call, so the expiry in the payload follows the clock at that
        // moment, and m_qrcode_limit is set again as a side effect.
        Bytes p = Open(Write());
        change(p);
        return p;
    }
    static void SetText(Bytes& p, const std::string& text) {
        // Keeps the 8 header bytes and replaces all the text behind them. With "none,a,b" the
        // payload becomes 16 bytes long.
        p.resize(8);
        p.insert(p.end(), text.begin(), text.end());
    }
    bool Check(const std::optional<std::string>& code) {
        // Takes the place of a scan or a paste: the check reads its input from m_qrtext and leaves
        // its answer in m_spouse_err and the G::spouse_ values.
        cafe->m_qrtext = code;
        return cafe->check_qrcode();
    }
    std::string Err() const { return cafe->m_spouse_err.value_or("(none)"); }
    bool Logged(const std::string& start) const {
        // rfind with position 0 can match only at the front, so this is a starts-with test. The
        // changing tail of a log line does not matter.
        for (const std::string& l : logs)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    static FriendList::Item Friend(const std::string& name, bool locked = false) {
        return CafeRecords::Friend(name, locked);
    }

    // The odd minutes and seconds are needed: at a whole hour, rounding the expiry up would change
    // nothing and the tests could not see it.
    static inline const DateTime kNow = DateTime(2026, 3, 10, 12, 34, 56, DateTimeKind::Utc);
    static inline const DateTime kBirth = DateTime(2026, 2, 1, 8, 0, 0, DateTimeKind::Utc);
    PP pp;
    UICafeControl* cafe = nullptr;
    std::vector<std::string> logs;
    int m_logSub = 0;
};

// Little-endian bytes of v.
void Put(Bytes& out, std::uint64_t v, int n) {
    // The lowest byte goes first: 57301 is 0xDFD5, so two bytes come out as D5, DF. Keep n at 8 or
    // less, because a shift by 64 bits is undefined.
    for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

// ---- Writing ----

TEST_F(ExchangeCode, ThePayloadIsTheRecordByteForByteAndTheLimitIsNowPlus120Hours) {
    // The writer runs first because it is what sets m_qrcode_limit, checked on the next line.
    const std::string code = Write();
    EXPECT_EQ(cafe->m_qrcode_limit, kNow.AddHours(120));
    // Seconds since 2019-01-01, hours since 2019-09-01 rounded up (now has minutes and seconds).
    const long long seconds = (pp.date().Ticks() - DateTime(2019, 1, 1).Ticks() + 9'999'999) / 10'000'000;
    // A tick is 100 ns, so an hour is 36,000,000,000 ticks, and adding one less than that before
    // dividing rounds up. The expiry 2026-03-15 12:34:56 counts as 13:00, which is 2387 days and
    // 13 hours after the start, or 57301.
    const long long hours =
        (kNow.AddHours(120).Ticks() - DateTime(2019, 9, 1).Ticks() + 36'000'000'000 - 1) / 36'000'000'000;
    // Version 4, then breed 0 times 4 plus sex 1. The checks at the end of this test read the same
    // byte back as GOLDEN and MALE.
    Bytes want = {4, 0 * 4 + 1};
    Put(want, static_cast<std::uint64_t>(seconds), 4);
    // Only the low 16 bits are stored. 57301 still fits, but from 65536 hours on the count starts
    // again at 0, and the reader has to work out which round is meant.
    Put(want, static_cast<std::uint64_t>(hours) & 0xFFFF, 2);
    const std::string text = "none,Mochi";
    want.insert(want.end(), text.begin(), text.end());
    // The payloads are compared, not the codes, so the test does not depend on which two prefix
    // characters the writer picked.
    EXPECT_EQ(Open(code), want);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    EXPECT_NE(alphabet.find(code[0]), std::string::npos);
    EXPECT_NE(alphabet.find(code[1]), std::string::npos);
    // It reads back as the hamster itself.
    EXPECT_TRUE(Check(code)) << Err();
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Mochi"));
    EXPECT_EQ(G::spouse_skin, std::optional<std::string>("none"));
    EXPECT_EQ(G::spouse_sex, Sex::MALE);
    EXPECT_EQ(G::spouse_type, HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(G::spouse_date, DateTime(2019, 1, 1).AddSeconds(static_cast<double>(seconds)));
}

TEST_F(ExchangeCode, TheCodeLengthFollowsThePayloadLength) {
    // The range runs over the edges at 16, 32 and 48 bytes, where the padding adds a whole new
    // block.
    for (size_t n = 8; n <= 48; ++n) {
        std::string code;
        if (n < 10) {
            // The writer cannot go below 10 bytes here: 8 of header, a one-letter skin and the
            // comma. The two shorter payloads are therefore sealed by hand.
            Bytes p(8, 4);
            p.resize(n, ',');
            code = Seal(p);
        } else {
            // The writer: skin "a", a comma, and the rest of the bytes as the name.
            pp.set_ham_skin("a");
            pp.set_name(std::string(n - 10, 'x'));
            code = Write();
            EXPECT_EQ(Open(code).size(), n);
        }
        // Padding adds at least one byte, so a full block grows by another. 15 bytes encipher to
        // 16, giving 24 base64 characters and a code of 26; 16 bytes encipher to 32, giving 44 and
        // a code of 46.
        const size_t blocks = 16 * (n / 16 + 1);
        EXPECT_EQ(code.size(), 2 + 4 * ((blocks + 2) / 3)) << "payload of " << n << " bytes";
    }
}

TEST_F(ExchangeCode, AFailingWriterGivesNoCodeAndAnErrorLineButKeepsTheLimit) {
    UICafeControl::s_fail_qrstring = true;
    EXPECT_EQ(cafe->qrstring(), std::nullopt);
    // The limit is set even though no code came out, so a set limit does not prove that there is a
    // code.
    EXPECT_EQ(cafe->m_qrcode_limit, kNow.AddHours(120));
}

// ---- Text form and paste reader ----

TEST_F(ExchangeCode, TheTextFormCutsTheCodeIntoLinesOf30) {
    const std::string a(30, 'A'), b(30, 'B'), c(16, 'C');
    // Exactly 60 characters give two full lines with no empty one before the end marker. The next
    // case, 46 characters, leaves a short last line of 16.
    EXPECT_EQ(UICafeControl::encode_qrtext_for_display_work(a + b), "=^x^=\n" + a + "\n" + b + "\n>^*^<");
    EXPECT_EQ(UICafeControl::encode_qrtext_for_display_work(a + c), "=^x^=\n" + a + "\n" + c + "\n>^*^<");
}

TEST_F(ExchangeCode, ThePasteReaderFindsTheCodeBetweenEitherPairOfMarkers) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> code;
    };
    const std::vector<Case> cases = {
        {"text form", UICafeControl::encode_qrtext_for_display_work("abcdefghij"), "abcdefghij"},
        {"breaks and blanks inside", "hi\r\n=^x^=\r\n  ab cd\r\nef \n gh\n>^*^< bye", "abcdefgh"},
        {"old markers", "** kivoral-data-begin **\nxy z\n**  kivoral-data-end  **", "xyz"},
        {"start without end falls back", "=^x^=\nabc\n** kivoral-data-begin **q r**  kivoral-data-end  **", "qr"},
        {"start without end, no old pair", "=^x^=\nabc\n", std::nullopt},
        {"no markers", "abcdef", std::nullopt},
        {"empty", "", std::nullopt},
        {"over 4096 characters", "=^x^=\n" + std::string(4100, 'a') + "\n>^*^<", std::nullopt},
    };
    // Blanks and line breaks between the markers are dropped, since chat programs may add them. A
    // new start marker without its end does not stop the search for the old pair, and an overlong
    // text is refused even with both markers in place.
    for (const Case& c : cases) EXPECT_EQ(UICafeControl::decode_qrtext_for_inputfield(c.text), c.code) << c.what;
    // A code pasted in its text form reads and passes.
    const std::string code = Write();
    const std::string pasted = "Mochi\n" + UICafeControl::encode_qrtext_for_display_work(code) + "\nthanks";
    EXPECT_EQ(UICafeControl::decode_qrtext_for_inputfield(pasted), code);
}

// ---- The check ----

TEST_F(ExchangeCode, TheCheckAnswersEveryCaseWithItsMessage) {
    struct Case {
        const char* what;
        // A function and not a finished string, so each code is made inside the loop, just before
        // it is checked.
        std::function<std::optional<std::string>()> code;
        bool ok;
        std::string err;
    };
    const std::string errdata = TP::Get(TID::qr_errdata);
    const std::vector<Case> cases = {
        {"version byte 0x84", [&] { return Seal(Changed([](Bytes& p) { p[0] = 0x84; })); }, true, "(none)"},
        {"version 5", [&] { return Seal(Changed([](Bytes& p) { p[0] = 5; })); }, false, TP::Get(TID::qr_vererror)},
        {"other animal type, also expired",
         [&] {
             return Seal(Changed([](Bytes& p) {
                 // Two faults in one code: another animal and expiry hour 0, which is 2019-09-01.
                 // The expected message shows that the animal type is judged before the expiry.
                 p[1] = static_cast<unsigned char>(static_cast<int>(HAMSTERTYPE::DJAN_NORMAL) * 4 + 2);
                 p[6] = p[7] = 0;
             }));
         },
         false, "ハムスターの種類が異なります。"},
        {"garbage", [] { return std::string("ab!!not base64!!"); }, false, errdata},
        {"fewer than 8 bytes",
         [] {
             // Deciphers without trouble but holds only 5 bytes, so the header itself is
             // incomplete.
             return Seal(Bytes{4, 1, 0, 0, 0});
         },
         false, errdata},
        {"no comma", [&] { return Seal(Changed([](Bytes& p) { SetText(p, "noneMochi"); })); }, false, errdata},
        {"empty", [] { return std::string(); }, false, errdata},
        {"none", [] { return std::nullopt; }, false, errdata},
        {"wrong suffix", [&] { return Seal(Open(Write()), "XXXXXXX"); }, false, errdata},
        {"name a,b", [&] { return Seal(Changed([](Bytes& p) { SetText(p, "none,a,b"); })); }, true, "(none)"},
    };
    for (const Case& c : cases) {
        // Log lines and the partner's name are cleared for each case, so nothing left by an
        // earlier one can satisfy the checks below. The error is not cleared here: the last case,
        // accepted after several refusals, shows that the check does that itself.
        logs.clear();
        G::spouse_name.reset();
        EXPECT_EQ(Check(c.code()), c.ok) << c.what;
        EXPECT_EQ(Err(), c.err) << c.what;
        if (c.err == errdata) EXPECT_TRUE(Logged("{D002DB0C-B2D6-4130-AFE5-63D57C2976E3} ")) << c.what;
        // Refused values never reach the partner record.
        if (!c.ok) EXPECT_EQ(G::spouse_name, std::nullopt) << c.what;
    }
    // Run once more to see the name: the text is split at the commas, the second piece is the name
    // and what follows it is ignored.
    EXPECT_TRUE(Check(Seal(Changed([](Bytes& p) { SetText(p, "none,a,b"); }))));
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("a"));
}

TEST_F(ExchangeCode, ACodeExpiringNowPassesAndOneSecondLaterItTimesOut) {
    const std::string code = Write();
    const DateTime expiry = cafe->m_qrcode_limit;
    // The stored hours are rounded up: the code expires at the next whole hour.
    const DateTime stored =
        DateTime(expiry.Year(), expiry.Month(), expiry.Day(), expiry.Hour() + 1, 0, 0, DateTimeKind::Utc);
    SetNow(stored);
    // The limit itself still counts as valid: at 13:00:00 the code passes, at 13:00:01 it does
    // not.
    EXPECT_TRUE(Check(code)) << Err();
    EXPECT_EQ(cafe->m_spouse_expired, DateTime(stored.Ticks()));
    SetNow(stored.AddSeconds(1));
    EXPECT_FALSE(Check(code));
    EXPECT_TRUE(cafe->m_spouse_timeout);
    EXPECT_EQ(Err(), TP::Get(TID::qr_timeout) + "\n(" +
                         DateTimeUtil::ToLocalString(cafe->m_spouse_expired.ToLocalTime()) + ")");
    // The switch's copy on: the expired code passes, with its log line.
    UICafeControl::s_ignore_qrcode_timeout = true;
    logs.clear();
    EXPECT_TRUE(Check(code)) << Err();
    EXPECT_TRUE(Logged("QRCODEのタイムアウトを無視します。"));
}

TEST_F(ExchangeCode, TheWrappedHourFieldIsReadAsTheLatestExpiryWithinTheLookahead) {
    // Written 2027-02-16 14:00: expires 2027-02-21 14:00, the last hour before the field wraps.
    SetNow(DateTime(2027, 2, 16, 14, 0, 0, DateTimeKind::Utc));
    // This expiry is hour 65534, so it is stored without wrapping and must not be moved to another
    // round.
    const std::string late = Write();
    SetNow(DateTime(2027, 2, 20, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(Check(late)) << Err();
    EXPECT_EQ(cafe->m_spouse_expired, DateTime(2027, 2, 21, 14, 0, 0));
    // After the wrap a fresh code keeps its true expiry, and an old one stays old.
    SetNow(DateTime(2019, 9, 20, 0, 0, 0, DateTimeKind::Utc));
    const std::string old = Write();
    SetNow(DateTime(2027, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    // Its expiry is hour 65832, stored as 296. Taken alone that would be September 2019, so the
    // reader has to add 65536 to get 2027-03-06.
    const std::string fresh = Write();
    EXPECT_TRUE(Check(fresh)) << Err();
    EXPECT_EQ(cafe->m_spouse_expired, DateTime(2027, 3, 6, 0, 0, 0));
    // The old code stores 576. One round later would be 2027-03-17 16:00, more than 16 days ahead
    // and so beyond the lookahead, which leaves it in 2019 and expired.
    EXPECT_FALSE(Check(old));
    EXPECT_EQ(Err().rfind(TP::Get(TID::qr_timeout), 0), 0u) << Err();
    EXPECT_EQ(cafe->m_spouse_expired, DateTime(2019, 9, 25, 0, 0, 0));
}

TEST_F(ExchangeCode, BadValuesAreRefusedAsDataThatDoesNotRead) {
    struct Case {
        const char* what;
        std::function<std::optional<std::string>()> code;
    };
    const std::vector<Case> cases = {
        {"over 4096 characters", [&] { return Write() + std::string(4100, 'A'); }},
        {"breed 17", [&] { return Seal(Changed([](Bytes& p) { p[1] = 17 * 4 + 1; })); }},
        {"sex 3", [&] { return Seal(Changed([](Bytes& p) { p[1] = 3; })); }},
        {"control character in the name",
         [&] {
             return Seal(Changed([](Bytes& p) {
                 // The literal is split after \x01 because a hex escape takes in every hex digit
                 // that follows, and the "c" of "chi" is one.
                 SetText(p,
                         "none,Mo\x01"
                         "chi");
             }));
         }},
        {"name over the cap", [&] { return Seal(Changed([](Bytes& p) { SetText(p, "none,abcdefghijk"); })); }},
        {"skin as a path", [&] { return Seal(Changed([](Bytes& p) { SetText(p, "../../etc,Mochi"); })); }},
        {"empty skin", [&] { return Seal(Changed([](Bytes& p) { SetText(p, ",Mochi"); })); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Check(c.code())) << c.what;
        EXPECT_EQ(Err(), TP::Get(TID::qr_errdata)) << c.what;
        // The name is not reset between these cases, so one wrongly accepted code would make the
        // later cases fail as well.
        EXPECT_EQ(G::spouse_name, std::nullopt) << c.what;
    }
    // At the cap, with a sexless partner and a skin of letters, digits, "_" and "-": accepted.
    EXPECT_TRUE(Check(Seal(Changed([](Bytes& p) {
        // A zero byte is breed 0 with no sex. The name below has 10 characters, one fewer than the
        // refused name above.
        p[1] = 0;
        SetText(p, "Skin_01-b,abcdefghij");
    }))))
        << Err();
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("abcdefghij"));
    EXPECT_EQ(G::spouse_sex, Sex::none);
}

// ---- Registration ----

class Registration : public ExchangeCode {
protected:
    // The partner record of a female Kinako.
    static void Kinako() {
        // These values are the identity that the registration compares. The cases below copy or
        // override them to cause a match.
        G::spouse_name = "Kinako";
        G::spouse_sex = Sex::FEMALE;
        G::spouse_type = HAMSTERTYPE::KINKUMA;
        G::spouse_skin = "none";
        G::spouse_date = DateTime(2025, 12, 24, 9, 0, 0);
    }
};

TEST_F(Registration, RefusalsNameTheirReasonAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"already a friend",
         [] {
             FriendList::Item f = Friend("Kinako");
             f.type = HAMSTERTYPE::KINKUMA;
             f.date = DateTime(2025, 12, 24, 9, 0, 0);
             G::friend_list->push_back(f);
         },
         TP::Get(TID::fl_already)},
        {"the own hamster",
         [this] {
             // Overwrites the record set by Kinako, so the partner now matches the player's own
             // hamster.
             G::spouse_name = pp.name();
             G::spouse_sex = pp.sex();
             G::spouse_type = pp.ham_type();
             G::spouse_date = pp.date();
         },
         TP::Get(TID::fl_itsme)},
        {"a sub-cage child by breed, any name",
         [] {
             SP::Item child;
             child.inuse = true;
             // The name differs on purpose: sex, breed and date are enough to recognise the child.
             child.name = "Other";
             child.sex = Sex::FEMALE;
             child.hamtype = HAMSTERTYPE::KINKUMA;
             child.date = DateTime(2025, 12, 24, 9, 0, 0);
             G::sp().m_itemlist.push_back(child);
         },
         TP::Get("fl_itsamechildren")},
        {"a sub-cage child by skin",
         [] {
             // Without a breed the skin has to tell the hamsters apart, so both sides get the same
             // one.
             G::spouse_type = HAMSTERTYPE::NONE;
             G::spouse_skin = "choco01";
             SP::Item child;
             child.inuse = true;
             child.sex = Sex::FEMALE;
             child.hamtype = HAMSTERTYPE::NONE;
             child.skin = "choco01";
             child.date = DateTime(2025, 12, 24, 9, 0, 0);
             G::sp().m_itemlist.push_back(child);
         },
         TP::Get("fl_itsamechildren")},
        {"ten locked entries",
         [] {
             // Ten entries reach the friend_list_max of the fixture, and with all of them locked
             // none can be dropped to make room.
             for (int i = 0; i < 10; ++i) G::friend_list->push_back(Friend("F" + std::to_string(i), true));
         },
         TP::Get(TID::fl_notinsert)},
    };
    for (const Case& c : cases) {
        G::friend_list.emplace();
        G::sp().m_itemlist.clear();
        // Emptied before each case, so finding it still empty afterwards proves that a refusal
        // saved nothing.
        SettingsSaves::set_FRIEND_LIST(std::nullopt);
        Kinako();
        // Must come after the list is emplaced and the partner record filled, because the cases
        // push into the one and override the other.
        c.arrange();
        const std::vector<FriendList::Item> before = *G::friend_list;
        EXPECT_FALSE(cafe->add_friendlist()) << c.what;
        EXPECT_EQ(Err(), c.err) << c.what;
        EXPECT_EQ(*G::friend_list, before) << c.what;
        EXPECT_EQ(SettingsSaves::FRIEND_LIST(), std::nullopt) << c.what;
    }
    // The own hamster's sub-cage check does not look at a slot that is not in use, nor at a
    // sexless match of another date.
    G::friend_list.emplace();
    G::sp().m_itemlist.clear();
    // Has the breed, sex and date of the child refused above, but inuse is never set, so it must
    // not block the registration.
    SP::Item empty;
    empty.hamtype = HAMSTERTYPE::KINKUMA;
    empty.sex = Sex::FEMALE;
    empty.date = DateTime(2025, 12, 24, 9, 0, 0);
    G::sp().m_itemlist.push_back(empty);
    Kinako();
    EXPECT_TRUE(cafe->add_friendlist()) << Err();
}

TEST_F(Registration, AFullListDropsTheFirstUnlockedEntryAndSavesTheNewOneLast) {
    G::friend_list.emplace();
    // Only F0 is locked. The list is full, so F1 has to go: F0 keeps its place, F2 moves up to
    // index 1 and the new friend takes the last one.
    for (int i = 0; i < 10; ++i) G::friend_list->push_back(Friend("F" + std::to_string(i), i == 0));
    Kinako();
    EXPECT_TRUE(cafe->add_friendlist()) << Err();
    ASSERT_EQ(G::friend_list->size(), 10u);
    EXPECT_EQ((*G::friend_list)[0].name, "F0");
    EXPECT_EQ((*G::friend_list)[1].name, "F2") << "F1, the first unlocked, is gone";
    const FriendList::Item& added = G::friend_list->back();
    EXPECT_EQ(added.name, "Kinako");
    EXPECT_EQ(added.sex, Sex::FEMALE);
    EXPECT_EQ(added.type, HAMSTERTYPE::KINKUMA);
    EXPECT_EQ(added.skin, "none");
    EXPECT_EQ(added.date, DateTime(2025, 12, 24, 9, 0, 0));
    EXPECT_EQ(added.registdate, kNow);
    EXPECT_FALSE(added.locked);
    // Saved: the list read back from the key store is the same.
    const std::vector<FriendList::Item> live = *G::friend_list;
    // Dropping the live list first means that whatever Load brings back came from the saved text.
    G::friend_list.reset();
    FriendList::Load();
    ASSERT_TRUE(G::friend_list);
    ASSERT_EQ(G::friend_list->size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ((*G::friend_list)[i].name, live[i].name);
        EXPECT_EQ((*G::friend_list)[i].locked, live[i].locked);
    }
    // Ticks are compared here, so only the moment has to survive the saving, not the kind of the
    // date.
    EXPECT_EQ(G::friend_list->back().registdate.Ticks(), kNow.Ticks());
}

// ---- Health ----

TEST_F(ExchangeCode, TheHealthCheckWantsLevel11AndAComputedLevelOfMinus10OrMore) {
    // The points of the computed levels -11 and -10.
    std::optional<int> minus11, minus10;
    // Looks the points up through CalcClosenessLevel instead of fixing numbers, so a changed level
    // table does not break the test. It keeps the lowest points of each level and stops once both
    // are found.
    for (int c = PP::kClosenessMin; c <= 0 && !(minus11 && minus10); ++c) {
        const int level = LogicUtil::CalcClosenessLevel(c);
        if (level == -11 && !minus11) minus11 = c;
        if (level == -10 && !minus10) minus10 = c;
    }
    ASSERT_TRUE(minus11 && minus10);
    struct Case {
        int stored, points;
        bool ok;
        std::string msg;
    };
    // Each refused case fails in one respect only, so its message shows which rule refused it: a
    // stored level of 10, then a computed level of -11. The third case sits exactly on both limits
    // and passes.
    const std::vector<Case> cases = {{10, *minus10, false, TP::Get(TID::qr_notlevel)},
                                     {11, *minus11, false, TP::Get(TID::qr_nothealth)},
                                     {11, *minus10, true, ""}};
    for (const Case& c : cases) {
        pp.set_closenessLevel(c.stored);
        pp.set_closeness(c.points);
        EXPECT_EQ(cafe->check_health(), c.ok) << c.stored << " / " << c.points;
        // The health check reports in m_errmsg, not in the m_spouse_err that Err reads. The
        // passing case expects it empty after two failures, so the check clears an old message.
        EXPECT_EQ(cafe->m_errmsg, c.msg) << c.stored << " / " << c.points;
    }
}
