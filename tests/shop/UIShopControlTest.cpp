// The shop screen as a player meets it: opening, lists, the detail dialog, warnings, payments,
// the change of sex, the skin bought with tickets and the exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "model/PlayerPrefsUtil.h"
#include "services/AdBannerUtil.h"
#include "tests/shop/ShopWorld.h"

namespace {

namespace fs = std::filesystem;

// Adds to ShopWorld a way to swap the store table and a few lookups. In and ImageSprite accept a
// null node, so they can be chained after a failed search, but a test that uses -> on the result
// of In needs that entry to exist.
class Shop : public ShopWorld {
protected:
    // Serves the given store table in place of the packaged one: a resources root whose entries
    // link to the real ones, but for "SettingIni/store.ini".
    void UseStoreTable(const std::string& text) {
        const std::string dir = TempDir("res");
        const fs::path real = HAMSTER_RESOURCES_DIR;
        // SettingIni is left out here and made below as a real directory. If it were linked like
        // its neighbours, writing store.ini would go through the link and overwrite the packaged
        // table.
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "SettingIni") fs::create_directory_symlink(e.path(), dir / e.path().filename());
        fs::create_directories(fs::path(dir) / "SettingIni");
        for (const auto& e : fs::directory_iterator(real / "SettingIni"))
            if (e.path().filename() != "store.ini") fs::create_symlink(e.path(), fs::path(dir) / "SettingIni" / e.path().filename());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the resources root is switched to the new directory.
        std::ofstream(fs::path(dir) / "SettingIni" / "store.ini") << text;
        engine::Engine::Current().resources().SetRoot(dir);
    }
    std::string ImageSprite(engine::Node* n) const {
        auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
        return img ? img->spriteName() : "(none)";
    }
    engine::Node* In(engine::Node* root, const std::string& name) const {
        return root ? HierarchyUtility::FindGameObject(root, name) : nullptr;
    }
    // Relies on m_buy_item_names and m_items running in parallel: the name at index i belongs to
    // the entry node at index i. Gives null for an id that is not listed.
    engine::Node* CageEntry(const std::string& id) const {
        for (size_t i = 0; i < shop->m_buy_item_names.size(); ++i)
            if (shop->m_buy_item_names[i] == id) return shop->m_items[i].get();
        return nullptr;
    }
};

TEST_F(Shop, OpensOnTheCageTabScrolledToTheTopWhateverTabWasOpenLast) {
    Open();
    auto* content = Node("Content_CageList")->GetComponent<engine::RectTransform>();
    const float top = content->anchoredPosition.y;
    // Moves the list away from its top so that the second opening has something to undo. The
    // content pointer is kept across both openings, which works because the shop reuses the node.
    content->anchoredPosition.y += 300.0f;  // scrolled down
    Tab("Button_Ham");
    StepUntilWaiting();
    // Without this stop, a tab that failed to switch would still be CAGE, and the check after the
    // second opening would prove nothing.
    ASSERT_EQ(shop->m_target, UIShopControl::HOMETAG::HAMSTER);
    Tap("Button_Exit");
    StepUntil("S_WAIT_KICK");
    EXPECT_EQ(reports, 1);

    Open();
    EXPECT_EQ(shop->m_target, UIShopControl::HOMETAG::CAGE);
    EXPECT_TRUE(Shown("ScrollView_CageList"));
    EXPECT_FALSE(Shown("ScrollView_HamList"));
    EXPECT_FALSE(Shown("ScrollView_TicketList"));
    EXPECT_NEAR(content->anchoredPosition.y, top, 0.01f);
    EXPECT_TRUE(In(Node("Button_Cage"), "Image_SelectIcon")->activeSelf());
    EXPECT_FALSE(In(Node("Button_Ham"), "Image_SelectIcon")->activeSelf());
    // No purse is set in this test: 600 is the number of coins the world starts with, and other
    // tests count from it too.
    EXPECT_EQ(Text("Text_coinnum"), "600");
    EXPECT_EQ(Text("Text_HomeShopTitle"), TP::Get(TID::hs_shoptitle));
}

