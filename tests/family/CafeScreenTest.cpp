// The cafe screen's code roads, frame by frame with its template: the creation, the QR and text
// views of the own code with copy and share, the paste road of a partner's code with the full
// list question and the success window, the reading road of the tutorial, and the failures.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "data/StoreUrl.h"
#include "data/TP.h"
#include "engine/Clipboard.h"
#include "engine/device/CameraQRScanner.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "family/UICafeControl.h"
#include "framework/QRCodeEncoder.h"
#include "framework/QRCodeGen.h"
#include "framework/UI2BtnwinControl.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIFriendlistControl.h"
#include "session/TipsControl.h"
#include "session/UIMainControl.h"
#include "stage/SocialConnectUtil.h"
#include "tests/family/CafeRecords.h"
#include "tests/stage/PhotoWorld.h"
#include "util/DateTimeUtil.h"

namespace {

using MODE = UICafeControl::MODE;

// Steps the cafe screen through its states and checks what each road leaves in the panel, the
// clipboard, the share outbox and the friend list. SetUp builds the surroundings first (fixed
// clock, player, sleeping tip service, QR generator, templates, the question and list windows) and
// creates the screen last. A test sets the mode and callback with Open, then alternates RunTo with
// Button, and the callback counts the closings in closed. Partner codes are written by the same
// screen under a borrowed name, so the paste tests read back what the screen itself produces.
class CafeScreen : public PhotoWorld {
protected:
    void SetUp() override {
        PhotoWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        UICafeControl::ResetStatics();
        engine::Clipboard::Clear();
        // The clock is fixed before anything asks for the time, since Mochi's birth date is taken
        // from GameTime::now() below. It also lets expiry lines be compared with an exact moment.
        DateTime::SetNowOverride(kNow);
        GameTime::set_timezone(TimeSpan::FromHours(0));
        // Points the global at this fixture's own member, so TearDown has to clear it before the
        // fixture is destroyed.
        PP::current = &pp;
        CafeRecords::Mochi(pp, GameTime::now().AddDays(-2));
        // Starts with no list at all, which differs from an empty one; the tests that expect no
        // registration accept both.
        G::friend_list.reset();
        G::friend_list_max = 10;
        // Set before BeforeCreate, so a derived fixture can switch the safe area on and have the
        // screen created under it.
        G::isSafeArea = false;
        UIMainControl::panel_list.clear();
        // The tip service is there but asleep: the test sees each request and answers it.
        tips = engine::Node::Create("Tips", root)->AddComponent<TipsControl>();
        tips->SetEnabled(false);
        TipsControl::V = tips;
        engine::Node* qr = engine::Node::Create("QRCodeGen", root);
        qr->AddComponent<QRCodeGen>()->m_qrcon = engine::Ref<QRCodeEncoder>(qr->AddComponent<QRCodeEncoder>());
        // The templates come before the controls and before BeforeCreate, which may already look
        // up a prefab canvas by name.
        AddTemplate("2ButtonWindow");
        AddTemplate("StandInScreen");
        AddTemplate("friendUI");
        AddTemplate("matchingUI");
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        list = Create<UIFriendlistControl>("UIFriendlistControl");
        // The last moment to change the surroundings: the templates and the other windows exist,
        // the cafe screen does not yet.
        BeforeCreate();
        cafe = Create<UICafeControl>("UICafeControl");
        // Gives the creation up to ten frames to reach its idle state. Nothing fails here if it
        // does not; the creation test checks the state, and other tests fail at their first RunTo.
        for (int i = 0; i < 10 && cafe->GetStateName() != "S_WAIT_KICK"; ++i) Step();
    }
    // What a test lays out before the screen is made.
    virtual void BeforeCreate() {}
    // Clears the globals that point into this fixture or were changed by it, and leaves the
    // world's own teardown for last.
    void TearDown() override {
        TipsControl::V = nullptr;
        UICafeControl::ResetStatics();
        SocialConnectUtil::ResetStatics();
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        G::friend_list.reset();
        PlayerPrefsUtil::ResetTable();
        PhotoWorld::TearDown();
    }

