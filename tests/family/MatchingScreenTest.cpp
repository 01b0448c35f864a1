// The matching screen frame by frame with its template: its own code layout (breed x 16 + sex)
// against the cafe's, the reader's order and caps, the registration's fixed refusals, the
// creation a frame a state, the QR view that shares nothing, the list that drops without asking,
// and the direct matching's gates, typing view and confirmation window up to the pairing check.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "data/TP.h"
#include "engine/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "framework/QRCodeEncoder.h"
#include "framework/QRCodeGen.h"
#include "framework/UI2BtnwinControl.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "session/TipsControl.h"
#include "session/UIMainControl.h"
#include "stage/SocialConnectUtil.h"
#include "tests/family/CafeRecords.h"
#include "tests/stage/PhotoWorld.h"
#include "util/EncriptUtil.h"

namespace {

using MODE = UIMatchingControl::MODE;
using Bytes = std::vector<unsigned char>;

// Fixture that puts the matching screen and the cafe screen side by side on one player record, so
// that a code written by one can be read by the other. Tests either call the code methods
// directly, through Check, or drive the states with Open, Button and RunTo. The partner, friend
// list and clock are globals, so SetUp and TearDown both reset what a neighbouring test could see.
class MatchingScreen : public PhotoWorld {
protected:
    void SetUp() override {
        PhotoWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        UICafeControl::ResetStatics();
        engine::Clipboard::Clear();
        // The clock and the zero offset are set before the player's record is made, because that
        // record's date is taken from GameTime::now().
        DateTime::SetNowOverride(kNow);
        GameTime::set_timezone(TimeSpan::FromHours(0));
        PP::current = &pp;
        CafeRecords::Mochi(pp, GameTime::now().AddDays(-2));
        G::friend_list.reset();
        G::friend_list_max = 10;
        G::sp().m_itemlist.clear();
        G::spouse_name.reset();
        G::spouse_skin.reset();
        G::isSafeArea = false;
        G::sig_destroy = DestroyMode::none;
        UIMainControl::panel_list.clear();
        tips = engine::Node::Create("Tips", root)->AddComponent<TipsControl>();
        // Disabled so that it does not work on requests by itself: a tip asked for by a screen
        // would stay in m_reqcb, which the QR view test reads.
        tips->SetEnabled(false);
        TipsControl::V = tips;
        engine::Node* qr = engine::Node::Create("QRCodeGen", root);
        qr->AddComponent<QRCodeGen>()->m_qrcon = engine::Ref<QRCodeEncoder>(qr->AddComponent<QRCodeEncoder>());
        AddTemplate("2ButtonWindow");
        AddTemplate("matchingUI");
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        cafe = Create<UICafeControl>("UICafeControl");
        Step(10);
        // Runs when the cafe and two-button screens have had their frames but the matching screen
        // does not exist yet, so a derived fixture can put things in the scene that its creation
        // might pick up.
        BeforeCreate();
        match = Create<UIMatchingControl>("UIMatchingControl");
        // The state is noted before each step, so the first entry is the name before the screen
        // has had any frame, and a state that lasts two frames appears twice.
        for (int i = 0; i < 12; ++i) {
            created.push_back(match->GetStateName());
            Step();
        }
    }
    virtual void BeforeCreate() {}
    // PP::current and the clipboard of statics would outlive the test, and PP::current points into
    // this fixture, so it is cleared before the member goes.
    void TearDown() override {
        TipsControl::V = nullptr;
        UICafeControl::ResetStatics();
        SocialConnectUtil::ResetStatics();
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        G::friend_list.reset();
        G::sig_destroy = DestroyMode::none;
        PlayerPrefsUtil::ResetTable();
        PhotoWorld::TearDown();
    }

