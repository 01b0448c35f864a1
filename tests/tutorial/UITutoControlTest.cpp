// The tutorial screen: its kick and answer, its parts, guide window and markers, texts, the name
// field, its creation and the opening episode's wipe.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/TID.h"
#include "data/TP.h"
#include "util/EnumUtil.h"
#include "util/StringUtil.h"
#include "engine/ui/Sprite.h"
#include "engine/UiTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButtonEvent.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "tests/tutorial/TutoScreenWorld.h"

namespace {

// Adds an answer log and a few lookups to the shared screen world. Button names land in the log in
// the order in which the kick callback delivers them, so a test steps until the log is no longer
// empty and then compares the whole list.
class TutoScreen : public TutoScreenWorld {
protected:
    // The language is global state in G. A test that switched it to ENG would hand it on to the
    // tests after it, so it goes back to JP here, before the base class takes its world down.
    void TearDown() override {
        G::set_language(Lang::JP);
        TutoScreenWorld::TearDown();
    }
    // Captures the fixture and appends to its member list, so an answer stays readable after the
    // callback itself has been dropped by the screen.
    void Kick() {
        tuto->Kick([this](const std::string& n) { answers.push_back(n); });
    }
    // A missing node and a node without an Image both give "(none)", so a comparison fails with
    // readable text instead of running into a null pointer.
    std::string SpriteOf(engine::Node* root, const std::string& name) const {
        engine::Node* n = Node(root, name);
        auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
        return image ? image->spriteName() : "(none)";
    }
    // The holder is a sibling of the placeholder, so the search starts at the placeholder's
    // parent. The result is null when no guide window is open. The placeholder itself must still
    // exist, since its parent is read without a check.
    engine::Node* Guide() const {
        engine::Node* placeholder = TutoNode("Image_GuidWindow");
        return placeholder->parent()->Find(UITutoControl::kGuideHolder);
    }
    // Guide() returns a single node and would not reveal a leftover second holder. This walks the
    // direct children instead; each name comparison adds 0 or 1 to the count.
    int GuideHolders() const {
        engine::Node* parent = TutoNode("Image_GuidWindow")->parent();
        int n = 0;
        for (int i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->name() == UITutoControl::kGuideHolder;
        return n;
    }
    std::vector<std::string> answers;
};

}  // namespace

// ---- Kick and answer.

TEST_F(TutoScreen, AKickGetsTheNextPressOnceAndNeitherKickNorAnswerTouchesThePanel) {
    // Runs the whole exchange with the panel hidden and then shown. The active state is compared
    // after the kick and again after the answer, so a change made by either one would be noticed.
    for (bool shown : {false, true}) {
        tuto->show(shown);
        answers.clear();
        Kick();
        Step();
        EXPECT_EQ(tuto->m_panel->activeSelf(), shown);
        Press(tuto->m_panel.get(), "Button_AgreeYES");
        ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, std::vector<std::string>{"Button_AgreeYES"});
        // The callback is gone once it has answered: one kick pays for one press, and a further
        // answer needs a new kick.
        EXPECT_FALSE(tuto->m_kickcb);
        EXPECT_EQ(tuto->m_panel->activeSelf(), shown);
        Press(tuto->m_panel.get(), "Button_AgreeNO");  // no callback now: lost
        Step(5);
        EXPECT_EQ(answers.size(), 1u);
        Kick();
        Step(3);
        EXPECT_EQ(answers.size(), 1u) << "a lost press is not kept for the next kick";
    }
}

TEST_F(TutoScreen, ACallbackAssignedWhileWaitingReplacesTheOldOne) {
    // Stays empty to the end. It is filled through the first callback, which must not be called
    // once another has taken its place.
    std::vector<std::string> older;
    tuto->Kick([&](const std::string& n) { older.push_back(n); });
    Step(2);
    // Makes sure the first kick is already being waited on. Without this the second callback could
    // be set before the wait began, and the test would not cover a replacement in the middle of
    // it.
    ASSERT_EQ(tuto->GetStateName(), "S_WAIT_EVENT");
    Kick();
    Press(tuto->m_panel.get(), "Button_GenderMale");
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"Button_GenderMale"});
    EXPECT_TRUE(older.empty());
}