    // Opens the screen in the mode; its callback records the closing.
    void Open(MODE mode) {
        // Only sets the request; no frame passes here. The idle screen takes it up on a later
        // Step, so a RunTo has to follow.
        cafe->m_mode = mode;
        cafe->m_kickcb = [this](const std::string& s) {
            ++closed;
            closedWith = s;
        };
    }
    // Steps until the cafe is in the state, at most n frames.
    bool RunTo(const std::string& state, int n = 30) {
        // The state is checked before each step, so no frame passes if the screen is already
        // there. It also stops as soon as the state is entered, which is why tests take one more
        // Step before they read a message that state shows.
        for (int i = 0; i < n && cafe->GetStateName() != state; ++i) Step();
        return cafe->GetStateName() == state;
    }
    // Closes the message window once it waits for its button.
    void Dismiss() {
        Step(3);
        CloseMsg();
    }
    // Answers the pending tip, if any.
    void AnswerTip() {
        // The request is taken out before it is called, so one tip cannot be answered twice and
        // the callback is free to place a new request. With nothing pending, nothing is counted.
        if (auto cb = std::exchange(tips->m_reqcb, nullptr)) {
            ++tipsAsked;
            cb();
        }
    }
    // Opens SHOW_CODE and steps to the QR view waiting for a button.
    bool ToQrView() {
        Open(MODE::SHOW_CODE);
        if (!RunTo("S_SHOWTIPS")) return false;
        // The state needs a frame to place its tip request; answering before that would find
        // nothing, and the screen would go on waiting for the tip.
        Step();
        AnswerTip();
        return RunTo("S_WAIT_ACTION2");
    }
    void Button(const std::string& name) {
        // One frame goes by so that the screen can act on the press before the test looks at it.
        Send(cafe, name);
        Step();
    }
    engine::Node* Node(const std::string& name) const {
        return HierarchyUtility::FindGameObject(cafe->m_panel.get(), name);
    }
    engine::Node* CodeWindow() const { return Node("Image_InputCodeWindow"); }
    std::string Text(const std::string& name) const { return TextOf(cafe->m_panel.get(), name); }
    // Some names occur in more than one window, such as Text_Cancel and Text_ExpirationDate, so
    // the search starts at the named window and not at the panel.
    std::string TextIn(const std::string& window, const std::string& name) const { return TextOf(Node(window), name); }
    std::string ButtonText(const std::string& button) const {
        engine::Node* b = HierarchyUtility::FindGameObject(CodeWindow(), button);
        auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
        // A missing button or label gives a readable mismatch in the test output instead of a null
        // access.
        return t ? t->text : "(none)";
    }
    bool Active(engine::Node* n) const { return n && n->activeSelf(); }
    engine::InputField* Field() const {
        engine::Node* n = HierarchyUtility::FindGameObject(CodeWindow(), "InputField_Code");
        return n ? n->GetComponent<engine::InputField>() : nullptr;
    }
    std::string ExpiryLine(const DateTime& t) const {
        // Built from the same text id and time format as the tests expect on screen, so they fix
        // the moment of expiry and not the wording.
        return TP::Get(TID::qr_expired, {DateTimeUtil::ToLocalShortString(t)});
    }
    // A code of a female Kinako written by the cafe, in its text form.
    std::string KinakoText() {
        // The writer describes whoever the player is at the moment, so the player becomes Kinako
        // for the length of the call. The name is saved and restored, while the sex goes back to
        // the fixed MALE of Mochi. It must run while the test does not need the player's own data.
        const std::string name = pp.name();
        pp.set_name("Kinako");
        pp.set_sex(Sex::FEMALE);
        const std::string code = cafe->qrstring().value_or("");
        pp.set_name(name);
        pp.set_sex(Sex::MALE);
        return UICafeControl::encode_qrtext_for_display_work(code);
    }
    // Pastes the text through the clipboard and the paste button.
    void Paste(const std::string& text, const char* wait = "S_SHOW_INPUTDATADLG7") {
        engine::Clipboard::SetText(text);
        // In the paste view the cancel button carries the paste label, so this press reads the
        // clipboard.
        Button("Button_Cancel");
        // The awaited view decides which paste state must be passed: S_PSTE1 for the normal road,
        // S_PSTE2 for the tutorial. A failed ASSERT in here leaves only this helper, and the
        // calling test carries on.
        ASSERT_TRUE(RunTo(wait == std::string("S_SHOW_INPUTDATADLG7") ? "S_PSTE1" : "S_PSTE2")) << cafe->GetStateName();
        ASSERT_TRUE(RunTo(wait)) << cafe->GetStateName();
    }
    // Pastes the text and goes on to the check.
    void PasteAndGoOn(const std::string& text) {
        Paste(text);
        Button("Button_OK");
    }
    // Opens GET_CODE and steps into the paste view.
    void ToPasteView(MODE mode = MODE::GET_CODE) {
        Open(mode);
        // The two modes run through parallel states: GET_CODE through S_SHOW_SELECT1 and
        // S_SHOW_INPUTDATADLG7, the tutorial through S_SHOW_SELECT2 and S_SHOW_INPUTDATADLG8.
        ASSERT_TRUE(RunTo(mode == MODE::GET_CODE ? "S_SHOW_SELECT1" : "S_SHOW_SELECT2"));
        Step();
        Button("Button_InputData");
        ASSERT_TRUE(RunTo(mode == MODE::GET_CODE ? "S_SHOW_INPUTDATADLG7" : "S_SHOW_INPUTDATADLG8"))
            << cafe->GetStateName();
    }
    static FriendList::Item Friend(const std::string& name, bool locked = false) {
        return CafeRecords::Friend(name, locked);
    }