TEST_F(Shop, CageEntriesShowTheCageInUseAndThePricesOfTheOthers) {
    G::set_cage_id(CageID::b);
    Open();
    // Stops on a wrong list, because the entries looked up next are dereferenced and CageEntry
    // gives null for an absent id.
    ASSERT_EQ(shop->m_buy_item_names, (std::vector<std::string>{"item_cage_default", "item_cage_sand_coin", "item_cage_sweet_coin"}));
    engine::Node* def = CageEntry("item_cage_default");
    engine::Node* sand = CageEntry("item_cage_sand_coin");
    engine::Node* sweet = CageEntry("item_cage_sweet_coin");
    // The free default cage, its buy button named after it.
    EXPECT_EQ(TextOf(def, "Text_Money"), "FREE");
    // The sprite tells free from priced: the free cage gets homeshop_btn_use, while the sweet cage
    // at 500 coins gets homeshop_btn_buy along with the coin mark.
    EXPECT_EQ(ImageSprite(In(def, "Button_RentalItem@item_cage_default")), "homeshop_btn_use");
    EXPECT_TRUE(In(def, "Button_RentalItem@item_cage_default")->activeSelf());
    // The sand cage is in use: no buy button, only the mark that sends nothing.
    EXPECT_TRUE(In(sand, "Button_UsingItem")->activeSelf());
    EXPECT_FALSE(In(sand, "Button_RentalItem@item_cage_sand_coin")->activeSelf());
    EXPECT_EQ(TextOf(sweet, "Text_Money"), "500");
    EXPECT_EQ(ImageSprite(In(sweet, "Button_RentalItem@item_cage_sweet_coin")), "homeshop_btn_buy");
    EXPECT_TRUE(In(sweet, "Image_CoinMark")->activeSelf());
    EXPECT_EQ(In(sand, "Button_UsingItem")->GetComponent<UIButtonEvent>(), nullptr);
    EXPECT_EQ(TextOf(sweet, "Text_HomeDetails"), TP::Get(TID::item_cage_sweet_coin_details));
}

// With sales stopped the tab lists ids without the _coin suffix, and these carry their own prices:
// item_cage_sand shows 250, while item_cage_sand_coin takes 500 coins. The flag is set before Open
// so that the list is built with it.
TEST_F(Shop, StoppedSalesListTheCageSection) {
    G::bSTOP_SELL = true;
    Open();
    EXPECT_EQ(shop->m_buy_item_names, (std::vector<std::string>{"item_cage_default", "item_cage_sand", "item_cage_sweet"}));
    EXPECT_EQ(TextOf(CageEntry("item_cage_sand"), "Text_Money"), "250");
}

// The order comes from comparing the values as text, so "1" < "10" < "2" puts the sand cage ahead
// of the sweet one, where numbers would put it last. The table lists the sweet cage first to show
// that file order does not count. The sub cage drops out for its "0" and item_no_such_cage for its
// unknown key, despite its value 3.
TEST_F(Shop, ListsFollowTheValueTextsAndLeaveOutZeroAndUnknownKeys) {
    UseStoreTable("[cage]\nitem_cage_sweet_coin=2\nitem_cage_default=1\nitem_cage_sand_coin=10\nitem_cage_sub_coin=0\n"
                  "item_no_such_cage=3\n");
    Open();
    EXPECT_EQ(shop->m_buy_item_names, (std::vector<std::string>{"item_cage_default", "item_cage_sand_coin", "item_cage_sweet_coin"}));
    // No entry node may be made for a key that was left out, or the indexes of names and nodes
    // would drift apart.
    EXPECT_EQ(shop->m_items.size(), 3u);
}