TEST_F(TutoScreen, EachButtonPlaysTheSoundItsNameChooses) {
    struct Case {
        engine::Node* panel;
        const char* button;
        SoundManager::SE_KIND se;
    };
    engine::Node* p = tuto->m_panel.get();
    // An ending in NO does not settle the sound: Button_AgreeNO gives CANCEL, while Button_NO of
    // the third window gives ENTER_S. The Next and Back buttons of the tutorial text are silent,
    // and Button_HelpExit counts as a cancel although its name holds no NO.
    for (const Case& c : {Case{p, "Button_AgreeNO", SoundManager::SE_KIND::CANCEL},
                          Case{p, "Button_TypeDecideNO", SoundManager::SE_KIND::CANCEL},
                          Case{p, "Button_TutorialTextNext", SoundManager::SE_KIND::NONE},
                          Case{p, "Button_TutorialTextBack", SoundManager::SE_KIND::NONE},
                          Case{p, "Button_AgreeYES", SoundManager::SE_KIND::ENTER_S},
                          Case{p, "Button_NamingOK", SoundManager::SE_KIND::ENTER_S},
                          Case{help->m_panel.get(), "Button_HelpExit", SoundManager::SE_KIND::CANCEL},
                          Case{win->m_panel.get(), "Button_NO", SoundManager::SE_KIND::ENTER_S},
                          Case{win->m_panel.get(), "Button_YES", SoundManager::SE_KIND::ENTER_S}}) {
        engine::Node* b = Node(c.panel, c.button);
        ASSERT_NE(b, nullptr) << c.button;
        auto* relay = b->GetComponent<UIButtonEvent>();
        ASSERT_NE(relay, nullptr) << c.button;
        EXPECT_EQ(relay->m_se, c.se) << c.button;
    }
}

// ---- Parts.

TEST_F(TutoScreen, HideAllHidesTheEighteenPartsInOrderAndLeavesThePanel) {
    tuto->show(true);
    // Shows all parts first, so that finding them hidden later is the work of hide_all and not
    // just their state at the start.
    for (const std::string& part : UITutoControl::AllParts()) tuto->show_parts(part, true);
    tuto->hide_all();
    EXPECT_TRUE(tuto->m_panel->activeSelf());
    for (const std::string& part : UITutoControl::AllParts()) EXPECT_FALSE(Shown(part)) << part;
    // Order: without the eleventh part the walk stops there, the ten before it hidden.
    for (const std::string& part : UITutoControl::AllParts()) tuto->show_parts(part, true);
    // Takes away the entry at index 10, so the second hide_all breaks off with an exception in the
    // middle of its walk.
    engine::Node::DestroyImmediate(TutoNode("Image_GuidWindow"));
    try {
        tuto->hide_all();
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), std::string(UITutoControl::kMissingPart) + "Image_GuidWindow");
    }
    const std::vector<std::string>& parts = UITutoControl::AllParts();
    ASSERT_EQ(parts.size(), 18u);
    // Indexes 0 to 9 were hidden before the exception and 11 to 17 were never reached, hence i >
    // 10 as the expected state. Index 10 is left out because its node no longer exists.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != "Image_GuidWindow") EXPECT_EQ(Shown(parts[i]), i > 10) << parts[i];
}

TEST_F(TutoScreen, AMissingPartThrowsTheUnexpectedTextWithItsName) {
    try {
        tuto->show_parts("Image_Nothing", true);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        // The text is written out in full here, whereas the hide_all test builds it from
        // kMissingPart. An accidental change to that constant would pass there and fail here.
        EXPECT_EQ(std::string(e.what()), "Unexpected! { 77E186B9 - A052 - 4A10 - B608 - 07AF3C9B7A96 } Image_Nothing");
    }
}

// ---- Guide window.