    // Noon UTC on 10 March 2026. The codes last 120 hours, so the expected expiry is noon UTC on
    // 15 March.
    static inline const DateTime kNow = DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc);
    PP pp;
    TipsControl* tips = nullptr;
    UI2BtnwinControl* twobtn = nullptr;
    UIFriendlistControl* list = nullptr;
    UICafeControl* cafe = nullptr;
    // Counts over all openings in one test and is not reset by Open, so a second closing is
    // expected as 2.
    int closed = 0;
    // Stays unset until the callback runs, which tells "never called" apart from "called with an
    // empty string".
    std::optional<std::string> closedWith;
    int tipsAsked = 0;
};

}  // namespace

TEST_F(CafeScreen, CreationListsThePanelWiresItsButtonsAndHidesIt) {
    ASSERT_NE(cafe->m_panel.get(), nullptr);
    EXPECT_EQ(cafe->m_panel->parent(), canvas->node());
    EXPECT_FALSE(cafe->m_panel->activeSelf());
    EXPECT_EQ(cafe->GetStateName(), "S_WAIT_KICK");
    bool listed = false;
    // Compared by node, not by name, so an entry for another panel does not count.
    for (const auto& p : UIMainControl::panel_list) listed = listed || p.get() == cafe->m_panel.get();
    EXPECT_TRUE(listed);
    // ENTER_S for every button whose name has no "Exit".
    for (const char* b : {"Button_ScanCode", "Button_InputData", "Button_OK", "Button_Camera", "Button_EntryOK"}) {
        auto* relay = Node(b) ? Node(b)->GetComponent<UIButtonEvent>() : nullptr;
        ASSERT_NE(relay, nullptr) << b;
        EXPECT_EQ(relay->m_se, SoundManager::SE_KIND::ENTER_S) << b;
    }
    // Every node the code roads use is in the template.
    for (const char* n : {"Image_TransBG",
                          "Image_MatchingSelectWindow",
                          "Text_MatchingSelectInfo",
                          "Text_ShowCode",
                          "Text_ScanCode",
                          "Text_InputData",
                          "Button_ShowCode",
                          "Button_ScanCode",
                          "Image_ShowCodeWindow",
                          "Image_InputCodeWindow",
                          "Image_QRArea",
                          "Text_ExpirationDate",
                          "Image_InputArea",
                          "Text_InputCode",
                          "InputField_Code",
                          "Text_InputDataInfo",
                          "Text_InputInfo",
                          "Button_OK",
                          "Text_OK",
                          "Button_Camera",
                          "Image_FriendEntryWindow",
                          "Text_FriendEntryInfo",
                          "Text_FriendEntrySuccess",
                          "Image_SocialCapBg",
                          "Image_SocialCapBottom",
                          "Text_ImageAnchor",
                          "Image_MatchingTop",
                          "Image_MatchingBottom"})
        EXPECT_NE(Node(n), nullptr) << n;
    // The QR area has an expiry text of the same name, so the general search above would be
    // satisfied by that one alone.
    EXPECT_NE(CodeWindow()->Find("Text_ExpirationDate"), nullptr) << "the window's own expiry line";
}