TEST_F(Shop, TabsReadTheSectionsOfTheAnimalRaised) {
    Open();
    Tab("Button_Ham");
    EXPECT_EQ(shop->m_buy_item_names.front(), "item_hamster_golden");
    EXPECT_EQ(shop->m_buy_item_names.size(), 8u);  // the change of sex has the value "0"
    // An entry button is named "Button_HamItem@" plus the item id; the tests tap entries by that
    // full name.
    EXPECT_EQ(Entries().front(), "Button_HamItem@item_hamster_golden");
    Tab("Button_Ticket");
    EXPECT_EQ(shop->m_buy_item_names.front(), "item_hamster_sp_t0001");
    EXPECT_EQ(shop->m_buy_item_names.back(), "item_etc_changegender");
    Tap("Button_Exit");
    StepUntil("S_WAIT_KICK");

    // The animal is changed while the shop is closed, so the next opening has to choose its
    // sections afresh rather than keep the lists of the first visit.
    G::pp()->set_animal_type(AnimalType::JUNGARIAN);
    Open();
    Tab("Button_Ham");
    EXPECT_EQ(shop->m_buy_item_names.front(), "item_djan_normal");
    Tab("Button_Ticket");
    EXPECT_EQ(shop->m_buy_item_names, (std::vector<std::string>{"item_etc_changegender"}));
}

TEST_F(Shop, AHamsterPurchaseAlwaysWarnsAndANoChargesAndSavesNothing) {
    SetBestGroup(GAD::RGroup::group_05);
    // SetPurse takes coins first, then tickets. The 1000 coins are exactly the price of the panda,
    // so the refusal below cannot come from a lack of money.
    SetPurse(1000, 0);
    G::pp()->set_name("Hamu");
    Open();
    Tab("Button_Ham");
    Buy("Button_HamItem@item_hamster_panda", "Button_BuyItem");
    ASSERT_TRUE(WaitWarning());
    engine::Node* wp = warnwin->m_panel.get();
    EXPECT_EQ(TextOf(wp, "Text_WarningWindow@1"), TP::Get(TID::as_warning_ham, {TP::Get("item_hamster_panda")}));
    // The unused middle line holds a single space, not an empty string.
    EXPECT_EQ(TextOf(wp, "Text_WarningWindow@2"), " ");
    EXPECT_EQ(TextOf(wp, "Text_WarningWindow@3"), TP::Get(TID::as_warning_takeover));
    auto* third = In(wp, "Text_WarningWindow@3")->GetComponent<engine::Text>();
    // The third line is restyled for this warning: size 22, full red and a green part of 30 out of
    // 255.
    EXPECT_EQ(third->fontSize, 22);
    EXPECT_FLOAT_EQ(third->color.y, 30.0f / 255.0f);
    EXPECT_FLOAT_EQ(third->color.x, 1.0f);
    const std::string before = PlayerPrefsUtil::Create_shortdata();
    AnswerWarning(false);
    StepUntilWaiting();
    EXPECT_EQ(G::pp()->coin(), 1000);
    EXPECT_EQ(G::hamster_type(), HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    // The purchase lines share the start buy_, so a count of 0 covers whatever item might have
    // been logged by mistake, not just the panda.
    EXPECT_EQ(Lines("buy_"), 0);
    EXPECT_FALSE(Shown("Image_HamDetailsBG"));
}

// The boundary case of the price check: the purse equals the price, the purchase still goes
// through and leaves 0 coins.
TEST_F(Shop, ABreedBoughtWithAllTheCoinsRebuildsTheHamster) {
    SetBestGroup(GAD::RGroup::group_05);
    SetPurse(1000, 0);
    Open();
    Tab("Button_Ham");
    Buy("Button_HamItem@item_hamster_panda", "Button_BuyItem");
    AnswerWarning(true);
    StepUntil("S_WAIT_KICK");
    EXPECT_EQ(G::pp()->coin(), 0);
    EXPECT_EQ(G::hamster_type(), HAMSTERTYPE::PANDA);
    // Breed and skin exclude each other: buying a breed leaves the skin empty, while taking a skin
    // sets the breed to NONE.
    EXPECT_EQ(G::pp()->ham_skin(), "");
    // A hamster purchase asks for the hamster to be torn down; a cage purchase raises destroy_cage
    // instead.
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_hamobj);
    EXPECT_EQ(TP::ITEMID, GAD::ITID::item_hamster_panda);
    EXPECT_EQ(Lines("buy_item_hamster_panda"), 1);
    EXPECT_EQ(FirebaseAnalytics::last_purchase(), std::optional<std::string>("item_hamster_panda"));
    EXPECT_EQ(reports, 1);
}

