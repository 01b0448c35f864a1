// The pet hotel's transfer text: the data, its two wrappers, the dates, and the check-out reader.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Node.h"
#include "family/PetHotel2Control.h"
#include "family/PetHotelUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/session/NoticeWorld.h"
#include "tests/support/ScopedTz.h"
#include "engine/Resources.h"
#include "util/EncriptUtil.h"
#include "util/IniUtil.h"
#include "util/PasswordVerifier.h"

namespace {

// These tests follow a pet hotel stay from the recorded settings to the text a player copies, and
// back through the check-out reader. CheckedInText records date, id, password form and coins, then
// has the control build the dialog text; Load puts a paste and a typed login into the same control
// and runs its reader. Settings and purse are shared program state, so they must be set before a
// text is made and altered again before it is read, or a restored value could not be told from a
// leftover one.
const std::string kAlphabet = PetHotelUtil::PREFIX_ALPHABET;

// The search resumes behind the inserted text, so turning "\n" into "\r\n" does not find its own
// new "\n" again and run forever. `from` must not be empty, because an empty match would be found
// without end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class PetHotelText : public NoticeWorld {
protected:
    // The base world comes first, since the node and component are created inside it. The
    // iteration count belongs to the class, so it is set before any test makes a password form.
    void SetUp() override {
        NoticeWorld::SetUp();
        PasswordVerifier::s_iterations = 1;
        hotel = engine::Node::Create("PetHotel")->AddComponent<PetHotel2Control>();
    }
    // A stay recorded under this login, with a purse to recognise, and its dialog text.
    std::string CheckedInText(int coins = 1234) {
        // All of these go in before the text is built, because the text carries the table as it
        // stands at that moment. The tests later look for these coins and this id.
        SettingsSaves::set_PETHOTEL_DATE(DateTime(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc));
        SettingsSaves::set_PETHOTEL_ID("HAMABCDEFGHJK");
        SettingsSaves::set_PETHOTEL_PWD(PasswordVerifier::Make("secret9"));
        G::pp()->set_coin(coins);
        return PetHotel2Control::_get_cripttext();
    }
    // The whole table as one string, so a single comparison notices a change in any entry it
    // writes out.
    std::string TableText() const { return PlayerPrefsUtil::MakeSaveText(*PlayerPrefsUtil::table()); }
    // Sets what the player would paste and type, then runs the reader at once. The defaults match
    // CheckedInText, so a call with the paste alone is a correct login.
    bool Load(const std::string& pasted, const std::string& id = "HAMABCDEFGHJK", const std::string& pwd = "secret9") {
        hotel->m_tmp_data = pasted;
        hotel->m_login_id = id;
        hotel->m_login_pwd = pwd;
        return hotel->load_text();
    }

    // Set anew in SetUp for each test; the fixture does not delete it.
    PetHotel2Control* hotel = nullptr;
};

TEST_F(PetHotelText, TheDataIsAPrefixAndTheCipherOfTheShortExport) {
    std::set<std::string> prefixes;
    for (int i = 0; i < 40; ++i) {
        const std::string data = PetHotelUtil::MakeData();
        // Both cuts below need more than the two prefix characters: a bare prefix would leave no
        // cipher to compare.
        ASSERT_GT(data.size(), 2u);
        const std::string prefix = data.substr(0, 2);
        for (char c : prefix) ASSERT_NE(kAlphabet.find(c), std::string::npos) << data;
        prefixes.insert(prefix);
        // Base64 without line breaks; the same export and prefix give the same text.
        EXPECT_EQ(data.find_first_of("\r\n "), std::string::npos);
        const std::string shortdata = PlayerPrefsUtil::Create_shortdata();
        // The prefix travels readable in front and is also the first half of the pass phrase. The
        // reader can therefore rebuild the phrase from the text plus the suffix.
        EXPECT_EQ(data.substr(2), EncriptUtil::EncryptString(shortdata, prefix + PetHotelUtil::Suffix()));
        EXPECT_EQ(PetHotelUtil::DecryptData(data), shortdata);
    }
    // Forty draws may repeat by chance, so the test asks for more than 30 different prefixes, not
    // for 40.
    EXPECT_GT(prefixes.size(), 30u) << "a new prefix each call";
    // The pass phrase is never stored: neither the table nor the save file holds the suffix.
    EXPECT_EQ(TableText().find(PetHotelUtil::Suffix()), std::string::npos);
    EXPECT_EQ(PlayerPrefsUtil::LoadPersistent().value_or("").find(PetHotelUtil::Suffix()), std::string::npos);
}