// A panel made ready under the persistent root, with an exit button of its own.
class CafeScreenReadyPanel : public CafeScreen {
protected:
    void BeforeCreate() override {
        engine::Canvas* tmpl = UIUtil::GetCanvasInPrefab("matchingUI");
        // Lays out a copy of the template's panel under the name the screen is expected to look
        // for, before the screen is created.
        ready = engine::Node::Instantiate(HierarchyUtility::FindGameObject(tmpl->node(), "Panel"), root, false);
        ready->SetName("Panel_matchingUI");
        // Cloned from Button_OK, so the two buttons differ in nothing but their names, and a
        // different sound can only come from the name.
        exitButton = engine::Node::Instantiate(HierarchyUtility::FindGameObject(ready, "Button_OK"), ready, false);
        exitButton->SetName("Button_Exit");
    }
    engine::Node* ready = nullptr;
    engine::Node* exitButton = nullptr;
};

TEST_F(CafeScreenReadyPanel, IsReusedAndItsExitButtonSoundsCancel) {
    // The very same node is expected: a second panel built from the template would also look right
    // but fail here.
    EXPECT_EQ(cafe->m_panel.get(), ready);
    EXPECT_EQ(exitButton->GetComponent<UIButtonEvent>()->m_se, SoundManager::SE_KIND::CANCEL);
    EXPECT_EQ(Node("Button_OK")->GetComponent<UIButtonEvent>()->m_se, SoundManager::SE_KIND::ENTER_S);
}

// A device with unsafe margins of 30 pixels at the top and the bottom.
class CafeScreenSafeArea : public CafeScreen {
protected:
    void BeforeCreate() override {
        G::isSafeArea = true;
        G::isXR = false;
        // Position and scale are globals shared with other tests, so both are kept here and put
        // back in TearDown.
        savedPos = G::safeAreaPos;
        savedScale = G::safeAreaScale;
        G::safeAreaPos = engine::Vec2(0.0f, 30.0f);
    }
    void TearDown() override {
        G::isSafeArea = false;
        G::safeAreaPos = savedPos;
        G::safeAreaScale = savedScale;
        CafeScreen::TearDown();
    }
    engine::Vec2 savedPos, savedScale;
};

TEST_F(CafeScreenSafeArea, GrowsTheTopBarIntoTheMargin) {
    engine::RectTransform* top = engine::RectOf(Node("Image_MatchingTop"));
    ASSERT_NE(top, nullptr);
    // The bar is expected at 110 units: its 90, and 20 more for the 30 pixel margin.
    EXPECT_FLOAT_EQ(top->sizeDelta.y, 90.0f + 20.0f);
}

TEST_F(CafeScreen, TheChoiceTextsAreLocalizedAndShowCodeStaysHidden) {
    Open(MODE::GET_CODE);
    ASSERT_TRUE(RunTo("S_SHOW_SELECT1"));
    EXPECT_EQ(Text("Text_MatchingSelectInfo"), TP::Get(TID::qr_select));
    EXPECT_EQ(Text("Text_ShowCode"), TP::Get(TID::qr_dispmyqr));
    EXPECT_EQ(Text("Text_ScanCode"), TP::Get(TID::qr_readsomeoneqr));
    EXPECT_EQ(Text("Text_InputData"), TP::Get(TID::qr_inputdata));
    EXPECT_EQ(TextIn("Image_MatchingSelectWindow", "Text_Cancel"), TP::Get(TID::g_cancel));
    EXPECT_FALSE(Active(Node("Button_ShowCode")));
    EXPECT_TRUE(Active(Node("Image_MatchingSelectWindow")));
    Button("Button_Cancel");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    // Cancelling still calls back, once and with an empty string, and the mode returns to none; a
    // mode left set would not let the screen rest in S_WAIT_KICK.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedWith, std::optional<std::string>(""));
    EXPECT_EQ(cafe->m_mode, MODE::none);
    EXPECT_FALSE(cafe->m_panel->activeSelf());
}