    // The mode must be set before Kick starts the screen. MODE::none is the direct matching; the
    // other two show a code or take one in. The callback counts its calls, so a screen that
    // answers twice does not pass as one that answered once.
    void Open(MODE mode) {
        match->m_mode = mode;
        match->Kick([this](const std::string& s) {
            ++closed;
            closedWith = s;
        });
    }
    // Looks at the state before each step, so it uses no frame when the state is already there,
    // and looks once more after the last step. A state that lasts a single frame is still caught,
    // as no frame goes by unchecked.
    bool RunTo(const std::string& state, int n = 40) {
        for (int i = 0; i < n && match->GetStateName() != state; ++i) Step();
        return match->GetStateName() == state;
    }
    // The frame after the event lets the screen act on it, so a caller may check the result
    // straight away.
    void Button(const std::string& name) {
        Send(match, name);
        Step();
    }
    engine::Node* Node(const std::string& name) const {
        return HierarchyUtility::FindGameObject(match->m_panel.get(), name);
    }
    engine::Node* CodeWindow() const { return Node("Image_InputCodeWindow"); }
    std::string Text(const std::string& name) const { return TextOf(match->m_panel.get(), name); }
    // The search starts at the code window, not the panel, so a button of the same name in another
    // window is not read. Inactive captions are found too; "(none)" tells a missing button or
    // caption from an empty one.
    std::string ButtonText(const std::string& button) const {
        engine::Node* b = HierarchyUtility::FindGameObject(CodeWindow(), button);
        auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "(none)";
    }
    // Reads the node's own flag only: a node switched on under a hidden parent counts as active. A
    // null node counts as inactive.
    static bool Active(engine::Node* n) { return n && n->activeSelf(); }
    engine::InputField* Field() const {
        engine::Node* n = HierarchyUtility::FindGameObject(CodeWindow(), "InputField_Code");
        return n ? n->GetComponent<engine::InputField>() : nullptr;
    }
    bool TwoButtonShown() const { return twobtn->m_panel && twobtn->m_panel->activeInHierarchy(); }
    std::string TwoButtonText() const { return TextOf(twobtn->m_panel.get(), "Text_MessageWindow"); }

    // The payload of a code under either screen's pass phrase.
    static Bytes Open(const std::string& code) {
        // A code is two plain characters followed by the encrypted payload, and the pass phrase is
        // those two characters plus the suffix. An absent code arrives here as an empty string,
        // for which substr(2) throws, so the test fails at this point rather than on a strange
        // payload.
        return EncriptUtil::DecryptByteArray(code.substr(2), code.substr(0, 2) + UICafeControl::Suffix());
    }
    // The reverse of Open, with a fixed two-character prefix. The prefix has to stand in front of
    // the code and in the pass phrase alike, since the reader rebuilds the phrase from it.
    static std::string Seal(const Bytes& payload) {
        return "ab" + EncriptUtil::EncryptByteArray(payload, "ab" + UICafeControl::Suffix());
    }
    // The payload the matching writer makes now, with byte 1 and the text part changed.
    Bytes Payload(int byte1, const std::string& text = "none,Kinako") {
        // Starts from a code the screen has just written, so the version in byte 0 and the dates
        // and expiry in bytes 2 to 7 are valid for the present clock. Cutting to 8 bytes drops the
        // skin and name, and the new text takes their place.
        Bytes p = Open(match->qrstring().value_or(""));
        p.at(1) = static_cast<unsigned char>(byte1);
        p.resize(8);
        p.insert(p.end(), text.begin(), text.end());
        return p;
    }
    // Calls the reader without running any state. A passing code fills the partner record in G,
    // which add_friendlist then works from; a refused one leaves its text in m_spouse_err.
    bool Check(UIMatchingControl& m, const std::string& code) {
        m.m_qrtext = code;
        return m.check_qrcode();
    }
    std::string Err() const { return match->m_spouse_err.value_or("(none)"); }
    // A female Kinako's code written by the matching screen, in its text form.
    std::string KinakoText(Sex sex = Sex::FEMALE) {
        // The writer reads the player's record, so the player becomes Kinako for the one call and
        // is made Mochi again before anything else looks. Only name and sex are changed: breed and
        // skin in the code stay Mochi's.
        pp.set_name("Kinako");
        pp.set_sex(sex);
        const std::string code = match->qrstring().value_or("");
        CafeRecords::Mochi(pp, kNow.AddDays(-2));
        return UICafeControl::encode_qrtext_for_display_work(code);
    }
    // Pastes the text through the clipboard and the paste button, back in the waiting state.
    void Paste(const std::string& text, const std::string& wait, const std::string& paste) {
        // In the typing views Button_Cancel is the paste button. The paste state is waited for
        // first, because the screen is already in the waiting state and checking that alone would
        // prove nothing. An ASSERT here leaves only this helper, so callers check the next state
        // themselves.
        engine::Clipboard::SetText(text);
        Button("Button_Cancel");
        ASSERT_TRUE(RunTo(paste)) << match->GetStateName();
        ASSERT_TRUE(RunTo(wait)) << match->GetStateName();
    }
    // Opens the direct matching and takes the road of the button.
    void ToRoad(const char* button) {
        // Both roads start at the same selection window. The extra frame after its state is
        // reached comes before the button, so the window has had a frame of its own when the event
        // arrives.
        Open(MODE::none);
        ASSERT_TRUE(RunTo("S_SHOW_SELECT"));
        Step();
        Button(button);
    }