// Lengths around the cut: 50 characters give one line and no empty second one, 51 give a full line
// and a line of one character. Each line, the last included, ends in a newline before the closing
// mark.
TEST_F(PetHotelText, BothWrappersCutTheDataIntoFiftyCharacterLines) {
    struct Case {
        size_t length;
        std::string lines;
    };
    const std::string a50(50, 'a');
    const Case cases[] = {
        {49, std::string(49, 'a') + "\n"},
        {50, a50 + "\n"},
        {51, a50 + "\na\n"},
        {100, a50 + "\n" + a50 + "\n"},
    };
    SettingsSaves::set_PETHOTEL_ID("HAMXYZ");
    for (const Case& c : cases) {
        const std::string data(c.length, 'a');
        EXPECT_EQ(PetHotelUtil::CreateDialogText(data), "変更しないでください。\nDATA=@@@\n" + c.lines + "@@@") << c.length;
        const std::string mail = PetHotelUtil::CreateMailData(data);
        // Only the tail is compared, since the head holds dates and login. For 51 characters the
        // lines take 53 with their newlines, and the rule adds 8.
        EXPECT_EQ(mail.substr(mail.size() - c.lines.size() - 8), c.lines + "--------") << c.length;
    }
}

// JST-9 means nine hours ahead of UTC, so 0:07 becomes 9:07, printed 9:7, and the limit falls
// seven days later. The mask has ten stars although the password has eight characters, so it does
// not give away the length.
TEST_F(PetHotelText, TheMailTextHoldsTheDatesAndIdButNeverThePassword) {
    ScopedTz tz("JST-9");
    SettingsSaves::set_PETHOTEL_DATE(DateTime(2024, 3, 5, 0, 7, 0, DateTimeKind::Utc));
    SettingsSaves::set_PETHOTEL_ID("HAMQWERTYUPA");
    SettingsSaves::set_PETHOTEL_PWD(PasswordVerifier::Make("hunter22"));
    const std::string data = std::string(60, 'Q');
    const std::string expected = TP::Get(TID::ph_mail_msg) + "\n\n" + TP::Get(TID::ph_mail_ci_date) + " 2024/3/5 9:7\n" +
                                 TP::Get(TID::ph_mail_expired) + " 2024/3/12 9:7\n\n" +
                                 "ID：\u3000\u3000\u3000HAMQWERTYUPA\n" + "PASS：\u3000\u3000********** \n\n" +
                                 TP::Get(TID::ph_mail_key) + "\n--------\n" + std::string(50, 'Q') + "\n" +
                                 std::string(10, 'Q') + "\n--------";
    const std::string mail = PetHotelUtil::CreateMailData(data);
    EXPECT_EQ(mail, expected);
    EXPECT_EQ(mail.find("hunter22"), std::string::npos);
    // The stored form must stay out of the mail as well, not just the typed password.
    EXPECT_EQ(mail.find(SettingsSaves::PETHOTEL_PWD().value_or("?")), std::string::npos);
}

TEST_F(PetHotelText, DatesAreLocalWithoutLeadingZeros) {
    ScopedTz tz("JST-9");
    SettingsSaves::set_PETHOTEL_DATE(DateTime(2024, 3, 5, 0, 7, 0, DateTimeKind::Utc));  // 9:07 local
    EXPECT_EQ(PetHotelUtil::PETHOTEL_CI_DATE_TO_LONG_STRING(), "2024/3/5 9:7");
    EXPECT_EQ(PetHotelUtil::DATE_TO_SHORT_STRING(PetHotelUtil::PETHOTEL_CI_LOCALTIME()), "24/3/5 9:7");
    EXPECT_EQ(PetHotelUtil::PETHOTEL_CO_LIMIT_TO_LONG_STRING(), "2024/3/12 9:7");
    EXPECT_EQ(PetHotelUtil::PETHOTEL_CO_LIMIT_TO_SHORT_STRING(), "24/3/12 9:7");
}

// EST5 is five hours behind UTC, so converting the first moment of year 1 would fall before the
// calendar begins; it stays at 1/1/1 0:0. The limit adds seven days before converting: 1/8 0:00
// UTC less five hours is 1/7 19:00. Adding them to the saturated local time would give 1/8 0:0.
TEST_F(PetHotelText, NoRecordedCheckInWestOfUtcSaturatesAtTheFirstDay) {
    ScopedTz tz("EST5");
    ASSERT_EQ(SettingsSaves::PETHOTEL_DATE(), DateTime::MinValue());
    EXPECT_NO_THROW({
        EXPECT_EQ(PetHotelUtil::PETHOTEL_CI_DATE_TO_LONG_STRING(), "1/1/1 0:0");
        EXPECT_EQ(PetHotelUtil::PETHOTEL_CO_LIMIT_TO_LONG_STRING(), "1/1/7 19:0");
        EXPECT_EQ(PetHotelUtil::PETHOTEL_CO_LIMIT_TO_SHORT_STRING(), "1/1/7 19:0");
        PetHotelUtil::CreateMailData("ab");
    });
}