TEST_F(CafeScreen, TheQrViewShowsThePictureTheExpiryAndRenewsTheShareCopy) {
    // Shown beforehand, so that hiding it on opening and bringing it back on closing can both be
    // seen.
    list->m_panel->SetActive(true);
    ASSERT_TRUE(ToQrView()) << cafe->GetStateName();
    EXPECT_EQ(tipsAsked, 1);
    EXPECT_FALSE(list->m_panel->activeSelf()) << "the friend list is hidden";
    engine::Node* window = CodeWindow();
    ASSERT_TRUE(Active(window));
    const engine::Vec4 colour = window->GetComponent<engine::Image>()->color;
    // 0.0703125 is 9/128, which a float holds exactly, so plain equality works for the dimmed
    // window.
    EXPECT_EQ(colour, engine::Vec4(1.0f, 1.0f, 1.0f, 0.0703125f));
    EXPECT_EQ(Text("Text_InputDataInfo"), TP::Get(TID::qr_myhamdata));
    EXPECT_EQ(ButtonText("Button_Cancel"), TP::Get(TID::qr_totext));
    EXPECT_EQ(ButtonText("Button_OK"), TP::Get(TID::qr_end));
    EXPECT_TRUE(Active(Node("Button_Camera")));
    EXPECT_FALSE(Active(Node("Image_InputArea")));
    EXPECT_EQ(TextIn("Image_QRArea", "Text_ExpirationDate"), ExpiryLine(kNow.AddHours(120)));
    engine::Node* qr = HierarchyUtility::FindGameObject(Node("Image_QRArea"), "QRteximg");
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->activeSelf());
    engine::RectTransform* r = engine::RectOf(qr);
    EXPECT_EQ(r->localPivotPosition(), engine::Vec2(0.0f, -10.0f));
    EXPECT_EQ(r->sizeDelta, engine::Vec2(280.0f, 280.0f));
    auto* image = qr->GetComponent<engine::Image>();
    ASSERT_TRUE(image->sprite && image->sprite->texture);
    // The picture holds the code.
    EXPECT_EQ(engine::CameraQRScanner::Decode(*image->sprite->texture), std::vector<std::string>{*cafe->m_qrtext});
    engine::Node* anchor = Node("Text_ImageAnchor");
    // A second picture hangs under the share anchor, apart from the one in the QR area. It is what
    // the share test later captures, so it has its own pivot and place.
    engine::Node* copy = HierarchyUtility::FindGameObject(anchor, "QRteximg2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(engine::RectOf(copy)->pivot, engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(engine::RectOf(copy)->anchorMin, engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(engine::RectOf(copy)->localPivotPosition(), engine::Vec2(0.0f, 300.0f));

    // The text view and back: a second tip and a renewed copy, still one.
    Button("Button_Cancel");
    ASSERT_TRUE(RunTo("S_WAIT_ACTION3"));
    EXPECT_EQ(Text("Text_InputInfo"), TP::Get(TID::qr_exphowcopy));
    EXPECT_EQ(ButtonText("Button_Cancel"), TP::Get(TID::qr_toqr));
    EXPECT_EQ(ButtonText("Button_OK"), TP::Get(TID::qr_copy));
    EXPECT_FALSE(Active(Node("Image_QRArea")));
    EXPECT_FALSE(Active(Node("Button_Camera")));
    EXPECT_TRUE(Active(Node("Image_InputArea")));
    EXPECT_EQ(CodeWindow()->Find("Text_ExpirationDate")->GetComponent<engine::Text>()->text,
              ExpiryLine(kNow.AddHours(120)));
    ASSERT_NE(Field(), nullptr);
    EXPECT_TRUE(Field()->readOnly);
    EXPECT_EQ(Field()->lineType, engine::InputField::LineType::MultiLineNewline);
    EXPECT_EQ(Field()->text(), UICafeControl::encode_qrtext_for_display_work(*cafe->m_qrtext));
    Button("Button_Cancel");
    ASSERT_TRUE(RunTo("S_SHOWTIPS"));
    Step();
    AnswerTip();
    ASSERT_TRUE(RunTo("S_WAIT_ACTION2"));
    EXPECT_EQ(tipsAsked, 2);
    int copies = 0;
    // Each match adds one. Coming back to the QR view makes the copy again, and the count would be
    // 2 if the earlier one had stayed.
    for (int i = 0; i < anchor->childCount(); ++i) copies += anchor->GetChild(i)->name() == "QRteximg2";
    EXPECT_EQ(copies, 1);

    // Any other button closes: the colour and the friend list come back.
    Button("Button_OK");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(window->GetComponent<engine::Image>()->color, engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(list->m_panel->activeSelf());
    EXPECT_FALSE(cafe->m_code_shared);
}

TEST_F(CafeScreen, TheTextViewCopiesTheTextFormAndCloses) {
    ASSERT_TRUE(ToQrView());
    Button("Button_Cancel");
    ASSERT_TRUE(RunTo("S_WAIT_ACTION3"));
    Button("Button_OK");
    ASSERT_TRUE(RunTo("S_COPY_TO_CLIPBOARD1"));
    // The state needs its frames to fill the clipboard and to raise the message before either can
    // be read.
    Step(2);
    EXPECT_EQ(engine::Clipboard::GetText(), UICafeControl::encode_qrtext_for_display_work(*cafe->m_qrtext));
    EXPECT_TRUE(MsgShown());
    // The literal is Japanese although SetUp chooses English, so this message is not expected to
    // follow the language.
    EXPECT_EQ(MsgText(), "クリップボードにコピーしました。");
    Dismiss();
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    EXPECT_EQ(closed, 1);
}

TEST_F(CafeScreen, TheShareTakesTheCodeWindowAwaySharesTheTextAndComesBack) {
    engine::Node* scroll = HierarchyUtility::FindGameObject(list->m_panel.get(), UIFriendlistControl::SCROLLVIEW);
    // The list is opened for real, because the share has to hide its scroll view and that exists
    // only once the list view is built.
    list->m_mode = UIFriendlistControl::MODE::VIEW_AND_ADD;
    list->m_kickcb = [](const std::string&) {};
    Step(3);  // the list view is built
    // Looked up again now that the view is built; this is the node the capture hook and the later
    // checks use.
    scroll = HierarchyUtility::FindGameObject(list->m_panel.get(), UIFriendlistControl::SCROLLVIEW);
    ASSERT_NE(scroll, nullptr);
    // Left unset if the capture never runs, so the later comparison with false also proves that a
    // shot was taken.
    std::optional<bool> scrollDuringShot;
    // Stands in for the screen capture. It notes whether the list is visible at that moment and
    // writes the QR copy as a PNG to the given path, so the shared image can be decoded
    // afterwards.
    SocialConnectUtil::m_capture = [&](const std::string& path) {
        scrollDuringShot = scroll->activeSelf();
        // The shot of the share frame: the copy of the QR picture is what matters here.
        engine::Node* copy = HierarchyUtility::FindGameObject(Node("Text_ImageAnchor"), "QRteximg2");
        const auto tex = copy->GetComponent<engine::Image>()->sprite->texture;
        const auto bytes = tex->EncodeToPNG();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    ASSERT_TRUE(ToQrView());
    Button("Button_Camera");
    ASSERT_TRUE(RunTo("S_SCREENSHOT1"));
    EXPECT_FALSE(Active(Node("Image_TransBG")));
    EXPECT_FALSE(Active(CodeWindow()));
    EXPECT_TRUE(Active(Node("Image_SocialCapBg")));
    // The share takes an unknown number of frames, so this waits for the outbox entry, up to 120
    // frames, before asking for the way back to the QR view.
    for (int i = 0; i < 120 && OutboxEntries().empty(); ++i) Step();
    ASSERT_TRUE(RunTo("S_WAIT_ACTION2", 200)) << cafe->GetStateName();
    EXPECT_EQ(scrollDuringShot, std::optional<bool>(false));
    EXPECT_TRUE(scroll->activeSelf());
    EXPECT_TRUE(cafe->m_code_shared);
    EXPECT_TRUE(Active(Node("Image_TransBG")));
    EXPECT_TRUE(Active(CodeWindow()));
    EXPECT_FALSE(Active(Node("Image_SocialCapBg")));
    const auto entries = OutboxEntries();
    ASSERT_EQ(entries.size(), 1u);
    // Taken from the game's own counter and cut to whole days, so the expected text follows the
    // state of the world and not a fixed number.
    const int days = static_cast<int>(G::gp().staying_days());
    EXPECT_EQ(ReadText(entries[0] / "text.txt"),
              "Mochi ♂ " + std::to_string(days) + " days\n\n" + TP::Get(TID::share_mycode) + " " +
                  ExpiryLine(kNow.AddHours(120)) + "\n" +
                  UICafeControl::encode_qrtext_for_display_work(*cafe->m_qrtext) + "\n\n" + TP::Get(TID::share_dlmsg) +
                  "\n" + StoreUrl::url() + "\n\n" + TP::Get(TID::share_tag));
    // The store address is already part of the text, so the separate link is expected to be empty.
    EXPECT_EQ(ReadText(entries[0] / "link.txt"), "");
    std::ifstream in(entries[0] / "image.png", std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto shot = engine::Texture::FromImageBytes(png);
    ASSERT_NE(shot, nullptr);
    // Closes the circle: the image that reached the outbox must read back as exactly the code the
    // screen holds.
    EXPECT_EQ(engine::CameraQRScanner::Decode(*shot), std::vector<std::string>{*cafe->m_qrtext});
    // Shared stays true until the close, which calls back once with nothing.
    Button("Button_OK");
    EXPECT_TRUE(cafe->m_code_shared);
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedWith, std::optional<std::string>(""));
    EXPECT_EQ(cafe->m_mode, MODE::none);
}

TEST_F(CafeScreen, AFailedHealthCheckOrWriterClosesWithoutACode) {
    // Level 10 is refused, while Mochi's usual 12 passes in the second half, so the limit lies
    // above 10 and no higher than 12.
    pp.set_closenessLevel(10);
    Open(MODE::SHOW_CODE);
    ASSERT_TRUE(RunTo("S_SHOWERROR7"));
    Step();
    EXPECT_EQ(MsgText(), TP::Get(TID::qr_notlevel));
    Dismiss();
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60)) << cafe->GetStateName() << " msg " << MsgShown();
    EXPECT_EQ(closed, 1);
    // The check comes before the writer, so no code may exist after a refusal.
    EXPECT_FALSE(cafe->m_qrtext);
    // The writer fails: an error line, the screen closes, nothing reaches the encoder or the share.
    pp.set_closenessLevel(12);
    // A static switch, so it outlasts this screen; SetUp and TearDown both call ResetStatics
    // around each test.
    UICafeControl::s_fail_qrstring = true;
    Open(MODE::SHOW_CODE);
    ASSERT_TRUE(RunTo("S_CREATE_QRCODE1"));
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    // The count goes on from the first opening: one closing for the refused level, one for the
    // failed writer.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(cafe->m_qrtex, nullptr);
    EXPECT_TRUE(OutboxEntries().empty());
    bool line = false;
    for (const std::string& t : ErrorBoxTexts())
        line = line || t.rfind("{4CFD6241-2E20-4E6E-ACB3-00D336082BF8}", 0) == 0;
    EXPECT_TRUE(line);
}