    // Noon at offset zero. A code written now has its limit 120 hours on, at noon on 15 March.
    static inline const DateTime kNow = DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc);
    PP pp;
    TipsControl* tips = nullptr;
    UI2BtnwinControl* twobtn = nullptr;
    UICafeControl* cafe = nullptr;
    UIMatchingControl* match = nullptr;
    std::vector<std::string> created;
    int closed = 0;
    std::optional<std::string> closedWith;
};

}  // namespace

// ---- The code ----

TEST_F(MatchingScreen, ByteOneIsBreedTimes16PlusSexAndTheRestIsTheCafesPayload) {
    struct Case {
        HAMSTERTYPE breed;
        Sex sex;
        int byte1;
    };
    // Male is 1 and female 2, so panda (1) female gives 1 x 16 + 2 = 18 and mink (5) male gives 5
    // x 16 + 1 = 81. Choco (15) without a sex gives 240, still inside a byte.
    const Case cases[] = {{HAMSTERTYPE::GOLDEN, Sex::MALE, 1},
                          {HAMSTERTYPE::PANDA, Sex::FEMALE, 18},
                          {HAMSTERTYPE::MINK, Sex::MALE, 81},
                          {HAMSTERTYPE::DJAN_CHOCO, Sex::none, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.breed));
        pp.set_ham_type(c.breed);
        pp.set_sex(c.sex);
        const Bytes mine = Open(match->qrstring().value_or(""));
        // Both codes are made from the same record under a clock that stands still, so everything
        // from byte 2 on can be compared byte for byte, expiry included.
        const Bytes theirs = Open(cafe->qrstring().value_or(""));
        ASSERT_GE(mine.size(), 8u);
        EXPECT_EQ(mine[0], 4);
        EXPECT_EQ(mine[1], c.byte1);
        EXPECT_EQ(Bytes(mine.begin() + 2, mine.end()), Bytes(theirs.begin() + 2, theirs.end()))
            << "dates, expiry, skin and name as the cafe writes them";
        EXPECT_EQ(match->m_qrcode_limit, kNow.AddHours(120));
    }
}

// One byte has room for breeds up to 15: 15 x 16 + 2 = 242 fits, while breed 16 with a female
// would need 258. The writer then gives no code at all instead of a wrapped one, yet the limit has
// already been set by that time.
TEST_F(MatchingScreen, TheLastDjungarianBreedDoesNotFitAndGetsNoCode) {
    pp.set_ham_type(HAMSTERTYPE::DJAN_CHARA);
    pp.set_sex(Sex::FEMALE);
    EXPECT_EQ(match->qrstring(), std::nullopt);
    EXPECT_EQ(match->m_qrcode_limit, kNow.AddHours(120));
    bool line = false;
    for (const std::string& t : ErrorBoxTexts())
        line = line || t.rfind("{4CFD6241-2E20-4E6E-ACB3-00D336082BF8}", 0) == 0;
    EXPECT_TRUE(line) << "the writer's error line";
}