TEST_F(TutoScreen, AGuideNameSelectsItsHelpPanelByTheFirstMatchingKey) {
    G::set_language(Lang::ENG);
    struct Case {
        const char* name;
        const char* panel;
    };
    // A name may run on after its key: window_al_02x still finds the album and window_e_03abc the
    // hamster camera. The numbers in keys and panels do not run in parallel, as window_g_02 leads
    // to panel 10 and window_g_03 to panel 09.
    for (const Case& c : {Case{"window_al_02x", "Panel_01_Album"}, Case{"window_e_03abc", "Panel_05_HamsterCamera"},
                          Case{"window_g_02", "Panel_10_HowToGive"}, Case{"window_g_03", "Panel_09_VirusAndFinger"},
                          Case{"window_a_02", "Panel_01_Album"}, Case{"window_u_02", "Panel_17_LevelAndCoin"}}) {
        tuto->change_guidwindow(c.name);
        engine::Node* holder = Guide();
        ASSERT_NE(holder, nullptr) << c.name;
        ASSERT_EQ(holder->childCount(), 1) << c.name;
        EXPECT_EQ(holder->GetChild(0)->name(), c.panel) << c.name;
        EXPECT_TRUE(holder->GetChild(0)->activeSelf()) << c.name;
        // The placeholder is hidden while the copied help panel stands in for it.
        EXPECT_FALSE(Shown("Image_GuidWindow"));
        // The loop changes the window six times without closing it in between. A count of one each
        // time shows that the previous holder is removed before or along with the change.
        EXPECT_EQ(GuideHolders(), 1) << c.name;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TutoScreen, AnUnknownOrEmptyGuideNameLeavesTheWindowEmpty) {
    // Opens a valid window first, so that the null holder afterwards proves the old window was
    // taken away and not merely that none was created.
    tuto->change_guidwindow("window_o_01");
    ASSERT_NE(Guide(), nullptr);
    tuto->change_guidwindow("window_zz");
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"window_zz{7E9AD883-4A97-4672-8F3A-FED5A65B5E85}"});
    // Emptied so that the last check speaks for the empty name alone. An empty name closes the
    // window without a report, whereas an unknown one closes it and reports an error.
    errors.clear();
    tuto->change_guidwindow("window_o_01");
    tuto->change_guidwindow("");
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_FALSE(Shown("Image_GuidWindow"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TutoScreen, AHelpPanelMissingFromTheHelpScreenIsReportedAndLeavesAnEmptyHolder) {
    // The guide windows are copied from the help screen's panels, so removing the source there is
    // enough to make a valid key fail.
    engine::Node::DestroyImmediate(Node(help->m_panel.get(), "Panel_05_HamsterCamera"));
    tuto->change_guidwindow("window_e_03");
    EXPECT_EQ(errors, std::vector<std::string>{"Panel_05_HamsterCamera {E5AEE2B1-11AB-459A-B062-AB0E7525CE3B}"});
    // Here the key is known and just its panel is missing, so the holder is still created and
    // stays empty. With an unknown key there is no holder at all.
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->childCount(), 0);
}

TEST_F(TutoScreen, TheCopyTakesThePlaceholdersPlacementAndItsTextsInTheLanguage) {
    G::set_language(Lang::ENG);
    auto* place = engine::RectOf(TutoNode("Image_GuidWindow"));
    // The four pairs set here all differ, so a copy that mixed up two of the fields, such as the
    // two anchors, could not pass the comparisons below.
    place->pivot = engine::Vec2(0.25f, 0.75f);
    place->anchorMin = engine::Vec2(0.1f, 0.2f);
    place->anchorMax = engine::Vec2(0.9f, 0.8f);
    place->anchoredPosition = engine::Vec2(12.0f, -34.0f);
    tuto->change_guidwindow("window_al_02");
    engine::Node* clone = Guide()->GetChild(0);
    const auto* r = engine::RectOf(clone);
    EXPECT_EQ(r->pivot, place->pivot);
    EXPECT_EQ(r->anchorMin, place->anchorMin);
    EXPECT_EQ(r->anchorMax, place->anchorMax);
    EXPECT_EQ(r->anchoredPosition, place->anchoredPosition);
    EXPECT_EQ(TextOf(clone, "Text_MessageWindowTitle"), "Album");
    // Every help panel's every text is written (the food shop's medicine label in its own node).
    for (const char* key : {"window_a_02", "window_c_01", "window_e_01", "window_e_02", "window_e_03", "window_f_01",
                            "window_f_02", "window_g_01", "window_g_02", "window_g_03", "window_o_01", "window_s_01",
                            "window_s_02", "window_t_01", "window_t_02", "window_u_01", "window_u_02"}) {
        // Each change brings a new holder, so the copy has to be fetched again after it; a node
        // kept from the previous round would belong to the window that was replaced.
        tuto->change_guidwindow(key);
        engine::Node* copy = Guide()->GetChild(0);
        for (engine::Text* t : copy->GetComponentsInChildren<engine::Text>(true))
            EXPECT_FALSE(t->text.empty()) << key << " " << t->node()->name();
    }
    tuto->change_guidwindow("window_f_01");
    EXPECT_EQ(TextOf(Guide(), "Text_MessageWindowNameFood3"), "Snacks");
    EXPECT_EQ(TextOf(Guide(), "Text_MessageWindowNameFood4"), "Medicine");
    // A text node the panel lacks is passed over.
    engine::Node::DestroyImmediate(Node(Node(help->m_panel.get(), "Panel_06_FoodShop"), "Text_MessageWindowFood2"));
    // The window is copied anew from the help panel, so what was removed there is missing from the
    // copy as well. The other labels must still be filled, and no error may be reported for the
    // gap.
    tuto->change_guidwindow("window_f_01");
    EXPECT_EQ(TextOf(Guide(), "Text_MessageWindowNameFood1"), TP::Get(std::string("h06_gohan")));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TutoScreen, TheOptionsPanelShowsThePictureOfTheLanguage) {
    struct Case {
        Lang lang;
        const char* sprite;
    };
    for (const Case& c : {Case{Lang::ENG, "help_option_en"}, Case{Lang::SC, "help_option_cn"}, Case{Lang::TC, "help_option_cn2"},
                          Case{Lang::K, "help_option_kr"}, Case{Lang::JP, "help_option_jp"}}) {
        // The same guide name is requested five times running and the picture has to follow the
        // language each time. A shortcut for a repeated name, such as change_guidmaker has for a
        // repeated type, would therefore break this.
        G::set_language(c.lang);
        tuto->change_guidwindow("window_o_01");
        EXPECT_EQ(SpriteOf(Guide(), "Image_Ham"), c.sprite) << EnumUtil::ToString(c.lang);
    }
}