TEST_F(CafeScreen, APastedCodeIsCheckedAndRegisteredWithItsExpiry) {
    // Written while the screen is idle and before the view opens, because it borrows the player's
    // name and sex for a moment.
    const std::string kinako = KinakoText();
    ToPasteView();
    EXPECT_EQ(Text("Text_InputDataInfo"), TP::Get(TID::qr_readfrienddata));
    EXPECT_EQ(Text("Text_InputInfo"), TP::Get(TID::qr_paste_exp));
    EXPECT_EQ(ButtonText("Button_Cancel"), TP::Get(TID::qr_paste));
    EXPECT_EQ(ButtonText("Button_OK"), TP::Get(TID::qr_next));
    EXPECT_FALSE(Active(Node("Image_QRArea")));
    EXPECT_FALSE(Active(CodeWindow()->Find("Text_ExpirationDate")));
    EXPECT_TRUE(Field()->readOnly);
    EXPECT_EQ(Field()->text(), "");
    // Two pastes: the second text stays.
    Paste("something else");
    EXPECT_EQ(Field()->text(), "something else");
    PasteAndGoOn(kinako);
    ASSERT_TRUE(RunTo("S_SHOW_REGOK"));
    Step();
    EXPECT_TRUE(Active(Node("Image_FriendEntryWindow")));
    EXPECT_EQ(Text("Text_FriendEntryInfo"), TP::Get(TID::fl_register_success_title));
    EXPECT_EQ(Text("Text_FriendEntrySuccess"),
              TP::Get(TID::fl_regerter_success, {DateTimeUtil::ToLocalShortString(cafe->m_spouse_expired)}));
    // Compared in the displayed form, so a difference that the short format does not show is
    // accepted.
    EXPECT_EQ(DateTimeUtil::ToLocalShortString(cafe->m_spouse_expired),
              DateTimeUtil::ToLocalShortString(kNow.AddHours(120)));
    Button("Button_EntryOK");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    // The result is read after the closing, when it tells the caller whether a partner was
    // registered.
    EXPECT_TRUE(cafe->m_ok_getcode);
    ASSERT_TRUE(G::friend_list);
    ASSERT_EQ(G::friend_list->size(), 1u);
    EXPECT_EQ(G::friend_list->front().name, "Kinako");
    EXPECT_EQ(G::friend_list->front().sex, Sex::FEMALE);
}