TEST_F(PetHotelText, PastedTextsThatReadRestoreTheCarriedTable) {
    const std::string text = CheckedInText(1234);
    // Unwrapped once here, so the mail cases carry exactly the same data as the dialog cases.
    const std::string data = *PetHotelUtil::DataFromPastedText(text);
    struct Case {
        const char* what;
        std::string pasted;
    };
    const Case cases[] = {
        {"as written", text},
        {"CR LF", Replaced(text, "\n", "\r\n")},
        {"trailing blanks", Replaced(text, "\n", "  \t\n")},
        {"first line removed", text.substr(text.find('\n') + 1)},
        {"a mail text whole", PetHotelUtil::CreateMailData(data)},
        {"a mail text with CR LF", Replaced(PetHotelUtil::CreateMailData(data), "\n", "\r\n")},
    };
    for (const Case& c : cases) {
        // Coins and id are spoiled before each case, so 1234 can come only from the paste and not
        // from the round before. The load succeeds while the device holds HAMOTHER, which shows
        // that the typed id is checked against the one in the text.
        G::pp()->set_coin(9);
        SettingsSaves::set_PETHOTEL_ID("HAMOTHER");
        ASSERT_TRUE(Load(c.pasted)) << c.what;
        EXPECT_EQ(G::pp()->coin(), 1234) << c.what;
        EXPECT_EQ(SettingsSaves::PETHOTEL_ID(), "HAMABCDEFGHJK") << c.what;
        EXPECT_EQ(hotel->m_tmp_data.find("DATA="), std::string::npos) << "the short export replaces the paste";
    }
}

TEST_F(PetHotelText, PastedTextsThatDoNotReadChangeNothing) {
    const std::string text = CheckedInText(1234);
    // "DATA=@@@\n" has nine characters, so adding 9 lands on the first data character, and the
    // next newline plus one starts the second data line. This needs data longer than 50
    // characters.
    const size_t third = text.find('\n', text.find("DATA=@@@\n") + 9) + 1;  // the second data line
    std::string changed = text;
    // Offset 5 skips the two prefix characters and hits the fourth character of the Base64.
    // Flipping the lowest bit gives either another valid character or one outside the alphabet,
    // such as 'A' to '@'; both must be refused.
    changed[text.find("DATA=@@@\n") + 9 + 5] ^= 0x01;  // inside the first cipher block
    std::string blank = text;
    // Twenty characters in, so the blank sits inside the line; blanks at a line's end are accepted
    // by the test above.
    blank.insert(third + 20, " ");
    std::string missing = text;
    missing.erase(third, text.find('\n', third) + 1 - third);
    struct Case {
        const char* what;
        std::string pasted;
        std::string id = "HAMABCDEFGHJK";
        std::string pwd = "secret9";
    };
    // The first seven cases damage the text and keep the right login through the defaults. The
    // last three keep the text whole and change only what is typed.
    const Case cases[] = {
        {"no closing @@@", text.substr(0, text.rfind("@@@"))},
        {"a blank inside a data line", blank},
        {"one character changed", changed},
        {"a line missing", missing},
        {"an empty paste", ""},
        {"a key twice", text + "\nDATA=@@@\nab\n@@@"},
        {"only the mail's first rule", Replaced(text, "DATA=@@@", "--------")},
        {"another id typed", text, "HAMABCDEFGHJX"},
        {"another password typed", text, "HAMABCDEFGHJK", "secret8"},
        {"no password typed", text, "HAMABCDEFGHJK", ""},
    };
    // Changed after the texts were made: with 1234 still in the purse, a wrongly accepted paste
    // could restore an equal table and go unnoticed.
    G::pp()->set_coin(9);
    const std::string before = TableText();
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.pasted, c.id, c.pwd)) << c.what;
        EXPECT_EQ(TableText(), before) << c.what;
    }
}

TEST_F(PetHotelText, ATextWithoutItsLoginIsRefused) {
    // A text made before any check-in carries no id and no password form.
    SettingsSaves::set_PETHOTEL_ID(std::nullopt);
    SettingsSaves::set_PETHOTEL_PWD(std::nullopt);
    const std::string text = PetHotel2Control::_get_cripttext();
    // Empty input must not count as equal to a missing id and password.
    EXPECT_FALSE(Load(text, "", ""));
}

TEST_F(PetHotelText, ThePackagedSuffixIsTheBuiltInOne) {
    // Texts made by an installation without the setting must read on one with it.
    const auto text = engine().resources().LoadText(std::string(EncriptUtil::kSettingsPath));
    ASSERT_TRUE(text.has_value());
    // The suffix is part of the pass phrase, so a different packaged value would make texts from
    // the other kind of installation unreadable.
    EXPECT_EQ(IniUtil::GetValue(PetHotelUtil::SUFFIX_KEY, *text), std::string(PetHotelUtil::DEFAULT_SUFFIX));
    EXPECT_EQ(std::string(PetHotelUtil::DEFAULT_SUFFIX).size(), 9u);
}

// The value runs to the end of its line, so the "==" of Base64 padding is kept. A key given twice
// yields nothing instead of a choice between the two.
TEST(PetHotelMail, TheKeyReaderTakesTheIniValueOnly) {
    EXPECT_EQ(PetHotelUtil::GetDataFromMail("x\nPETHOTEL_KEY=ab12==\n"), "ab12==");
    EXPECT_EQ(PetHotelUtil::GetDataFromMail("no key here"), std::nullopt);
    EXPECT_EQ(PetHotelUtil::GetDataFromMail("PETHOTEL_KEY=a\nPETHOTEL_KEY=b\n"), std::nullopt);
}

}  // namespace