// ---- Markers.

TEST_F(TutoScreen, AMarkerTypeShowsItsMarkerAndOnlyThat) {
    // Hides the common parent first, so that its being shown afterwards is the work of
    // change_guidmaker.
    tuto->show_TutorialMaker(false);
    tuto->change_guidmaker("Eat");
    EXPECT_TRUE(Shown("Image_TutorialMaker"));
    EXPECT_TRUE(Shown("Image_TutorialMakerEat"));
    EXPECT_EQ(tuto->maker_str, "Eat");
    // The same type again: only the parent is shown again.
    tuto->show_TutorialMaker(false);
    // Switched off by hand as a probe: if the second call with the same type touched the marker
    // again, it would come back on. It stays off, so the repeated type leads to the parent alone.
    TutoNode("Image_TutorialMakerEat")->SetActive(false);
    tuto->change_guidmaker("Eat");
    EXPECT_TRUE(Shown("Image_TutorialMaker"));
    EXPECT_FALSE(Shown("Image_TutorialMakerEat"));
    // Puts the marker back on, since the next check is about an unknown type leaving a visible
    // marker as it is.
    TutoNode("Image_TutorialMakerEat")->SetActive(true);
    // An unknown type keeps the marker shown.
    tuto->change_guidmaker("Nowhere");
    EXPECT_TRUE(Shown("Image_TutorialMakerEat"));
    EXPECT_EQ(tuto->maker_str, "Eat");
    tuto->change_guidmaker("Mail");
    EXPECT_FALSE(Shown("Image_TutorialMakerEat"));
    EXPECT_TRUE(Shown("Image_TutorialMakerMail"));
    // active_maker has to follow the switch from Eat to Mail, so that it refers to the marker that
    // is now visible.
    EXPECT_EQ(tuto->active_maker.get(), TutoNode("Image_TutorialMakerMail"));
    // An empty type hides it and forgets the type.
    tuto->change_guidmaker("");
    EXPECT_FALSE(Shown("Image_TutorialMakerMail"));
    EXPECT_EQ(tuto->maker_str, "");
    // The empty type hides the single marker but leaves the common parent shown; hiding the parent
    // is the job of show_TutorialMaker.
    EXPECT_TRUE(Shown("Image_TutorialMaker"));
}

// ---- Texts.