TEST_F(CafeScreen, AnEmptyOrMarkerlessPasteIsRefusedAsBadData) {
    for (const std::string& text : {std::string(), std::string("no markers here")}) {
        ToPasteView();
        // For the empty text the paste is skipped and the field stays as it was opened, so the
        // next button meets an empty string. Both cases end in the same refusal.
        if (!text.empty()) Paste(text);
        Button("Button_OK");
        ASSERT_TRUE(RunTo("S_SHOWERROR10"));
        Step();
        EXPECT_EQ(MsgText(), TP::Get(TID::qr_errdata)) << text;
        Dismiss();
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
        EXPECT_FALSE(cafe->m_ok_getcode);
        EXPECT_FALSE(G::friend_list && !G::friend_list->empty());
    }
}

TEST_F(CafeScreen, AFullListAsksFirstYesDropsTheOldestUnlockedAndNoChangesNothing) {
    const std::string kinako = KinakoText();
    // "No" comes first, and the same screen is opened again for "yes", so a refusal must not leave
    // anything behind. The list is built afresh in each pass.
    for (const bool yes : {false, true}) {
        G::friend_list.emplace();
        // Ten entries reach the maximum set in SetUp, and only the oldest, F0, is locked.
        for (int i = 0; i < 10; ++i) G::friend_list->push_back(Friend("F" + std::to_string(i), i == 0));
        const auto before = *G::friend_list;
        ToPasteView();
        PasteAndGoOn(kinako);
        ASSERT_TRUE(RunTo("S_FULL_WARNING"));
        Step(2);
        EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_MessageWindow"), TP::Get(TID::fl_max));
        EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_NO"), TP::Get(TID::ph_cancel));
        EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_YES"), TP::Get(TID::ph_ok));
        Step(3);
        // The answer is pressed in the question window's own panel, not sent to the cafe, which
        // only receives the result.
        Press(twobtn->m_panel.get(), yes ? "Button_YES" : "Button_NO");
        if (yes) {
            ASSERT_TRUE(RunTo("S_SHOW_REGOK", 60));
            Step();
            Button("Button_EntryOK");
        }
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
        if (!yes) {
            // The whole list is compared with the copy taken before, so a changed order or a
            // changed entry would also fail.
            EXPECT_EQ(*G::friend_list, before);
            EXPECT_FALSE(cafe->m_ok_getcode);
            continue;
        }
        EXPECT_TRUE(cafe->m_ok_getcode);
        // F0 is locked, so F1 is the oldest that may go. F0 keeps index 0, F2 moves up from 2 to
        // 1, and Kinako is added at the end.
        EXPECT_EQ((*G::friend_list)[1].name, "F2");
        EXPECT_EQ(G::friend_list->back().name, "Kinako");
    }
}