TEST_F(Shop, WarningsOnTheCageTabOnlyAwayFromTheDefaultCage) {
    struct Case {
        CageID cage;
        std::string buy;
        bool warns;
    };
    const Case cases[] = {{CageID::a, "Button_RentalItem@item_cage_sand_coin", false},
                          {CageID::c, "Button_RentalItem@item_cage_sand_coin", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cage));
        G::set_cage_id(c.cage);
        // The first case ends in a real purchase, which leaves the signal raised, the cage changed
        // and 500 coins gone, so cage, signal and purse are set anew for each case.
        G::sig_destroy = DestroyMode::none;
        SetPurse(600, 0);
        Open();
        Buy(c.buy, "Button_RentalItem");
        EXPECT_EQ(WaitWarning(), c.warns);
        if (c.warns) {
            EXPECT_EQ(TextOf(warnwin->m_panel.get(), "Text_WarningWindow@3"), TP::Get(TID::as_warning_rental));
            AnswerWarning(false);
            StepUntilWaiting();
            EXPECT_EQ(G::pp()->coin(), 600);
            Tap("Button_Exit");
        }
        // Both ways meet here. The purchase without a warning closes the shop by itself; the
        // refused one leaves it open and needs the tap on the exit above.
        StepUntil("S_WAIT_KICK");
    }
}

TEST_F(Shop, ACageForCoinsChangesTheCageAndReportsAtOnceWithoutResumingTheScript) {
    // The counter is static and may already have been raised, so the test compares it with its
    // value at the start instead of with a fixed number.
    const int hidesBefore = AdBannerUtil::m_hide_requests;
    Open();
    Buy("Button_RentalItem@item_cage_sand_coin", "Button_RentalItem");
    StepUntil("S_WAIT_KICK");
    // 600 coins at the start less the price of 500.
    EXPECT_EQ(G::pp()->coin(), 100);
    EXPECT_EQ(G::cage_id(), CageID::b);
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_cage);
    EXPECT_TRUE(G::request_interstation_on_uihome);
    EXPECT_EQ(reports, 1);
    // Reported straight from the purchase: the panel is still up and nothing resumed the script.
    EXPECT_TRUE(shop->m_panel->activeSelf());
    EXPECT_FALSE(shop->m_bS_MOVE_CMD_RESUME);
    EXPECT_GT(AdBannerUtil::m_hide_requests, hidesBefore);
    EXPECT_EQ(FirebaseAnalytics::last_purchase(), std::optional<std::string>("item_cage_sand_coin"));
}

// The purse is checked again after the answer, not just when the dialog opens. Cage c is set
// because the default cage would give no warning to wait behind, and 499 is one coin short of the
// price of 500.
TEST_F(Shop, CoinsLoweredWhileTheWarningIsOpenChargeNothing) {
    G::set_cage_id(CageID::c);
    Open();
    Buy("Button_RentalItem@item_cage_sand_coin", "Button_RentalItem");
    ASSERT_TRUE(WaitWarning());
    SetPurse(499, 0);
    AnswerWarning(true);
    StepUntilWaiting();
    EXPECT_EQ(G::pp()->coin(), 499);
    EXPECT_EQ(G::cage_id(), CageID::c);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    // The failed charge leads back to the waiting shop, not out of it, so nothing is reported yet.
    EXPECT_EQ(reports, 0);
}