TEST_F(TutoScreen, TheChosenBreedShowsItsNameAndPicture) {
    G::set_language(Lang::ENG);
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    // The caption and the picture are set independently. The picture's name comes from the breed's
    // name, so GOLDEN gives ham_golden, while the caption is written for the four selectable
    // breeds of a kind.
    tuto->set_type(HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType"), "Golden Hamster");
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Image_TypeDecideIcon"), "ham_golden");
    tuto->set_type(HAMSTERTYPE::MINK);  // outside the four: the text stays, the picture follows
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType"), "Golden Hamster");
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Image_TypeDecideIcon"), "ham_mink");
    G::pp()->set_animal_type(AnimalType::JUNGARIAN);
    tuto->set_type(HAMSTERTYPE::DJAN_WHITE);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType"), "Snow White");
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Image_TypeDecideIcon"), "djan_white");
    // The counterpart of MINK for the second kind: the caption keeps the text of the previous
    // call, Snow White, and the picture still changes.
    tuto->set_type(HAMSTERTYPE::DJAN_COFFEE);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType"), "Snow White");
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Image_TypeDecideIcon"), "djan_coffee");
    EXPECT_TRUE(errors.empty());
    // A missing icon is treated more mildly than a missing part in show_parts: the caption is
    // still written and the problem is reported as an error, without an exception.
    engine::Node::DestroyImmediate(TutoNode("Image_TypeDecideIcon"));
    tuto->set_type(HAMSTERTYPE::DJAN_NORMAL);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType"), TP::Get(std::string("djan_normal")));
    EXPECT_EQ(errors, std::vector<std::string>{"DJAN_NORMAL{989E826C-B43A-4581-AC1E-95207BC44931}"});
}

TEST_F(TutoScreen, TheChosenSexShowsItsSymbolAndPicture) {
    G::set_language(Lang::ENG);
    tuto->set_gender(Sex::FEMALE);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_GenderDecideInfo"), "You chose ♀. Is that OK?");
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Image_Gender"), "tutorial_btn_female");
    // Without a sex the symbol becomes an empty text, but the sentence around it is still written.
    // The picture is left alone, so it shows the one from the FEMALE call before.
    tuto->set_gender(Sex::none);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_GenderDecideInfo"), "You chose . Is that OK?");
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Image_Gender"), "tutorial_btn_female");
    tuto->set_gender(Sex::MALE);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_GenderDecideInfo"), "You chose ♂. Is that OK?");
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Image_Gender"), "tutorial_btn_male");
}

TEST_F(TutoScreen, TheOtherKindIsOfferedUntilItsRecordPlays) {
    G::set_language(Lang::ENG);
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    // The change button speaks of the other kind, while the four breed names belong to the current
    // one. With HAMSTER set, the button therefore carries the djan caption and picture beside the
    // golden and panda names.
    tuto->set_hamster_type_name(tuto->m_panel.get());
    EXPECT_TRUE(Shown("Button_ChangeHam"));
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_ChangeHam"), TP::Get(std::string("chgat_djan")));
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Button_ChangeHam"), "select_djang");
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType1"), TP::Get(TID::ham_golden));
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType4"), TP::Get(TID::ham_panda));
    auto djan = std::make_shared<PPList::Item>();
    djan->animalType = AnimalType::JUNGARIAN;
    djan->playMode = PlayMode::PLAY;
    // The null entry in front makes sure that the search for a playing record passes over empty
    // places in the list instead of reading through them.
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    tuto->set_hamster_type_name(tuto->m_panel.get());
    EXPECT_FALSE(Shown("Button_ChangeHam"));
    // The offer now turns round to HAMSTER. The list holds no playing record of that kind, so the
    // button comes back, although the JUNGARIAN record is still playing.
    G::pp()->set_animal_type(AnimalType::JUNGARIAN);
    tuto->set_hamster_type_name(tuto->m_panel.get());
    EXPECT_TRUE(Shown("Button_ChangeHam"));
    EXPECT_EQ(SpriteOf(tuto->m_panel.get(), "Button_ChangeHam"), "select_goldenh");
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType2"), TP::Get(std::string("djan_white")));
}

TEST_F(TutoScreen, SetTextWritesEveryFixedTextThenTheKindNames) {
    G::set_language(Lang::ENG);
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    tuto->set_text();
    engine::Node* p = tuto->m_panel.get();
    struct Case {
        const char* node;
        TID tid;
    };
    for (const Case& c : {Case{"Text_Episode1", TID::tutorial_episode01}, Case{"Text_InputName", TID::tutorial_naming_input},
                          Case{"Text_TypeDecideNO", TID::tutorial_decide_again}, Case{"Text_AgreeYES", TID::tutorial_agree_yes},
                          Case{"Text_AgreeNO", TID::tutorial_agree_no}, Case{"Text_ButtonTutorialEnd", TID::tutorial_manual_no},
                          Case{"Text_OptionTutorial", TID::tutorial_manual_option}})
        EXPECT_EQ(TextOf(p, c.node), TP::Get(c.tid)) << c.node;
    // Both back buttons of the confirmations carry the "choose again" caption.
    for (engine::Text* t : p->GetComponentsInChildren<engine::Text>(true))
        if (t->node()->name() == "Text_TypeDecideNO") EXPECT_EQ(t->text, TP::Get(TID::tutorial_decide_again));
    EXPECT_EQ(TextOf(p, "Text_HamType3"), TP::Get(TID::ham_albino));
    EXPECT_EQ(TextOf(p, "Text_ARTutorial"), "AR");
    // The same on another panel.
    engine::Node* holder = engine::Node::Create("Templates");
    // A second copy of the template, independent of the screen's own panel. Its root is passed to
    // set_text and not its Panel child, so the texts have to be found further down the tree.
    engine::Node* other = engine::UiTemplate::Instantiate("tutorialUI", holder);
    tuto->set_text(other);
    EXPECT_EQ(TextOf(other, "Text_AgreeYES"), TP::Get(TID::tutorial_agree_yes));
    EXPECT_EQ(TextOf(other, "Text_HamType1"), TP::Get(TID::ham_golden));
}

// ---- The name field and the staff window.

TEST_F(TutoScreen, TheNameFieldCountsUnitsKeepsTenAndDropsControlCharacters) {
    engine::Node* field = TutoNode("InputField_Naming");
    auto* input = field->GetComponent<engine::InputField>();
    input->SetText("\xF0\x9F\x90\xB9");  // one hamster face: two 16-bit units
    // The face takes four bytes in UTF-8 and is one character to the eye, yet the expected length
    // is 2. Neither a byte count nor a character count would pass.
    EXPECT_EQ(UITutoControl::get_namelen(field), 2);
    input->SetText("abcdefghijklmn");
    EXPECT_EQ(input->text(), "abcdefghij");
    // The literal is split before the d because a hex escape takes in every hex digit that
    // follows; written in one piece, the d would become part of the escape. The tab and the 0x7F
    // are removed and the letters close up.
    input->SetText("ab\tc\x7F""d");
    EXPECT_EQ(input->text(), "abcd");
    // Five faces fill the ten units; a sixth is cut, never split.
    input->SetText("123456789\xF0\x9F\x90\xB9");
    // Nine digits and a face need 9 + 2 = 11 units. Cutting at ten would leave half a surrogate
    // pair, so the face is dropped whole and nine units remain.
    EXPECT_EQ(input->text(), "123456789");
    // Six faces are 12 units, and five of them are exactly 10, so the limit itself is still
    // allowed.
    EXPECT_EQ(UITutoControl::FitName("\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9"),
              "\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9\xF0\x9F\x90\xB9");
    tuto->reset_inputname();
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(UITutoControl::get_namelen(field), 0);
    // A null field counts as length 0, so a caller need not look for the field's existence first.
    EXPECT_EQ(UITutoControl::get_namelen(nullptr), 0);
}

TEST_F(TutoScreen, AGreyedOkButtonAnswersNoPress) {
    tuto->show(true);
    tuto->show_NamingBG(true);
    tuto->enable_okbtn(false);
    EXPECT_FALSE(TutoNode("Button_NamingOK")->GetComponent<engine::Button>()->interactable);
    Kick();
    Step();
    Press(tuto->m_panel.get(), "Button_NamingOK");
    // Gives an answer five frames in which to arrive, so that the empty log means a refused press
    // and not one that is merely late.
    Step(5);
    EXPECT_TRUE(answers.empty());
    tuto->enable_okbtn(true);
    // There is no second Kick before this press. That it is answered shows that the refused press
    // did not use up the waiting callback.
    Press(tuto->m_panel.get(), "Button_NamingOK");
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"Button_NamingOK"});
}