TEST_F(CafeScreen, TheTutorialRoadReadsTheCodeButLeavesTheListAlone) {
    const std::string kinako = KinakoText();
    ToPasteView(MODE::TUTO_GET_CODE);
    Paste(kinako, "S_SHOW_INPUTDATADLG8");
    Button("Button_OK");
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    EXPECT_TRUE(cafe->m_ok_getcode);
    // The tutorial hands the partner on through the spouse data and not through the list, which
    // therefore stays unset or empty.
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Kinako"));
    EXPECT_FALSE(G::friend_list && !G::friend_list->empty());
    // A bad paste shows its message and leaves the result false.
    ToPasteView(MODE::TUTO_GET_CODE);
    Button("Button_OK");
    ASSERT_TRUE(RunTo("S_SHOWERROR11"));
    Step();
    EXPECT_EQ(MsgText(), TP::Get(TID::qr_errdata));
    Dismiss();
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    EXPECT_FALSE(cafe->m_ok_getcode);
}

TEST_F(CafeScreen, AnUnknownModeRaisesTheSiteError) {
    std::vector<std::string> raised;
    // Collects only messages logged as exceptions; ordinary errors and warnings do not count.
    const int sub = engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Exception) raised.push_back(m);
    });
    // A value outside the named modes, set directly together with a callback, so the screen starts
    // and finds no road for it.
    cafe->m_mode = static_cast<MODE>(7);
    cafe->m_kickcb = [](const std::string&) {};
    Step(5);
    // The handler writes into a local vector, so it has to be removed before the test function
    // ends.
    engine().log().Unsubscribe(sub);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.front(), "{6A046C79-7675-4426-84EB-4A2DE10479F2}");
    EXPECT_EQ(cafe->GetStateName(), "S_OBS");
}