TEST_F(Shop, ATicketSkinIsSoldOutAndOfferedFreeOnTheHamsterTab) {
    SetPurse(0, 20);
    Open();
    Tab("Button_Ticket");
    Buy("Button_HamItem@item_hamster_sp_t0001", "Button_BuyItem");
    StepUntil("S_BLAN_AND_BOT");
    EXPECT_FALSE(WarningOpen());
    // The skin costs 14 tickets: 20 less 14 leaves 6. No warning came first, unlike a purchase on
    // the hamster tab.
    EXPECT_EQ(G::pp()->ticket(), 6);
    EXPECT_EQ(SettingsSaves::SOLDOUTGOODS().value_or(""), "item_hamster_sp_t0001");
    // Saved at once: a fresh load reads the sold-out list.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(SettingsSaves::SOLDOUTGOODS().value_or(""), "item_hamster_sp_t0001");
    EXPECT_EQ(shop->m_target, UIShopControl::HOMETAG::HAMSTER);
    EXPECT_EQ(Entries().back(), "Button_HamItem@item_hamster_sp_t0001_sold");
    engine::Node* entry = Node("Button_HamItem@item_hamster_sp_t0001_sold");
    EXPECT_EQ(TextOf(entry, "Text_Money"), "FREE");
    // The shop has moved to the hamster tab by itself and shows the new entry with a blink: its
    // image and its "onoff" child start hidden and are back within 1.1 seconds, when the shop also
    // takes input again.
    EXPECT_EQ(shop->GetStateName(), "S_BLAN_AND_BOT");
    EXPECT_FALSE(entry->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(In(entry, "onoff")->activeSelf());
    EXPECT_NEAR(Node("Content_HamList")->position().y, 5000.0f, 0.5f);
    Seconds(1.1);
    EXPECT_TRUE(entry->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(In(entry, "onoff")->activeSelf());
    EXPECT_EQ(shop->GetStateName(), "S_WAIT_EVENT");
    EXPECT_EQ(Lines("buy_item_hamster_sp_t0001"), 1);
    // A ticket purchase writes its buy_ line but leaves no last_purchase, which the coin purchases
    // do set.
    EXPECT_FALSE(FirebaseAnalytics::last_purchase());
    EXPECT_EQ(reports, 0);

    Tab("Button_Ticket");
    StepUntilWaiting();
    engine::Node* sold = Node("Button_HamItem@item_hamster_sp_t0001");
    EXPECT_TRUE(In(sold, "Image_SoldOut")->activeSelf());
    // A sold-out entry still opens the detail dialog; the sale is blocked there by hiding the buy
    // button.
    Tap("Button_HamItem@item_hamster_sp_t0001");
    EXPECT_FALSE(In(Node("Image_HamDetailsBG"), "Button_BuyItem")->activeSelf());
}

TEST_F(Shop, TheFreeSkinEntrySetsNoBreedWithItsSkin) {
    SettingsSaves::set_SOLDOUTGOODS("item_hamster_sp_t0001");
    Open();
    Tab("Button_Ham");
    // The _sold suffix marks the free entry on the hamster tab. The saved skin is the id without
    // its "item_hamster_" start and without that suffix, so item_hamster_sp_t0001_sold becomes
    // sp_t0001.
    Buy("Button_HamItem@item_hamster_sp_t0001_sold", "Button_BuyItem");
    AnswerWarning(true);
    StepUntil("S_WAIT_KICK");
    EXPECT_EQ(G::hamster_type(), HAMSTERTYPE::NONE);
    EXPECT_EQ(G::pp()->ham_skin(), "sp_t0001");
    EXPECT_EQ(G::pp()->coin(), 600);
}

TEST_F(Shop, AChangeOfSexAskedTwiceTogglesTheSexAndChargesOnce) {
    G::pp()->set_sex(Sex::MALE);
    SetPurse(0, 15);
    Open();
    Tab("Button_Ticket");
    Buy("Button_HamItem@item_etc_changegender", "Button_BuyItem");
    ASSERT_EQ(WaitQuestion(), TP::Get(TID::ask_change_sex));
    EXPECT_EQ(G::pp()->ticket(), 15);
    Answer("Button_YES");
    // The second question follows after a pause: half a second after the first YES none is open,
    // and by 1.1 seconds it has had time to appear.
    Seconds(0.5);
    EXPECT_FALSE(OpenQuestion());
    Seconds(0.6);
    ASSERT_EQ(WaitQuestion(), TP::Get(TID::ask_change_sex2));
    Answer("Button_YES");
    StepUntil("S_EXEC_CHANGE");
    Step(1);
    EXPECT_EQ(G::pp()->sex(), Sex::FEMALE);
    // The change costs 10 tickets, so 15 become 5. They are taken together with the change of sex,
    // after the second YES, and not at the first question.
    EXPECT_EQ(G::pp()->ticket(), 5);
    EXPECT_TRUE(msgwin->m_panel->activeSelf());
    EXPECT_EQ(TextOf(msgwin->m_panel.get(), "Text_MessageWindow"), TP::Get(TID::ask_change_sex3));
    // The message stays up for a while before the rebuild is signalled: nothing is raised after
    // 1.5 seconds, and a second later the shop goes on to close. The ticket count is read again
    // afterwards to catch a second charge.
    Seconds(1.5);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    Seconds(1.0);
    StepUntil("S_WAIT_KICK");
    EXPECT_FALSE(msgwin->m_panel->activeSelf());
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_hamobj);
    EXPECT_EQ(G::pp()->ticket(), 5);
    EXPECT_EQ(reports, 1);
}

TEST_F(Shop, NoAtEitherSexQuestionOrTicketsLostBeforeTheSecondChangeNothing) {
    enum class Way { NoFirst, NoSecond, TicketsGone };
    for (Way way : {Way::NoFirst, Way::NoSecond, Way::TicketsGone}) {
        SCOPED_TRACE(static_cast<int>(way));
        G::pp()->set_sex(Sex::MALE);
        SetPurse(0, 12);
        Open();
        Tab("Button_Ticket");
        Buy("Button_HamItem@item_etc_changegender", "Button_BuyItem");
        ASSERT_TRUE(WaitQuestion());
        Answer(way == Way::NoFirst ? "Button_NO" : "Button_YES");
        if (way != Way::NoFirst) {
            Seconds(0.8);
            ASSERT_TRUE(WaitQuestion());
            // 9 tickets are one short of the price of 10, and they go missing after the first
            // question has passed, so the check at the second answer has to catch it.
            if (way == Way::TicketsGone) SetPurse(0, 9);
            Answer(way == Way::NoSecond ? "Button_NO" : "Button_YES");
        }
        StepUntilWaiting();
        EXPECT_EQ(G::pp()->sex(), Sex::MALE);
        EXPECT_EQ(G::pp()->ticket(), way == Way::TicketsGone ? 9 : 12);
        EXPECT_EQ(G::sig_destroy, DestroyMode::none);
        EXPECT_EQ(Lines("buy_"), 0);
        // In each of the three ways the shop stays open, so it has to be left by hand before the
        // next pass opens it again.
        Tap("Button_Exit");
        StepUntil("S_WAIT_KICK");
    }
}

TEST_F(Shop, ASkinAlreadySoldOutIsLoggedOnceAndTheListStays) {
    std::vector<std::string> errors;
    // The callback writes to a local vector by reference, so it is unsubscribed before the test
    // ends.
    const int sub = engine::Engine::Current().log().Subscribe(
        [&errors](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    // The id to be added stands second in the comma-separated list, so a check of the first id
    // alone would miss it and append a duplicate.
    SettingsSaves::set_SOLDOUTGOODS("item_hamster_sp_t0002,item_hamster_sp_t0001");
    UIShopControl::Add_SoldoutGoods(GAD::ITID::item_hamster_sp_t0001);
    engine::Engine::Current().log().Unsubscribe(sub);
    EXPECT_EQ(SettingsSaves::SOLDOUTGOODS().value_or(""), "item_hamster_sp_t0002,item_hamster_sp_t0001");
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "{4922E0BC-5015-4DE5-8B54-BE60AA0E763B} item_hamster_sp_t0001"), 1);
}

TEST_F(Shop, ExitResumesTheScriptThenHidesThePanelAndReports) {
    Open();
    Tap("Button_Exit");
    StepUntil("S_WAIT_KICK");
    // The counterpart of a cage purchase, which reports with the panel still up and this flag
    // unset.
    EXPECT_TRUE(shop->m_bS_MOVE_CMD_RESUME);
    EXPECT_FALSE(shop->m_panel->activeSelf());
    EXPECT_FALSE(G::msg_onoff());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
}

}  // namespace