TEST_F(TutoScreen, TheTapWindowMovesToTheWorldPositionAndStaysThere) {
    tuto->show(true);
    tuto->show_TutorialWindowTap(true);
    tuto->move_serifwindow(0, -180, 0);
    // The position is read two frames after the move, so that anything which pulled the window
    // back in a later frame would be caught.
    Step(2);
    const engine::Vec3 p = TutoNode("Image_TutorialWindowTap")->position();
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.y, -180.0f, 0.01f);
}

// ---- Creation.

namespace {

// Prepares the global state that creation depends on and, if asked to, a ready-made panel for the
// screen to find. Both have to be in place before the screens are built, which is why they are set
// in BeforeScreens and not in the tests.
class TutoCreation : public TutoScreenWorld {
protected:
    void BeforeScreens() override {
        G::ad_banner_height = 100.0f;
        if (reuse) {
            ready = engine::UiTemplate::Instantiate("tutorialUI", G::static_obj.get());
            // The instance's root is just a wrapper. Its Panel child is moved directly under the
            // persistent root and given the name Panel_tutorialUI, under which the creation test
            // for reuse expects it to be found.
            ready = ready->Find("Panel");
            ready->SetParent(G::static_obj.get(), false);
            ready->SetName("Panel_tutorialUI");
        }
    }
    void TearDown() override {
        // The banner height is global, so it is cleared to keep the screens of later tests at
        // their normal positions.
        G::ad_banner_height = 0.0f;
        TutoScreenWorld::TearDown();
    }
    bool reuse = false;
    // Stays null unless reuse is set; the reuse test compares the screen's panel with it by
    // address.
    engine::Node* ready = nullptr;
};

class TutoCreationReused : public TutoCreation {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, because BeforeScreens reads the flag while the world
        // is being set up.
        reuse = true;
        TutoCreation::SetUp();
    }
};

