// The pet-hotel check-in of the shop's hotel layout.
#include <gtest/gtest.h>

#include <set>

#include "engine/Clipboard.h"
#include "engine/ui/InputField.h"
#include "family/PetHotelUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/shop/ShopWorld.h"
#include "tests/support/ScopedTz.h"
#include "util/Crypt.h"
#include "util/EmailUtil.h"

namespace {

// An id is the prefix HAM and ten drawn characters, 13 in all. 10000 ids give 100000 draws, enough
// for every character of the alphabet to turn up in practice.
TEST(HotelRules, IdsAreThirteenCharactersOfTheAlphabet) {
    const std::string alphabet = UIShopControl::HOTEL_ID_ALPHABET;
    std::set<char> seen;
    for (int i = 0; i < 10000; ++i) {
        const std::string id = UIShopControl::MakeHotelId();
        ASSERT_EQ(id.size(), 13u);
        ASSERT_EQ(id.substr(0, 3), "HAM");
        for (char c : id.substr(3)) {
            ASSERT_NE(alphabet.find(c), std::string::npos) << id;
            seen.insert(c);
        }
    }
    // Since seen holds only characters of the alphabet, equal sizes mean that each one was drawn
    // and that the alphabet has no duplicates.
    EXPECT_EQ(seen.size(), alphabet.size());
    for (char c : std::string("IO01")) EXPECT_FALSE(seen.count(c)) << c;
}

TEST(HotelRules, PasswordsAreLettersAndDigitsTypedTwice) {
    struct Case {
        std::string pwd, again;
        bool ok;
    };
    // Most refused rows repeat the same text in both fields, so it is the content that fails: a
    // space, a punctuation mark, a letter outside ASCII, or nothing at all. The last two differ
    // between the fields, one of them only in case.
    const Case cases[] = {{"abc123", "abc123", true}, {"abc 123", "abc 123", false}, {"abc!", "abc!", false},
                          {"pässwort", "pässwort", false}, {"", "", false}, {"abc123", "abc124", false},
                          {"abc123", "ABC123", false}};
    for (const Case& c : cases) EXPECT_EQ(UIShopControl::CheckPassword(c.pwd, c.again), c.ok) << c.pwd << "/" << c.again;
}

TEST(HotelPasswordVerifier, ChecksOnlyTheTypedPasswordAgainstAWellMadeForm) {
    // A static setting of the verifier, lowered to keep the hashing quick; ResetStatics at the end
    // puts it back for later tests.
    PasswordVerifier::s_iterations = 3;
    const std::string form = PasswordVerifier::Make("abc123");
    EXPECT_TRUE(PasswordVerifier::Check("abc123", form));
    EXPECT_EQ(PasswordVerifier::RoundsOf(form), 3);
    EXPECT_NE(PasswordVerifier::Make("abc123"), form) << "a fresh salt each time";
    // The form reads scheme$rounds$salt$hash. "pbkdf2-sha256" has 13 characters, so the first $ is
    // at index 13, the 3 at 14 and the second $ at 15. The search from 15 therefore skips the
    // first separator, and the salt runs from 16 to the last $.
    const std::string salt = form.substr(form.find('$', 15) + 1, form.rfind('$') - form.find('$', 15) - 1);
    const std::string hash = form.substr(form.rfind('$') + 1);
    struct Case {
        const char* what;
        std::string pwd, form;
    };
    // Each row spoils one part and keeps the others from the valid form, so a refusal can be
    // traced to that part. "+3" is there because a lenient number parser would read it as 3.
    const Case refused[] = {
        {"another password", "abc124", form},
        {"the empty password", "", form},
        {"no form", "abc123", ""},
        {"another scheme", "abc123", "md5$3$" + salt + "$" + hash},
        {"rounds that are no digits", "abc123", "pbkdf2-sha256$+3$" + salt + "$" + hash},
        {"no rounds", "abc123", "pbkdf2-sha256$0$" + salt + "$" + hash},
        {"rounds beyond the limit", "abc123", "pbkdf2-sha256$100000001$" + salt + "$" + hash},
        {"a salt that is no Base64", "abc123", "pbkdf2-sha256$3$@@$" + hash},
        {"a short hash", "abc123", "pbkdf2-sha256$3$" + salt + "$" + hash.substr(4)},
        {"a field too many", "abc123", form + "$x"},
    };
    for (const Case& c : refused) EXPECT_FALSE(PasswordVerifier::Check(c.pwd, c.form)) << c.what;
    PasswordVerifier::ResetStatics();
}

// Walks the shop through the check-in: explanation pages, password window, a confirming question,
// then the coupon window. The helpers build on each other, from StartCheckIn to ToPasswordWindow
// to CheckIn, and each leaves the shop waiting for the next press.
class HotelCheckIn : public ShopWorld {
protected:
    bool HotelLayout() const override { return true; }
    void SetUp() override {
        ShopWorld::SetUp();
        // Few rounds keep the tests fast; the number reappears in the stored form as $10$.
        PasswordVerifier::s_iterations = 10;
        G::pethotel_enabled = true;
        G::set_play_mode(PlayMode::PLAY);
        // Links are recorded instead of opened. The lambda holds this fixture, so TearDown has to
        // remove it before the fixture goes away.
        EmailUtil::UrlOpener = [this](const std::string& link) { links.push_back(link); };
    }
    void TearDown() override {
        EmailUtil::UrlOpener = nullptr;
        ShopWorld::TearDown();
    }
    // The field must exist in the current layout; neither the node nor its component is checked.
    void Type(const std::string& field, const std::string& text) {
        Node(field)->GetComponent<engine::InputField>()->SetText(text);
    }
    // Searches inside one window only, because names such as Text_ID occur in more than one of
    // them.
    std::string In(const std::string& window, const std::string& name) const {
        return TextOf(Node(window), name);
    }
    // Opens the hotel tab and pages through the explanation with OK.
    void StartCheckIn() {
        Open();
        Tap("Button_Hotel");
        StepUntilWaiting();
        Tap("Button_HotelUse");
        StepUntil("S_HOTEL_EXPLAINE_1");
        Step(1);
    }
    // Presses OK on the current page and steps to the next page (or the password window).
    void NextPage() {
        // m_count is the current page, so a change means the next page is up. The loop is bounded
        // because the last OK leads to the password window instead of to another page.
        const int page = shop->m_count;
        Tap("Button_OK");
        for (int i = 0; i < 10 && shop->m_count == page; ++i) Step();
        Step(2);
    }
    void ToPasswordWindow() {
        StartCheckIn();
        // The page number is also the end of the text key, from ph_ci_exp1 to ph_ci_exp5; the
        // fifth OK must land in the password window.
        for (int page = 1; page <= 5; ++page) {
            ASSERT_EQ(shop->GetStateName(), "S_HOTEL_EXPLAINE_1") << page;
            EXPECT_EQ(In("Image_ServiceWindow1", "Text_ServiceInfo1"), TP::Get("ph_ci_exp" + std::to_string(page)));
            NextPage();
        }
        ASSERT_EQ(shop->GetStateName(), "S_WAIT_EVENT1");
    }
    // Expects a password that passes the check, since it waits for the confirming question and not
    // for an error message. Ends with the coupon window waiting in S_WAIT_EVENT2.
    void CheckIn(const std::string& pwd) {
        ToPasswordWindow();
        Type("InputField_Passward", pwd);
        Type("InputField_PasswardAgain", pwd);
        Tap("Button_OK");
        for (int i = 0; i < 10 && !OpenQuestion(); ++i) Step();
        ASSERT_TRUE(OpenQuestion());
        Answer("Button_NO");  // the left button reads OK
        StepUntil("S_WAIT_EVENT2");
        Step(1);
    }
    std::vector<std::string> links;
};

TEST_F(HotelCheckIn, AnyButtonButOkEndsTheExplanation) {
    StartCheckIn();
    NextPage();
    ASSERT_EQ(shop->GetStateName(), "S_HOTEL_EXPLAINE_1");
    // Pages count from 1, so one OK leads to 2.
    EXPECT_EQ(shop->m_count, 2);
    Tap("Button_Cancel");
    StepUntilWaiting();
    EXPECT_FALSE(Shown("Image_HotelDetailsTransBG"));
    // Cancelling must not ask for the world to be rebuilt, which a finished check-in does.
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
}

TEST_F(HotelCheckIn, DoesNothingWhileTheServerKeepsTheHotelOff) {
    G::pethotel_enabled = false;
    Open();
    Tap("Button_Hotel");
    StepUntilWaiting();
    Tap("Button_HotelUse");
    StepUntilWaiting();
    EXPECT_FALSE(Shown("Image_ServiceWindow1"));
}

TEST_F(HotelCheckIn, RejectedPasswordsShowTheErrorAndClearBothFields) {
    ToPasswordWindow();
    // The id is already stored when the password window opens, before any password is accepted.
    const std::string id = SettingsSaves::PETHOTEL_ID().value_or("");
    EXPECT_EQ(In("Image_PasswardWindow", "Text_ID"), id);
    Type("InputField_Passward", "abc!");
    Type("InputField_PasswardAgain", "abc!");
    Tap("Button_OK");
    for (int i = 0; i < 10 && !OpenMessage(); ++i) Step();
    EXPECT_EQ(OpenMessage(), TP::Get(TID::ph_pwd_error));
    CloseMessage();
    StepUntil("S_WAIT_EVENT1");
    EXPECT_EQ(shop->GetStateName(), "S_WAIT_EVENT1");
    EXPECT_EQ(Node("InputField_Passward")->GetComponent<engine::InputField>()->text(), "");
    EXPECT_EQ(Node("InputField_PasswardAgain")->GetComponent<engine::InputField>()->text(), "");
    // A rejected password must leave nothing in the save.
    EXPECT_EQ(SettingsSaves::PETHOTEL_PWD().value_or(""), "");
}

TEST_F(HotelCheckIn, TheStoredRecordHoldsASaltedHashOnly) {
    std::vector<std::string> stored;
    // Two full check-ins with the same password, so that the stored forms can be compared. Send
    // comes first because the coupon's OK button appears only after Copy or Send.
    for (int i = 0; i < 2; ++i) {
        CheckIn("abc123");
        stored.push_back(SettingsSaves::PETHOTEL_PWD().value_or(""));
        Tap("Button_Send");
        StepUntil("S_WAIT_EVENT2");
        Step(1);
        Tap("Button_OK");
        StepUntil("S_WAIT_KICK");
        // The finished check-in leaves a request to destroy the objects; it is cleared so that the
        // second round starts without it.
        G::sig_destroy = DestroyMode::none;
    }
    for (const std::string& s : stored) {
        EXPECT_EQ(s.rfind("pbkdf2-sha256$10$", 0), 0u) << s;
        EXPECT_EQ(s.find("abc123"), std::string::npos);
        // A plain hash from Crypt would be the same at each check-in, so it must not appear in the
        // record either.
        EXPECT_EQ(s.find(Crypt::GetHash("abc123")), std::string::npos);
    }
    // The password is the same both times, so the difference comes from the salt.
    EXPECT_NE(stored[0], stored[1]);
    const std::string table = PlayerPrefsUtil::Create_shortdata();
    EXPECT_EQ(table.find("abc123"), std::string::npos);
}

TEST_F(HotelCheckIn, TheCouponShowsTheKeyTheIdAndTheLimit) {
    // In POSIX notation JST-9 means nine hours ahead of UTC, which turns 0:05 UTC into 9:05 local
    // time.
    ScopedTz tz("JST-9");
    DateTime::SetNowOverride(DateTime(2026, 12, 25, 0, 5, 0, DateTimeKind::Utc));  // 9:05 local
    CheckIn("abc123");
    const std::string key = shop->m_key_data;
    // The window cuts the key at 170 characters, so the key has to be longer for the cut to be
    // tested.
    ASSERT_GT(key.size(), 170u);
    EXPECT_EQ(In("Image_ConfirmationWindow", "Text_Key"), key.substr(0, 170) + "...");
    // Ten stars for a password of six characters: the mask does not give away its length.
    EXPECT_EQ(In("Image_ConfirmationWindow", "Text_Passward"), "**********");
    EXPECT_EQ(In("Image_ConfirmationWindow", "Text_ID"), SettingsSaves::PETHOTEL_ID().value_or(""));
    // Seven days after 25 December 2026 is 1 January 2027. The year has two digits here, and the
    // other parts have no leading zeros.
    EXPECT_EQ(In("Image_ConfirmationWindow", "Text_Limit"), "27/1/1 9:5");
    // The mode has changed by the time the coupon shows, before OK is pressed.
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    // OK shows only after Copy or Send.
    engine::Node* ok = HierarchyUtility::FindGameObject(Node("Image_ConfirmationWindow"), "Button_OK");
    EXPECT_FALSE(ok->activeSelf());
    // A press on the hidden button must leave the state as it is.
    Tap("Button_OK");
    EXPECT_EQ(shop->GetStateName(), "S_WAIT_EVENT2");
    Tap("Button_Copy");
    for (int i = 0; i < 10 && !OpenMessage(); ++i) Step();
    EXPECT_EQ(OpenMessage(), TP::Get(TID::ph_cupon_copied));
    // The clipboard gets the mail text made from the whole key, not the shortened one in the
    // window.
    EXPECT_EQ(engine::Clipboard::GetText(), PetHotelUtil::CreateMailData(key));
    EXPECT_NE(engine::Clipboard::GetText().find("2026/12/25 9:5"), std::string::npos);
    CloseMessage();
    StepUntil("S_WAIT_EVENT2");
    EXPECT_TRUE(ok->activeSelf());
}

TEST_F(HotelCheckIn, SendOpensTheMailLinkAndOkLeavesForTheTutorial) {
    CheckIn("abc123");
    Tap("Button_Send");
    ASSERT_EQ(links.size(), 1u);
    const std::string& link = links[0];
    EXPECT_EQ(link.rfind("mailto:email_address?subject=", 0), 0u);
    EXPECT_NE(link.find("&body="), std::string::npos);
    EXPECT_NE(link.find("%20"), std::string::npos);
    // Spaces in the subject and body must be escaped as %20, as a raw space is not allowed in a
    // link.
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_EQ(link, UIShopControl::MakeMailLink(shop->m_key_data));
    StepUntil("S_WAIT_EVENT2");
    Step(1);
    Tap("Button_OK");
    StepUntil("S_WAIT_KICK");
    // Only this final OK asks for the rebuild that leads into the tutorial.
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_allobjs);
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    EXPECT_NE(SettingsSaves::PETHOTEL_DATE(), DateTime::MinValue());
    EXPECT_EQ(reports, 1);
}

TEST_F(HotelCheckIn, APageCountThatIsNoNumberReturnsToTheList) {
    // The number of pages is itself a text entry, so it can hold something that is no number. The
    // shop then goes back to waiting without opening the first page.
    SetText(TID::ph_ci_exp_num, "five");
    Open();
    Tap("Button_Hotel");
    StepUntilWaiting();
    Tap("Button_HotelUse");
    StepUntilWaiting();
    EXPECT_FALSE(Shown("Image_ServiceWindow1"));
}

}  // namespace