TEST_F(MatchingScreen, CodesOfTheTwoScreensReadAsOtherBreedsAndSexes) {
    struct Case {
        const char* what;
        bool cafeWrites;
        HAMSTERTYPE breed;
        Sex sex;
        bool passes;
        HAMSTERTYPE readBreed;
        Sex readSex;
    };
    // The cafe packs breed x 4 + sex. Its ambrows (4) female is 18, which this screen splits as 1
    // x 16 + 2, a panda female; its albino (2) female is 10, read here as breed 0 with sex 10 and
    // refused. The other way, 17 is 4 x 4 + 1 for the cafe, an ambrows male, and 81 is 20 x 4 + 1,
    // a breed it refuses.
    const Case cases[] = {
        {"cafe ALBINO female, byte 10: sex 10", true, HAMSTERTYPE::ALBINO, Sex::FEMALE, false, {}, {}},
        {"cafe AMBROWS female, byte 18", true, HAMSTERTYPE::AMBROWS, Sex::FEMALE, true, HAMSTERTYPE::PANDA,
         Sex::FEMALE},
        {"matching PANDA male, byte 17", false, HAMSTERTYPE::PANDA, Sex::MALE, true, HAMSTERTYPE::AMBROWS, Sex::MALE},
        {"matching MINK male, byte 81: breed 20", false, HAMSTERTYPE::MINK, Sex::MALE, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pp.set_ham_type(c.breed);
        pp.set_sex(c.sex);
        const std::string code = (c.cafeWrites ? cafe->qrstring() : match->qrstring()).value_or("");
        // The writer's breed and sex were set on the player's own record, so Mochi is put back
        // before reading. Clearing the partner's name as well keeps an earlier passing case from
        // being taken for this one's result.
        CafeRecords::Mochi(pp, kNow.AddDays(-2));
        G::spouse_name.reset();
        if (c.cafeWrites) {
            EXPECT_EQ(Check(*match, code), c.passes) << Err();
            if (!c.passes) EXPECT_EQ(Err(), TP::Get(TID::qr_errdata));
        } else {
            cafe->m_qrtext = code;
            EXPECT_EQ(cafe->check_qrcode(), c.passes) << cafe->m_spouse_err.value_or("");
            if (!c.passes) EXPECT_EQ(cafe->m_spouse_err, std::optional<std::string>(TP::Get(TID::qr_errdata)));
        }
        if (c.passes) {
            EXPECT_EQ(G::spouse_type, c.readBreed);
            EXPECT_EQ(G::spouse_sex, c.readSex);
        } else {
            EXPECT_FALSE(G::spouse_name) << "a refused code leaves the partner record alone";
        }
    }
}

TEST_F(MatchingScreen, TheReaderChecksExpiryBeforeTheTextAndHasNoAnimalTypeCheck) {
    // A djungarian partner for a golden player passes.
    EXPECT_TRUE(Check(*match, Seal(Payload(static_cast<int>(HAMSTERTYPE::DJAN_BLUE) * 16 + 2)))) << Err();
    EXPECT_EQ(G::spouse_type, HAMSTERTYPE::DJAN_BLUE);
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Kinako"));
    struct Case {
        const char* what;
        int byte1;
        std::string text;
        bool expired;
        std::string err;
    };
    const std::string timeout = TP::Get(TID::qr_timeout);
    // The first row has two faults at once, expiry and an unreadable text, and expects the
    // timeout: that is what shows the order. The other rows have one fault each and are within
    // their time.
    const Case cases[] = {
        {"expired with a text part that does not read", 2, "no comma", true, timeout},
        {"a text part without a comma", 2, "no comma", false, TP::Get(TID::qr_errdata)},
        {"a sex above 2", 3, "none,Kinako", false, TP::Get(TID::qr_errdata)},
        {"a name over the cap", 2, "none,Kinakomochimochi", false, TP::Get(TID::qr_errdata)},
        {"a skin that is a path", 2, "../x,Kinako", false, TP::Get(TID::qr_errdata)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sealed while the clock is still at kNow, so the limit is 120 hours on; moving to 121
        // hours then puts it one hour past.
        const std::string code = Seal(Payload(c.byte1, c.text));
        if (c.expired) DateTime::SetNowOverride(kNow.AddHours(121));
        G::spouse_name.reset();
        EXPECT_FALSE(Check(*match, code));
        // Only the beginning is compared, so a message that carries more after the expected text
        // also passes.
        EXPECT_EQ(Err().substr(0, c.err.size()), c.err);
        // The expired row runs first, so the false wanted from the later rows also shows that a
        // new check clears the flag.
        EXPECT_EQ(match->m_spouse_timeout, c.expired);
        EXPECT_FALSE(G::spouse_name);
        DateTime::SetNowOverride(kNow);
    }
    // Byte 0 is the version: with everything else valid, 3 in place of 4 gets the version error
    // and not the general data error.
    Bytes old = Payload(2);
    old[0] = 3;
    EXPECT_FALSE(Check(*match, Seal(old)));
    EXPECT_EQ(Err(), TP::Get(TID::qr_vererror));
}

TEST_F(MatchingScreen, RegistrationRefusesWithFixedTextsAndKnowsNoSubCage) {
    // Encoding for display and decoding for the input field must give back the raw code, which is
    // the form the reader takes.
    const std::string kinako = UICafeControl::decode_qrtext_for_inputfield(KinakoText()).value_or("");
    ASSERT_TRUE(Check(*match, kinako)) << Err();
    // A sub-cage slot of the same sex, date and breed does not refuse here.
    SP::Item slot;
    slot.inuse = true;
    slot.sex = G::spouse_sex;
    slot.date = G::spouse_date;
    slot.hamtype = G::spouse_type;
    G::sp().m_itemlist.push_back(slot);
    // The partner registered is the one left in G by the last passing Check. The first call adds
    // Kinako; the second finds the same partner in the list and refuses.
    EXPECT_TRUE(match->add_friendlist()) << Err();
    EXPECT_FALSE(match->add_friendlist());
    EXPECT_EQ(Err(), "すでに登録済みです");
    const std::string own = UICafeControl::decode_qrtext_for_inputfield(
                                UICafeControl::encode_qrtext_for_display_work(match->qrstring().value_or("")))
                                .value_or("");
    ASSERT_TRUE(Check(*match, own)) << Err();
    EXPECT_FALSE(match->add_friendlist());
    EXPECT_EQ(Err(), "自分自身は登録できません");
    // A new list drops Kinako, so the refusal below cannot be the duplicate one. Its ten entries
    // fill friend_list_max and are all locked, which leaves none to give up its place.
    G::friend_list.emplace();
    for (int i = 0; i < 10; ++i) G::friend_list->push_back(CafeRecords::Friend("F" + std::to_string(i), true));
    ASSERT_TRUE(Check(*match, kinako));
    EXPECT_FALSE(match->add_friendlist());
    EXPECT_EQ(Err(), "挿入できない");
    EXPECT_EQ(G::friend_list->size(), 10u) << "a refusal changes nothing";
}

// ---- Creation and SHOW_CODE ----

class MatchingScreenReadyPanel : public MatchingScreen {
protected:
    // Puts a panel under the name a finished one might have into the scene, cloned from the same
    // template, and turns the safe area on. SetUp has switched the safe area off earlier, so this
    // value is the one the screen is created under.
    void BeforeCreate() override {
        engine::Canvas* tmpl = UIUtil::GetCanvasInPrefab("matchingUI");
        ready = engine::Node::Instantiate(HierarchyUtility::FindGameObject(tmpl->node(), "Panel"), root, false);
        ready->SetName("Panel_matchingUI");
        G::isSafeArea = true;
    }
    engine::Node* ready = nullptr;
};

TEST_F(MatchingScreenReadyPanel, CreationTakesAFrameAStateAndAlwaysClonesTheTemplate) {
    // Twelve records: the empty name before the first frame, seven creation states of one frame
    // each, then four frames of waiting. A state that took a frame longer would shift the whole
    // list.
    EXPECT_EQ(created,
              (std::vector<std::string>{"", "S_START", "S_INIT", "S_LOAD", "S_COPY", "S_SETEVENT", "S_CREATE_DONE",
                                        "S_HIDE1", "S_WAIT_KICK", "S_WAIT_KICK", "S_WAIT_KICK", "S_WAIT_KICK"}));
    ASSERT_NE(match->m_panel.get(), nullptr);
    EXPECT_NE(match->m_panel.get(), ready) << "a ready-made panel is not taken";
    EXPECT_EQ(match->m_panel->parent(), canvas->node());
    EXPECT_FALSE(match->m_panel->activeSelf());
    const auto* top = engine::RectOf(Node("Image_MatchingTop"));
    ASSERT_NE(top, nullptr);
    // The safe area is on in this fixture, so the height staying at the expected 90 shows that the
    // screen does not adjust its top bar for it.
    EXPECT_FLOAT_EQ(top->sizeDelta.y, 90.0f) << "no safe-area step";
    for (const char* n : {"Image_ConfirmationWindow", "Text_PartnerHamsterName", "Text_PartnerHamsterGenderMale",
                          "Text_PartnerHamsterGenderFemale", "Text_PartnerHamsterType", "Text_MyHamsterName",
                          "Text_MyHamsterGenderMale", "Text_MyHamsterGenderFemale", "Text_MyHamsterType"})
        EXPECT_NE(HierarchyUtility::FindGameObject(Node("Image_ConfirmationWindow"), n), nullptr) << n;
    EXPECT_FALSE(Active(Node("Image_ConfirmationWindow")));
}

TEST_F(MatchingScreen, TheQrViewAsksNoTipSharesNothingAndTheCameraComesBack) {
    // An active node named Home, there to show that the QR view does not switch it off.
    engine::Node* home = engine::Node::Create("Home", root);
    Open(MODE::SHOW_CODE);
    ASSERT_TRUE(RunTo("S_WAIT_ACTION2", 60)) << match->GetStateName();
    EXPECT_FALSE(tips->m_reqcb) << "no tip";
    EXPECT_TRUE(Active(CodeWindow()));
    EXPECT_EQ(CodeWindow()->GetComponent<engine::Image>()->color.w, 1.0f) << "the colour is left";
    EXPECT_FALSE(Active(Node("Image_InputArea")));
    // The button names stay the same from view to view while their work changes: here Cancel leads
    // to the text view and OK ends the matching view.
    EXPECT_EQ(ButtonText("Button_Cancel"), TP::Get(TID::qr_totext));
    EXPECT_EQ(ButtonText("Button_OK"), TP::Get(TID::qr_end));
    EXPECT_TRUE(Active(Node("Button_Camera")));
    engine::Node* qr = HierarchyUtility::FindGameObject(Node("Image_QRArea"), "QRteximg");
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(Active(qr));
    EXPECT_NE(qr->GetComponent<engine::Image>()->sprite, nullptr);
    EXPECT_EQ(HierarchyUtility::FindGameObject(match->m_panel.get(), "QRteximg2"), nullptr) << "no share copy";
    EXPECT_TRUE(home->activeSelf());
    bool shot = false;
    // The capture is replaced by a local function holding a reference to this test's variable;
    // ResetStatics in TearDown removes it.
    SocialConnectUtil::m_capture = [&](const std::string&) { shot = true; };
    Button("Button_Camera");
    ASSERT_TRUE(RunTo("S_SCREENSHOT1"));
    EXPECT_FALSE(ss->m_soc) << "the share flag stays off";
    ASSERT_TRUE(RunTo("S_WAIT_ACTION2", 200)) << match->GetStateName();
    EXPECT_TRUE(Active(CodeWindow())) << "back at the QR view";
    // Gives a late share thirty frames to reach the outbox before it is found empty.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_TRUE(OutboxEntries().empty()) << "nothing shared";
    // The text view leaves the info line as it was.
    const std::string info = Text("Text_InputInfo");
    Button("Button_Cancel");
    ASSERT_TRUE(RunTo("S_WAIT_ACTION3"));
    EXPECT_EQ(Text("Text_InputInfo"), info);
    EXPECT_EQ(Field()->text(), UICafeControl::encode_qrtext_for_display_work(*match->m_qrtext));
    // In the text view OK copies the displayed form, not the raw code. The message that follows
    // has to be closed before the screen answers its callback, with an empty string, and goes back
    // to MODE::none.
    Button("Button_OK");
    ASSERT_TRUE(RunTo("S_COPY_TO_CLIPBOARD1"));
    EXPECT_EQ(engine::Clipboard::GetText(), UICafeControl::encode_qrtext_for_display_work(*match->m_qrtext));
    Step(3);
    CloseMsg();
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedWith, std::optional<std::string>(""));
    EXPECT_EQ(match->m_mode, MODE::none);
}

// ---- GET_CODE ----

TEST_F(MatchingScreen, AFullListLosesItsFirstUnlockedEntryWithoutAQuestion) {
    // Ten entries, Locked and F1 to F9, fill the list to its limit of ten. Adding Kinako passes
    // over the locked first entry and drops F1, so F2 moves up to index 1, Kinako goes to the end
    // and the size stays ten.
    G::friend_list.emplace();
    G::friend_list->push_back(CafeRecords::Friend("Locked", true));
    for (int i = 1; i < 10; ++i) G::friend_list->push_back(CafeRecords::Friend("F" + std::to_string(i)));
    const std::string kinako = KinakoText();
    Open(MODE::GET_CODE);
    ASSERT_TRUE(RunTo("S_SHOW_SELECT1"));
    Step();
    Button("Button_InputData");
    ASSERT_TRUE(RunTo("S_SHOW_INPUTDATADLG7"));
    // The state names carry numbers because each course has its own copies: this one waits in
    // S_SHOW_INPUTDATADLG7 and pastes in S_PSTE1, the direct matching in S_SHOW_INPUTDATADLG and
    // S_PSTE.
    Paste(kinako, "S_SHOW_INPUTDATADLG7", "S_PSTE1");
    Button("Button_OK");
    ASSERT_TRUE(RunTo("S_SHOW_REGOK")) << match->GetStateName() << " " << Err();
    EXPECT_FALSE(TwoButtonShown()) << "no question";
    Step();
    Button("Button_EntryOK");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    EXPECT_TRUE(match->m_ok_getcode);
    ASSERT_EQ(G::friend_list->size(), 10u);
    EXPECT_EQ(G::friend_list->front().name, "Locked");
    EXPECT_EQ((*G::friend_list)[1].name, "F2") << "F1 dropped";
    EXPECT_EQ(G::friend_list->back().name, "Kinako");
}

// ---- The direct matching ----

TEST_F(MatchingScreen, WithABabyTheChildWarningComesBeforeTheHealthCheckOnBothRoads) {
    // Both gates are set to stop the player, the baby for the warning and closeness 3 for the
    // health message. Whichever shows first therefore tells the order.
    pp.set_cur_koham_form(KohamForm::baby);
    pp.set_closenessLevel(3);
    for (const char* road : {"Button_ScanCode", "Button_InputData"}) {
        SCOPED_TRACE(road);
        for (bool yes : {false, true}) {
            // The count runs on over the four passes, two roads by two answers, so each pass is
            // measured against its own start.
            const int before = closed;
            ToRoad(road);
            for (int i = 0; i < 5 && !TwoButtonShown(); ++i) Step();
            ASSERT_TRUE(TwoButtonShown()) << match->GetStateName();
            EXPECT_EQ(TwoButtonText(), TP::Get(TID::qr_kohamwarn));
            EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_NO"), TP::Get(TID::g_no));
            EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_YES"), TP::Get(TID::g_yes));
            EXPECT_FALSE(MsgShown()) << "no health message yet";
            Press(twobtn->m_panel.get(), yes ? "Button_YES" : "Button_NO");
            // Yes only goes on to the next gate, where the closeness is refused; No ends at once.
            // Either way the screen answers exactly once and no birth is counted.
            if (yes) {
                for (int i = 0; i < 10 && !MsgShown(); ++i) Step();
                EXPECT_EQ(MsgText(), TP::Get(TID::qr_notlevel));
                Step(3);
                CloseMsg();
            }
            ASSERT_TRUE(RunTo("S_WAIT_KICK", 60)) << match->GetStateName();
            EXPECT_EQ(closed, before + 1);
            EXPECT_EQ(pp.num_of_birth(), 0);
        }
    }
}

TEST_F(MatchingScreen, TheTypingViewSetsItsCaptionsAndLeavesTheOtherNodes) {
    // The QR view of a SHOW_CODE left the window's nodes in its state.
    Open(MODE::SHOW_CODE);
    ASSERT_TRUE(RunTo("S_WAIT_ACTION2", 60));
    Button("Button_OK");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    // The panel is kept between openings, so what the QR view left is noted here and must be the
    // same after the typing view opens: that view sets its captions and field and nothing of these
    // four.
    const bool qrArea = Active(Node("Image_QRArea")), inputArea = Active(Node("Image_InputArea"));
    const std::string info = Text("Text_InputDataInfo"), expiry = Text("Text_ExpirationDate");
    ToRoad("Button_InputData");
    ASSERT_TRUE(RunTo("S_SHOW_INPUTDATADLG"));
    // Fixed texts, the same although the language is set to English.
    EXPECT_EQ(ButtonText("Button_Cancel"), "ペースト");
    EXPECT_EQ(ButtonText("Button_OK"), "次へ");
    EXPECT_TRUE(Active(Node("InputField_Code")));
    EXPECT_FALSE(Active(Node("QRteximg")));
    // The field cannot be typed in; the code gets there through the paste button, which is why
    // Paste goes by the clipboard.
    EXPECT_TRUE(Field()->readOnly);
    EXPECT_EQ(Field()->text(), "");
    EXPECT_EQ(Active(Node("Image_QRArea")), qrArea);
    EXPECT_EQ(Active(Node("Image_InputArea")), inputArea);
    EXPECT_EQ(Text("Text_InputDataInfo"), info);
    EXPECT_EQ(Text("Text_ExpirationDate"), expiry);
}

TEST_F(MatchingScreen, TheConfirmationWindowShowsThePairAndNoClosesWithoutChange) {
    struct Case {
        Sex partner;
        bool partnerMale;
    };
    // Mochi is male, so the female partner could be paired and is declined with No, while the male
    // one is accepted with Yes to reach the refusal of equal sexes.
    for (const Case& c : {Case{Sex::FEMALE, false}, Case{Sex::MALE, true}}) {
        SCOPED_TRACE(static_cast<int>(c.partner));
        const std::string kinako = KinakoText(c.partner);
        ToRoad("Button_InputData");
        ASSERT_TRUE(RunTo("S_SHOW_INPUTDATADLG"));
        Paste(kinako, "S_SHOW_INPUTDATADLG", "S_PSTE");
        Button("Button_OK");
        ASSERT_TRUE(RunTo("S_SHOW_SCANDLG")) << match->GetStateName() << " " << Err();
        Step();
        engine::Node* w = Node("Image_ConfirmationWindow");
        ASSERT_TRUE(Active(w));
        EXPECT_EQ(TextOf(w, "Text_PartnerHamsterName"), "Kinako");
        EXPECT_EQ(Active(HierarchyUtility::FindGameObject(w, "Text_PartnerHamsterGenderMale")), c.partnerMale);
        EXPECT_EQ(Active(HierarchyUtility::FindGameObject(w, "Text_PartnerHamsterGenderFemale")), !c.partnerMale);
        // Golden like Mochi, because KinakoText changes the name and sex but not the breed.
        EXPECT_EQ(TextOf(w, "Text_PartnerHamsterType"), TP::GetHamsterType(HAMSTERTYPE::GOLDEN));
        EXPECT_EQ(TextOf(w, "Text_MyHamsterName"), "Mochi");
        EXPECT_TRUE(Active(HierarchyUtility::FindGameObject(w, "Text_MyHamsterGenderMale")));
        EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(w, "Text_MyHamsterGenderFemale")));
        EXPECT_EQ(TextOf(w, "Text_MyHamsterType"), TP::GetHamsterType(HAMSTERTYPE::GOLDEN));
        if (c.partnerMale) {
            // The same sex is refused after the confirmation.
            Button("Button_YES");
            EXPECT_FALSE(Active(w));
            for (int i = 0; i < 10 && !MsgShown(); ++i) Step();
            EXPECT_EQ(MsgText(), TP::Get(TID::qr_matcherr));
            Step(3);
            CloseMsg();
        } else {
            Button("Button_NO");
            EXPECT_FALSE(Active(w)) << "hidden at the first button";
        }
        // Both endings come back to waiting with no message left open, no birth counted and no
        // scene change asked for.
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 60)) << match->GetStateName();
        EXPECT_FALSE(MsgShown());
        EXPECT_EQ(pp.num_of_birth(), 0);
        EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    }
}