// Gives the height of one top marker within a panel. The marker is read without a null check, so
// the panel passed in must come from the tutorial template.
float TopY(engine::Node* panel) {
    const auto* r = engine::RectOf(HierarchyUtility::FindGameObject(panel, "ImageTutorialMakerTop"));
    return r->anchoredPosition.y;
}

}  // namespace

TEST_F(TutoCreation, TheTemplateIsCopiedListedOnceHiddenAndTheTopMarkersLowered) {
    ASSERT_NE(tuto->m_panel.get(), nullptr);
    EXPECT_FALSE(tuto->m_panel->activeSelf());
    EXPECT_EQ(UITutoControl::V, tuto);
    int listed = 0;
    // Counts the entries instead of stopping at the first hit, so a panel entered twice would be
    // noticed too.
    for (const auto& p : UIMainControl::panel_list) listed += p.get() == tuto->m_panel.get();
    EXPECT_EQ(listed, 1);
    engine::Node* holder = engine::Node::Create("Templates");
    // An untouched copy supplies the height as the template has it, so the expectation does not
    // depend on a fixed number. Creation must then have lowered the marker by the banner height of
    // 100.
    engine::Node* fresh = engine::UiTemplate::Instantiate("tutorialUI", holder)->Find("Panel");
    EXPECT_FLOAT_EQ(TopY(tuto->m_panel.get()), TopY(fresh) - 100.0f);
    EXPECT_GE(created, 3);
}

TEST_F(TutoCreationReused, APanelAlreadyUnderThePersistentRootIsTaken) {
    EXPECT_EQ(tuto->m_panel.get(), ready);
    EXPECT_FALSE(ready->activeSelf());
    engine::Node* holder = engine::Node::Create("Templates");
    engine::Node* fresh = engine::UiTemplate::Instantiate("tutorialUI", holder)->Find("Panel");
    // The panel that is taken over gets the same shift as a new copy, and gets it once: two passes
    // would put the marker 200 lower.
    EXPECT_FLOAT_EQ(TopY(ready), TopY(fresh) - 100.0f);
}

// ---- The episode.

TEST_F(TutoScreen, TheEpisodeWipesItsThreeGroupsInTurnAndEndsWhileThePanelIsHidden) {
    std::vector<engine::Node*> masks;
    for (int i = 1; i <= 7; ++i) masks.push_back(TutoNode("Image_TextFade" + std::to_string(i)));
    const float start = masks[6]->position().x;
    // Needed because the distances below are all measured from the single value start, whichever
    // line they belong to.
    for (engine::Node* m : masks) ASSERT_FLOAT_EQ(m->position().x, start);  // a common start x
    // The wipe has to run to its end with the panel hidden, so the whole measurement takes place
    // in this state.
    tuto->show(false);
    tuto->setEpisodeAnim();
    EXPECT_FALSE(tuto->isanimend);
    auto x = [&](int line) { return masks[static_cast<size_t>(line - 1)]->position().x - start; };
    // The first 1.5 s: nothing moves.
    Step(44);
    // At 30 frames a second, 1.5 s is 45 frames; the 44 frames stepped above end one short of it.
    for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(x(i), 0.0f) << i;
    // Eight places for seven lines, so that a line number serves as the index and place 0 goes
    // unused. A value of -1 means that the line has not moved yet.
    std::vector<int> firstMove(8, -1);
    std::vector<int> lastMove(8, -1);
    std::vector<float> before(8, 0.0f);
    int frame = 0;
    // The limit of 2000 frames keeps a wipe that never ends from hanging the test; the assertion
    // on isanimend after the loop then reports it.
    for (; frame < 2000 && !tuto->isanimend; ++frame) {
        for (int i = 1; i <= 7; ++i) before[static_cast<size_t>(i)] = x(i);
        Step();
        for (int i = 1; i <= 7; ++i) {
            const float moved = x(i) - before[static_cast<size_t>(i)];
            if (moved == 0.0f) continue;
            EXPECT_FLOAT_EQ(moved, 10.0f) << "line " << i << " frame " << frame;
            // A later mask of its group moves only while the one before it (moved first) is past 400.
            if (i != 1 && i != 2 && i != 4) EXPECT_GT(masks[static_cast<size_t>(i - 2)]->position().x, 400.0f) << i;
            // The first frame is kept once found, while the last is overwritten on each frame with
            // movement, so at the end the two enclose the line's whole run.
            if (firstMove[static_cast<size_t>(i)] < 0) firstMove[static_cast<size_t>(i)] = frame;
            lastMove[static_cast<size_t>(i)] = frame;
        }
    }
    ASSERT_TRUE(tuto->isanimend);
    EXPECT_FALSE(tuto->m_panel->activeSelf());
    for (int i = 1; i <= 7; ++i) EXPECT_GE(x(i), 800.0f) << i;
    // Groups in turn: a group starts after the one before has ended, at least 0.5 s later.
    EXPECT_GE(firstMove[2] - lastMove[1], 15);
    EXPECT_GE(firstMove[4] - lastMove[3], 15);
    // Each wipe takes at least 80 frames of movement.
    EXPECT_GE(lastMove[1] - firstMove[1] + 1, 80);
    // Measured from the leading line's first move to the closing line's last. A single mask covers
    // 800 units at 10 a frame, which is 80 frames, and a staggered group takes longer.
    EXPECT_GE(lastMove[3] - firstMove[2] + 1, 80);
    EXPECT_GE(lastMove[7] - firstMove[4] + 1, 80);
    // The end: 2 s after the last wipe's half-second pause.
    const int endFrames = frame - lastMove[7];
    // 0.5 s and 2 s make 2.5 s, or 75 frames. The range from 74 to 80 leaves room for frames lost
    // or gained where one wait passes into the next; frame has also been raised once more after
    // the step that ended the wipe.
    EXPECT_GE(endFrames, 74);
    EXPECT_LE(endFrames, 80);
}

// ---- Pictures the screen names in code.

TEST_F(TutoScreen, EverySpriteTheScreenNamesHasAPicture) {
    std::vector<std::string> names = {"select_djang", "select_goldenh", "tutorial_btn_male", "tutorial_btn_female",
                                      "help_option_jp", "help_option_en", "help_option_cn", "help_option_cn2",
                                      "help_option_kr", "btn_positive", "btn_positive_disabled"};
    // Walks the enum itself, so a breed added later is checked without touching this test. NONE
    // stands for no breed and is passed over.
    for (const std::string& breed : EnumUtil::GetNames<HAMSTERTYPE>()) {
        if (breed == "NONE") continue;
        const std::string lower = StringUtil::ToLower(breed);
        // The names follow the rule that set_type is tested for: DJAN_WHITE stays djan_white,
        // while GOLDEN becomes ham_golden. rfind with position 0 tests just the beginning of the
        // text.
        names.push_back(lower.rfind("djan_", 0) == 0 ? lower : "ham_" + lower);
    }
    for (const std::string& n : names) {
        const engine::SpriteRef s = engine::SpriteRegistry::Get().Find(n);
        EXPECT_TRUE(s && !s->texturePath.empty() && s->rect.width > 0.0f) << n;
    }
}
