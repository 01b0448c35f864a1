// The food shop: first tab, lists, use rules, scroll-in, the windows before a purchase, the
// purchase itself, the eating scene and the follow-ups.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "data/GADItems.h"
#include "engine/Material.h"
#include "engine/Resources.h"
#include "engine/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/KohamForm.h"
#include "model/SP.h"
#include "engine/LocalPushPlugin.h"
#include "screens/UIChildDaysWinControl.h"
#include "services/AdBannerUtil.h"
#include "tests/shop/FoodWorld.h"
#include "util/EnumUtil.h"

namespace {

using TAG = UIFoodControl::FOODTAG;

// Tests the food shop in two ways: by calling its list and rule methods directly, and by opening
// it, pressing buttons and stepping frames until a named state is reached. Row gives the product
// data, whose price group decides whether a test presses Button_BuyItem or Button_UseItem. Choose
// starts a purchase and Answer replies to the windows that follow, while BuyAndFinish does both up
// to S_WAIT_KICK. Several tests rebuild the world for each case, so a case's own values have to be
// set after SetUp.
const GAD::item_data& Row(const std::string& id) {
    // The spans give the four tables one common type, so that a single loop can walk tables of
    // different lengths.
    for (auto list : {std::span<const GAD::item_data>(GAD::m_dining), std::span<const GAD::item_data>(GAD::m_water),
                      std::span<const GAD::item_data>(GAD::m_snack), std::span<const GAD::item_data>(GAD::m_medichine)})
        for (const auto& r : list)
            if (EnumUtil::ToString(r.item_name_01) == id) return r;
    throw std::runtime_error("no row " + id);
}

class FoodShop : public FoodWorld {
protected:
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of a line only, so a line that has one of
        // these ids further on is not counted.
        for (const auto& l : lines)
            if (l.rfind("{C8F665C5", 0) == 0 || l.rfind("{04388F1E", 0) == 0 || l.rfind("{F17450D5", 0) == 0 ||
                l.rfind("{76DA073B", 0) == 0 || l.rfind("Unexpected!", 0) == 0)
                out.push_back(l);
        return out;
    }
    // A resources root of the test's own holding only the store list.
    void OwnStore(const std::string& text) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/SettingIni");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine is pointed at the new root.
        std::ofstream(root + "/SettingIni/store.ini") << text;
        engine().resources().SetRoot(root);
    }
    std::string SpriteOf(engine::Node* under, const std::string& name) const {
        // A missing node, image or sprite gives "(none)", so a failed comparison shows what was
        // absent instead of crashing the test.
        engine::Node* n = HierarchyUtility::FindGameObject(under, name);
        auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
        return img && img->sprite ? img->sprite->name : "(none)";
    }
    std::string TextOf(const std::string& name) const {
        engine::Node* n = Node(name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    float ContentY() const {
        // Neither the node nor its component is checked, so the shop's panel has to be loaded
        // before this is called.
        return Node(UIFoodControl::CONTENT)->GetComponent<engine::RectTransform>()->anchoredPosition.y;
    }
    // Buys through the dialog and every window with yes, then runs until the shop waits again.
    void BuyAndFinish(const std::string& id, const std::string& button = "Button_BuyItem") {
        Choose(id, button);
        // A purchase can raise several windows one after the other, so all three are looked at in
        // every frame; a set m_kickcb means that the window is waiting for an answer. The loop
        // just ends after 900 frames, so a caller has to check the outcome itself.
        for (int i = 0; i < 900 && food->GetStateName() != "S_WAIT_KICK"; ++i) {
            if (warnwin.m_kickcb) Answer(warnwin, "Button_YES");
            if (twowin.m_kickcb) Answer(twowin, "Button_YES");
            if (msgwin.m_kickcb) Answer(msgwin, "Button_WindowClose");
            Step();
        }
    }
};

}  // namespace

// A bad or sick heart outranks the gauges: 2 and 2 with a sick heart still gives the medicine tab.
// Otherwise the lower gauge decides, and a tie such as 5 and 5 goes to food. When the lower gauge
// is 8 the food tab still comes, but at 8.5 the snack tab takes over.
TEST_F(FoodShop, TheFirstTabFollowsTheGaugesAndTheHeart) {
    struct Case {
        float hunger, thirst;
        GAD::HIcon heart;
        TAG tab;
    };
    for (const Case& c : {Case{5, 5, GAD::HIcon::good, TAG::FOOD}, Case{6, 4, GAD::HIcon::good, TAG::WATER},
                          Case{8, 9, GAD::HIcon::good, TAG::FOOD}, Case{9, 8.5f, GAD::HIcon::good, TAG::OYATU},
                          Case{9, 9, GAD::HIcon::bad, TAG::DRUG}, Case{2, 2, GAD::HIcon::sick, TAG::DRUG}}) {
        SCOPED_TRACE(testing::Message() << c.hunger << "," << c.thirst << "," << EnumUtil::ToString(c.heart));
        pp().set_hunger(c.hunger);
        pp().set_thirsty(c.thirst);
        Heart(c.heart);
        food->initFoodAll();
        EXPECT_EQ(food->m_target, c.tab);
        engine::Node* tab = Node(UIFoodControl::TabButton(c.tab));
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(HierarchyUtility::FindGameObject(tab, "Image_SelectIcon")->activeSelf());
        // Takes the mark off again, so that the next case can't pass on a mark left by this one.
        food->set_selectimage(false);
    }
}

TEST_F(FoodShop, ListsFollowTheStoreValuesAsTextAndLeaveOutZero) {
    // The values are sorted as text, not as numbers: "1", "10", "2" puts pellet first, balance
    // second and natural last. The value 0 takes premium out of the list.
    OwnStore("[food]\nitem_natural=2\nitem_pellet=1\nitem_balance_coin=10\nitem_premium_coin=0\n"
             "[food_ss]\nitem_kiwami=1\n");
    food->m_target = TAG::FOOD;
    food->setup_items();
    EXPECT_EQ(food->m_detail_item_names, (std::vector<std::string>{"item_pellet", "item_balance_coin", "item_natural"}));
    EXPECT_EQ(food->m_items.size(), 3u);
    engine::Node* balance = Node("Button_FoodItem@item_balance_coin");
    ASSERT_NE(balance, nullptr);
    EXPECT_TRUE(balance->activeSelf());
    // The picture's name is the id without its "_coin" ending, while the price bar tells coin
    // goods from free ones.
    EXPECT_EQ(SpriteOf(balance, "Image_FoodImage"), "item_balance");
    EXPECT_EQ(SpriteOf(balance, "Image_FoodNameBG"), "foodshop_pricebar_coin");
    EXPECT_EQ(SpriteOf(Node("Button_FoodItem@item_pellet"), "Image_FoodNameBG"), "foodshop_pricebar_free");
    // The pattern node has to stay hidden, or it would show up beside the three real entries.
    EXPECT_FALSE(Node(UIFoodControl::ITEM_PATTERN)->activeSelf());

    // With the flag set the list comes from the [food_ss] section instead of [food], so the button
    // of item_natural has to be gone after the second setup.
    G::bSTOP_SELL = true;
    food->setup_items();
    EXPECT_EQ(food->m_detail_item_names, std::vector<std::string>{"item_kiwami"});
    engine::Node* kiwami = Node("Button_FoodItem@item_kiwami");
    ASSERT_NE(kiwami, nullptr);
    EXPECT_TRUE(HierarchyUtility::FindGameObject(kiwami, "Image_EffectKiwami")->activeSelf());
    EXPECT_EQ(SpriteOf(kiwami, "Image_FoodItemBG"), "item_kiwami_bg");
    EXPECT_EQ(Node("Button_FoodItem@item_natural"), nullptr);
    // The flag is global and outlives this shop, so it is put back for whatever runs next.
    G::bSTOP_SELL = false;
}

TEST_F(FoodShop, AnIdWithoutARowOfTheTabIsReportedAndLeftOut) {
    // item_corn is a real product but belongs to the snack table, and item_bogus is in no table.
    // Both are reported in the order of their store values, and neither reaches the list or the
    // dictionary.
    OwnStore("[food]\nitem_natural=1\nitem_corn=2\nitem_bogus=3\n");
    food->m_target = TAG::FOOD;
    food->setup_items();
    EXPECT_EQ(food->m_detail_item_names, std::vector<std::string>{"item_natural"});
    EXPECT_EQ(food->itemdataDic.size(), 1u);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"{C8F665C5-7142-4268-9A4D-55F11959EFBB} item_corn",
                                                  "{C8F665C5-7142-4268-9A4D-55F11959EFBB} item_bogus"}));
}

TEST_F(FoodShop, UseRulesDecideTheActionButton) {
    const DateTime now = GameTime::now();
    struct Case {
        const char* what;
        TAG tab;
        const char* id;
        std::function<void()> set;
        bool usable;
        const char* money;  // "" where the dialog's money text is not compared
    };
    // The same food is refused 3 hours after it was given and allowed again after 4. The extra
    // 0.01 hours are 36 seconds, which keeps the case clear of the exact limit; the free water
    // does the same around 6 hours.
    auto food3h = [now] { pp().set_food(GAD::ITID::item_natural); pp().set_foodts(now.AddHours(-3)); };
    auto food4h = [now] { pp().set_food(GAD::ITID::item_natural); pp().set_foodts(now.AddHours(-4.01)); };
    auto form = [](KohamForm f, GAD::HIcon h) { return [f, h] { pp().set_cur_koham_form(f); Heart(h); }; };
    // Growth medicine needs both its own form and a good heart. item_byoki is the reverse and
    // needs a bad heart, while item_genki works with a good and a sick one. Time stop is refused
    // once the added days hold 2147483647, the largest int, which marks a stop for good.
    const std::vector<Case> cases = {
        {"current food 3 h ago", TAG::FOOD, "item_natural", food3h, false, ""},
        {"current food 4 h ago", TAG::FOOD, "item_natural", food4h, true, ""},
        {"another food at once", TAG::FOOD, "item_balance_coin", food3h, true, "200"},
        {"no pellets", TAG::FOOD, "item_pellet", [] { pp().set_numof_pellet(0); }, false, "0"},
        {"one pellet", TAG::FOOD, "item_pellet", [] { pp().set_numof_pellet(1); }, true, "1"},
        {"free water", TAG::WATER, "item_normal_water", [] {}, true, "FREE"},
        {"free water within its hours", TAG::WATER, "item_normal_water",
         [now] { pp().set_water(GAD::ITID::item_normal_water); pp().set_waterts(now.AddHours(-1)); }, false, "FREE"},
        {"free water after its hours", TAG::WATER, "item_normal_water",
         [now] { pp().set_water(GAD::ITID::item_normal_water); pp().set_waterts(now.AddHours(-6.01)); }, true, "FREE"},
        {"baby medicine, baby, good", TAG::DRUG, "item_growth01a", form(KohamForm::baby, GAD::HIcon::good), true, ""},
        {"baby medicine, child", TAG::DRUG, "item_growth01a", form(KohamForm::child, GAD::HIcon::good), false, ""},
        {"baby medicine, baby, bad", TAG::DRUG, "item_growth01a", form(KohamForm::baby, GAD::HIcon::bad), false, ""},
        {"child medicine, child, good", TAG::DRUG, "item_growth02a", form(KohamForm::child, GAD::HIcon::good), true, ""},
        {"child medicine, baby", TAG::DRUG, "item_growth02a", form(KohamForm::baby, GAD::HIcon::good), false, ""},
        {"time stop, child", TAG::DRUG, "item_timestop01", form(KohamForm::child, GAD::HIcon::good), true, ""},
        {"time stop, stopped for good", TAG::DRUG, "item_timestop01",
         [] { pp().set_cur_koham_form(KohamForm::child); SettingsSaves::set_TOKITOMERU_ADDDAYS(2147483647); }, false, ""},
        {"time stop, adult", TAG::DRUG, "item_timestop01", form(KohamForm::none, GAD::HIcon::good), false, ""},
        {"genki, good heart", TAG::DRUG, "item_genki", form(KohamForm::none, GAD::HIcon::good), true, ""},
        {"genki, sick", TAG::DRUG, "item_genki", form(KohamForm::none, GAD::HIcon::sick), true, ""},
        {"byoki, good heart", TAG::DRUG, "item_byoki", form(KohamForm::none, GAD::HIcon::good), false, ""},
        {"byoki, bad heart", TAG::DRUG, "item_byoki", form(KohamForm::none, GAD::HIcon::bad), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back what earlier cases changed, and so has to come before c.set(). The form and
        // the pellet count are not put back here, so a case that depends on them must set them
        // itself.
        pp().set_food(GAD::ITID::none);
        pp().set_water(GAD::ITID::none);
        pp().set_coin(500);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(0);
        Heart(GAD::HIcon::good);
        c.set();
        food->m_target = c.tab;
        // The order matters: the list is built for the tab in m_target, and the dialog then looks
        // up the selected name among the products of that list.
        food->setup_items();
        food->selectedItemName = c.id;
        food->initDetailItems();
        // Coin goods use Button_BuyItem and all others Button_UseItem. The button that fits shows
        // only when the item can be used, and the other one stays hidden either way.
        const bool coin = Row(c.id).price_group == GAD::PGroup::coin;
        EXPECT_EQ(Node(coin ? "Button_BuyItem" : "Button_UseItem")->activeSelf(), c.usable);
        EXPECT_FALSE(Node(coin ? "Button_UseItem" : "Button_BuyItem")->activeSelf());
        // The rule is also asked directly, since the dialog's button and the rule must not
        // disagree.
        EXPECT_EQ(food->is_buyable_item(Row(c.id)), c.usable);
        if (*c.money) {
            EXPECT_EQ(TextOf("Text_Money"), c.money);
        }
    }
}

TEST_F(FoodShop, ACoinMedicineNeedsItsPriceInCoins) {
    // A medicine row of 500 coins whose conditions hold (a bad heart).
    GAD::item_data row = Row("item_byoki");
    row.price_group = GAD::PGroup::coin;
    row.price = 500;
    food->m_target = TAG::DRUG;
    Heart(GAD::HIcon::bad);
    // One coin short has to fail and the exact price has to pass, so the price itself is inside
    // the allowed range.
    pp().set_coin(499);
    EXPECT_FALSE(food->is_buyable_item(row));
    pp().set_coin(500);
    EXPECT_TRUE(food->is_buyable_item(row));
}

TEST_F(FoodShop, TheListScrollsInOverFifteenFramesExceptForMedicine) {
    Open();
    ASSERT_EQ(food->GetStateName(), "S_WAIT_EVENT");
    Send("Button_Water");
    ASSERT_TRUE(RunTo("S_SCROLL_SOME1"));
    std::vector<float> ys;
    // Each position is read before its step, so ys[0] is the starting place of 315 and ys[14] is
    // the fifteenth frame, where the list has arrived. The sixteenth value shows that it stays
    // there.
    for (int i = 0; i < 16; ++i) {
        ys.push_back(ContentY());
        Step();
    }
    EXPECT_FLOAT_EQ(ys[0], 315.0f);
    EXPECT_FLOAT_EQ(ys[14], 0.0f);
    EXPECT_FLOAT_EQ(ys[15], 0.0f);
    // Read backwards the values must rise or stay equal, which means that the list never moves
    // back on its way in.
    EXPECT_TRUE(std::is_sorted(ys.rbegin(), ys.rend()));

    // The list is put at 0 by hand first. A scroll-in would begin at 315 and take fifteen frames,
    // so after a few frames it would still be away from 0.
    Node(UIFoodControl::CONTENT)->GetComponent<engine::RectTransform>()->anchoredPosition.y = 0.0f;
    Tab(TAG::DRUG);
    Step(3);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
}

TEST_F(FoodShop, ADraggedListIsBackAtItsRecordedPlaceOnTheNextOpening) {
    Open();
    // Twenty frames are more than the fifteen of the scroll-in, so the list is at rest before its
    // place is read.
    Step(20);
    const engine::Vec3 recorded = food->INIT_POS;
    Send("Button_Exit");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    // Moves the list while the shop is closed, as a drag by the player would have left it.
    Node(UIFoodControl::CONTENT)->GetComponent<engine::RectTransform>()->anchoredPosition = engine::Vec2(0.0f, 480.0f);
    food->m_kickcb = [](const std::string&) {};
    // The place has to be right as soon as S_SETUPITEMS1 is reached, so the check stops there and
    // does not wait for the later scroll-in to hide an error.
    ASSERT_TRUE(RunTo("S_SETUPITEMS1"));
    EXPECT_FLOAT_EQ(ContentY(), recorded.y);
}

TEST_F(FoodShop, ExitAloneChangesNothingAndReportsOnce) {
    pp().set_hunger(0.6f);
    PlayerPrefsUtil::Save();
    const int coins = pp().coin();
    const GAD::ITID given = pp().food();
    Open();
    EXPECT_TRUE(Panel()->activeSelf());
    Send("Button_Exit");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    // The shop runs on for thirty frames after closing, so that a second report would be counted
    // too. The callback must be empty by then, since setting it is what opens the shop.
    Step(30);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(food->m_kickcb);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(pp().coin(), coins);
    EXPECT_FLOAT_EQ(pp().hunger(), 0.6f);
    EXPECT_EQ(pp().food(), given);
    EXPECT_TRUE(FirebaseAnalytics::lines().empty());
}

TEST_F(FoodShop, TheOverwriteAndTimeLeftQuestionsComeInTurn) {
    Open();
    // A gauge above 0.5 raises the overwrite question, and 7.9 hours left raise the time question
    // after it. The hours are cut to a whole number for the text, so 7.9 is shown as "7".
    pp().set_hunger(0.6f);
    G::food_limit_hours = 7.9;
    Choose("item_natural");
    ASSERT_EQ(warnwin.texts.size(), 1u);
    EXPECT_EQ(warnwin.texts[0], TP::Get(TID::as_warning_food, {UIFoodControl::get_product_name("item_natural")}));
    Answer(warnwin, "Button_YES");
    G::food_limit_hours = 7.9;  // the time check reads the hours published last
    for (int i = 0; i < 10 && !warnwin.m_kickcb; ++i) Step();
    ASSERT_EQ(warnwin.texts.size(), 2u);
    EXPECT_EQ(warnwin.texts[1], TP::Get(TID::as_warning_timeleft, {"7"}));
    Answer(warnwin, "Button_YES");
    // The coins are already gone when S_FADEOUT1 is reached, so payment comes after the last yes
    // and before the scene.
    ASSERT_TRUE(RunTo("S_FADEOUT1"));
    EXPECT_EQ(pp().coin(), 400);
}

TEST_F(FoodShop, WhichWindowsABuyAsks) {
    struct Case {
        const char* what;
        TAG tab;
        const char* id;
        float hunger, thirst;
        double hoursLeft;
        std::vector<std::string> warnings;  // TID names of the warning lines, in order
    };
    // The overwrite question needs a gauge above half: 0.6 asks and exactly 0.5 doesn't. For food,
    // 6.99 hours left raise no time question while 9 hours do. Snacks and medicine ask neither,
    // even with gauges at 9 and 20 hours left.
    const std::vector<Case> cases = {
        {"food, hungry above half, 6.99 h left", TAG::FOOD, "item_natural", 0.6f, 5, 6.99, {"as_warning_food"}},
        {"food at half", TAG::FOOD, "item_natural", 0.5f, 5, 9, {"as_warning_timeleft"}},
        {"food at half, 6 h", TAG::FOOD, "item_natural", 0.5f, 5, 6, {}},
        {"water above half", TAG::WATER, "item_better_water", 5, 0.6f, 0, {"as_warning_water"}},
        {"snack", TAG::OYATU, "item_corn", 9, 9, 20, {}},
        {"medicine", TAG::DRUG, "item_genki", 9, 9, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is rebuilt by hand for each case, so that the recorded warning texts, the
        // purse and the save start anew. The gauges have to be set after it.
        TearDown();
        SetUp();
        pp().set_hunger(c.hunger);
        pp().set_thirsty(c.thirst);
        Open();
        G::food_limit_hours = c.hoursLeft;
        Tab(c.tab);
        // Changing the tab runs frames in which the shop can publish its own hours, so the case's
        // value is written again right before the purchase.
        G::food_limit_hours = c.hoursLeft;
        BuyAndFinish(c.id, Row(c.id).price_group == GAD::PGroup::coin ? "Button_BuyItem" : "Button_UseItem");
        std::vector<std::string> expected;
        for (const std::string& w : c.warnings) {
            std::vector<std::string> args;
            if (w == "as_warning_timeleft") args = {std::to_string(static_cast<int>(c.hoursLeft))};
            else args = {UIFoodControl::get_product_name(c.id)};
            expected.push_back(TP::Get(EnumUtil::TryParse<TID>(w), args));
        }
        EXPECT_EQ(warnwin.texts, expected);
        EXPECT_EQ(food->m_itemId, Row(c.id).item_name_01);
    }
}

TEST_F(FoodShop, AnyNoLeavesTheRecordAndTheSaveAsTheyWere) {
    for (const char* window : {"overwrite", "timeleft", "subcage"}) {
        SCOPED_TRACE(window);
        TearDown();
        SetUp();
        const std::string w = window;
        // 0.6 brings up the overwrite question. 0.4 stays below half, so that the time question or
        // the subcage question is the first to appear.
        pp().set_hunger(w == "overwrite" ? 0.6f : 0.4f);
        pp().set_cur_koham_form(KohamForm::child);
        if (w == "subcage") FillSubcages();
        // Saved after the case's own values are set, so that the text kept below already holds
        // them and the last comparison shows only what the shop itself wrote.
        PlayerPrefsUtil::Save();
        const std::string saved = PlayerPrefsUtil::CUR_SAVEVAL.value_or("");
        const GAD::ITID given = pp().food();
        Open();
        G::food_limit_hours = 10;
        const std::string id = w == "subcage" ? "item_growth02a" : "item_natural";
        if (w == "subcage") {
            Tab(TAG::DRUG);
            // The subcage question comes up when no subcage is free, so this confirms the setup
            // before the purchase relies on it.
            ASSERT_EQ(G::sp().notusingSize(), 0);
        }
        Choose(id, w == "subcage" ? "Button_UseItem" : "Button_BuyItem");
        G::food_limit_hours = 10;
        Step(2);
        if (w == "subcage") {
            EXPECT_EQ(twowin.text, TP::Get(std::string("as_warning_nosubcage")));
            EXPECT_EQ(twowin.m_textL.value_or(""), TP::Get(TID::g_no));
            EXPECT_EQ(twowin.m_textR.value_or(""), TP::Get(TID::g_yes));
            Answer(twowin, "Button_NO");
        } else {
            Answer(warnwin, "Button_NO");
        }
        pp().set_coin(77);  // the counters show the record again after a no
        ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
        // A no has to clear the chosen item and close the dialog, so that nothing of the refused
        // purchase is left when the shop waits for the next press.
        EXPECT_EQ(food->m_itemId, GAD::ITID::none);
        EXPECT_FALSE(Shown(UIFoodControl::DETAIL_DIALOG));
        EXPECT_EQ(TextOf("Text_coinnum"), "77");
        EXPECT_EQ(pp().food(), given);
        EXPECT_EQ(PlayerPrefsUtil::CUR_SAVEVAL.value_or(""), saved);
        EXPECT_TRUE(FirebaseAnalytics::lines().empty());
    }
}

TEST_F(FoodShop, YesToTheSubcageQuestionPaysWithoutTheTimeCheck) {
    pp().set_cur_koham_form(KohamForm::child);
    FillSubcages();
    Open();
    Tab(TAG::DRUG);
    Choose("item_growth02a", "Button_UseItem");
    Answer(twowin, "Button_YES");
    ASSERT_TRUE(RunTo("S_FADEOUT1"));
    // The warning window carries both the overwrite and the time question, so an empty list of
    // texts proves that neither was asked on this path.
    EXPECT_TRUE(warnwin.texts.empty());
    EXPECT_EQ(food->m_itemId, GAD::ITID::item_growth02a);
}

TEST_F(FoodShop, APurchaseAppliesSavesReportsAndThenPlays) {
    pp().set_hunger(0.4f);
    // Set five hours back so that the stamp made by the purchase stands out: a snapshot counts as
    // stamped once the time is less than one hour old.
    SettingsSaves::set_LATESTTIMESTAMP(GameTime::now().AddHours(-5));
    Open();
    Choose("item_natural");
    // One snapshot per frame of what each step leaves behind.
    struct Snap {
        std::string state;
        bool effect, event, stamped, pushed, hook;
    };
    std::vector<Snap> snaps;
    auto logged = [](const std::string& line) {
        const auto& l = FirebaseAnalytics::lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    };
    // Each snapshot is taken before its step, so index 0 shows the shop right after Choose, and an
    // index tells how many frames later something first appeared.
    for (int i = 0; i < 12; ++i) {
        snaps.push_back({food->GetStateName(), pp().food() == GAD::ITID::item_natural, logged("buy_item_natural"),
                         SettingsSaves::LATESTTIMESTAMP() > GameTime::now().AddHours(-1),
                         !engine::LocalPushPlugin::Instance().scheduled().empty(),
                         FirebaseAnalytics::last_purchase() == std::optional<std::string>("item_natural")});
        Step();
    }
    // Gives the index of the first snapshot that fits, or -1 when none does.
    auto first = [&](auto pred) {
        for (size_t i = 0; i < snaps.size(); ++i)
            if (pred(snaps[i])) return static_cast<int>(i);
        return -1;
    };
    const int effect = first([](const Snap& s) { return s.effect; });
    const int event = first([](const Snap& s) { return s.event; });
    const int stamped = first([](const Snap& s) { return s.stamped; });
    const int hook = first([](const Snap& s) { return s.hook; });
    const int scene = first([](const Snap& s) { return s.state == "S_FADEOUT1"; });
    // With effect at 0 or more, the chain of comparisons below also rules out -1 for the others.
    // The effect and its event may share a frame, and so may the purchase hook and the scene's
    // start, but the stamp must come in a later frame than the event and an earlier one than the
    // hook.
    ASSERT_GE(effect, 0);
    EXPECT_LE(effect, event);
    EXPECT_LT(event, stamped);
    EXPECT_LT(stamped, hook);
    EXPECT_LE(hook, scene);
    EXPECT_EQ(pp().coin(), 400);
    EXPECT_EQ(pp().food(), GAD::ITID::item_natural);
    // Compared with a small margin, because the gauge can fall a little in the frames after it was
    // filled to 10.
    EXPECT_NEAR(pp().hunger(), 10.0f, 0.01f);
    EXPECT_EQ(TP::ITEMID, GAD::ITID::item_natural);
    EXPECT_GT(G::food_limit_hours, 0.0);
}

TEST_F(FoodShop, TheSceneTakesTheDoubleAndTheCameraOfTheItem) {
    struct Case {
        TAG tab;
        const char* id;
        const char* animal;
        const char* motion;
        bool prop;
    };
    for (const Case& c : {Case{TAG::FOOD, "item_natural", "ev_adult", "t_eat_03", true},
                          Case{TAG::OYATU, "item_corn", "ev_adult", "t_eat_02", true},
                          Case{TAG::WATER, "item_better_water", "ev_adult", "t_water_02", false},
                          Case{TAG::DRUG, "item_growth01a", "ev_baby", "n_growth_01-b", false},
                          Case{TAG::DRUG, "item_growth02a", "ev_child", "f_water_01-c", false},
                          Case{TAG::DRUG, "item_timestop02", "ev_child", "c_growth_01-c", false},
                          Case{TAG::DRUG, "item_byoki", "ev_adult", "t_water_02", false}}) {
        SCOPED_TRACE(c.id);
        TearDown();
        SetUp();
        // Each medicine has to pass its use rule before its scene can play: item_growth01a needs
        // the baby form, and item_byoki needs a bad heart.
        pp().set_cur_koham_form(std::string(c.id) == "item_growth01a" ? KohamForm::baby : KohamForm::child);
        Heart(std::string(c.id) == "item_byoki" ? GAD::HIcon::bad : GAD::HIcon::good);
        SP& sp = G::sp();
        // Extra subcages keep one free, so that the growth medicine is not held up by the subcage
        // question.
        sp.IncreaseCages(2);
        Open();
        Tab(c.tab);
        // Remembers how many files were opened so far, so that the dish check below looks only at
        // those this purchase opened.
        const size_t before = opened.size();
        Choose(c.id, Row(c.id).price_group == GAD::PGroup::coin ? "Button_BuyItem" : "Button_UseItem");
        ASSERT_TRUE(RunTo("S_WAIT_AND_MSG_ON")) << food->GetStateName();
        const engine::Ref<engine::Node> shown = std::string(c.animal) == "ev_adult"  ? G::event_animal
                                                : std::string(c.animal) == "ev_baby" ? G::baby_event_animal
                                                                                      : G::child_event_animal;
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_EQ(food->m_motion, c.motion);
        ASSERT_NE(food->sa.get(), nullptr);
        // The food animation object has to hang under the double that is shown; under another one
        // it would be hidden along with it.
        EXPECT_EQ(food->sa->node()->parent(), shown.get());
        // The hand is always looked up on the adult double, and it must hold exactly one child for
        // food and snacks. For the other goods anything but one child passes.
        engine::Node* hand = HierarchyUtility::FindGameObject(G::event_animal.get(), "weapon_R");
        EXPECT_EQ(hand->childCount() == 1, c.prop);
        if (c.prop) {
            EXPECT_EQ(hand->GetChild(0)->localPosition(), engine::Vec3(0.0f, 0.0f, 0.03f));
            EXPECT_TRUE(hand->GetChild(0)->activeSelf());
        }
        if (c.tab == TAG::FOOD) {
            EXPECT_TRUE(Cage3CreateControl::V->is_show_dish());
        }
        const bool dishLoaded = std::any_of(opened.begin() + static_cast<long>(before), opened.end(),
                                            [](const std::string& p) { return p.rfind("ham_bg_texture/dish_", 0) == 0; });
        EXPECT_EQ(dishLoaded, c.tab == TAG::FOOD);
        // During the scene the event camera replaces the main one, touch is off and the toilet is
        // hidden. All of this has to be undone when the scene ends.
        EXPECT_TRUE(G::event_cam->node()->activeSelf());
        EXPECT_FALSE(G::main_cam_root->activeSelf());
        EXPECT_FALSE(G::touch_control_onoff);
        ASSERT_TRUE(ToiletControl::V->m_root);
        EXPECT_FALSE(ToiletControl::V->m_root->activeSelf());
    }
}

TEST_F(FoodShop, TwoFeedingsAlternateTheCamerasOfOneMotion) {
    std::vector<engine::Vec3> cams;
    for (int i = 0; i < 2; ++i) {
        // With the current food cleared, the second purchase is not refused as the same food
        // within 4 hours. Gauges of 0.4 keep the overwrite question away.
        pp().set_food(GAD::ITID::none);
        pp().set_hunger(0.4f);
        pp().set_thirsty(0.4f);
        Open();
        G::food_limit_hours = 0.0;  // no time-left question
        Choose("item_natural");
        ASSERT_TRUE(RunTo("S_WAIT_AND_MSG_ON")) << food->GetStateName();
        cams.push_back(G::event_cam->node()->position());
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 2000)) << food->GetStateName();
    }
    auto near = [](const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(a, b) < 1e-3f; };
    // Either of the two cameras may come first. What is fixed is that both feedings use one of
    // these two places and that the second differs from the first.
    EXPECT_TRUE(near(cams[0], {0.0f, 6.06f, 11.15f}) || near(cams[0], {1.8f, 5.23f, 10.9f}));
    EXPECT_FALSE(near(cams[0], cams[1]));
    EXPECT_TRUE(near(cams[1], {0.0f, 6.06f, 11.15f}) || near(cams[1], {1.8f, 5.23f, 10.9f}));
}

TEST_F(FoodShop, InCageBTheDishOfCageBIsRetexturedForTheScene) {
    G::set_cage_id(CageID::b);
    bool built = false;
    // The standing cage is taken down and a new one is built while the id is already b. The flag
    // goes back to false between the two requests, or the second wait would end at once.
    cage->m_reqDestroy = true;
    cage->m_request = [&] { built = true; };
    ASSERT_TRUE(RunUntil(built));
    built = false;
    cage->m_reqDestroy = false;
    cage->m_request = [&] { built = true; };
    ASSERT_TRUE(RunUntil(built));
    Open();
    Choose("item_natural");
    ASSERT_TRUE(RunTo("S_WAIT_AND_MSG_ON")) << food->GetStateName();
    EXPECT_NE(std::find(opened.begin(), opened.end(), "ham_bg_texture/dish_b_natural"), opened.end());
    engine::Node* dishFood = HierarchyUtility::FindGameObject(cage->m_dish().get(), "dish_b_food");
    ASSERT_NE(dishFood, nullptr);
    // An opened file alone does not prove that the dish changed, so the texture is also read from
    // the material of the dish's food node.
    auto tex = dishFood->GetComponent<engine::Renderer>()->material()->mainTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_NE(tex->name.find("dish_b_natural"), std::string::npos) << tex->name;
    EXPECT_TRUE(cage->is_show_dish());
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 2000));
    EXPECT_FALSE(cage->is_show_dish());
}

TEST_F(FoodShop, TheSceneWaitsOneSecondThenFiveBeforeItEnds) {
    Open();
    Choose("item_natural");
    ASSERT_TRUE(RunTo("S_PLAY"));
    // One step leads from S_PLAY into the waiting state, so the clock is read at the start of the
    // wait itself.
    Step();
    ASSERT_EQ(food->GetStateName(), "S_WAIT_AND_MSG_ON");
    const double start = engine().time();
    ASSERT_TRUE(RunTo("S_WAIT_4_SEC"));
    const double msgOn = engine().time();
    // The wait ends in the first frame after the time is over, so it must last longer than 1
    // second but less than two frames of 1/30 second more, about 1.067. The wait of five seconds
    // is held to the same margin.
    EXPECT_GT(msgOn - start, 1.0);
    EXPECT_LT(msgOn - start, 1.0 + 2.0 / 30.0);
    ASSERT_TRUE(RunTo("S_SET_PARAMETER"));
    const double refresh = engine().time();
    EXPECT_GT(refresh - msgOn, 5.0);
    EXPECT_LT(refresh - msgOn, 5.0 + 2.0 / 30.0);
}

TEST_F(FoodShop, AfterTheSceneTheStageIsAsItWasAlsoWhenPiecesFail) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* error;
    };
    // Each case takes away one piece of the scene and names the line that has to be logged for it.
    // The stage must be put back the same way in all four.
    for (const Case& c : {Case{"all there", [] {}, nullptr},
                          Case{"no prop", [this] { missing.push_back("ham_obj_model/food_natural.fbx"); }, UIFoodControl::kNoFoodObj},
                          Case{"no hand",
                               [] { engine::Node::DestroyImmediate(HierarchyUtility::FindGameObject(G::event_animal.get(), "weapon_R")); },
                               UIFoodControl::kNoWeaponBone},
                          Case{"no dish texture", [this] { missing.push_back("ham_bg_texture/dish_a_natural"); },
                               UIFoodControl::kNoDishTexture}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Spoiling comes after SetUp, which would otherwise rebuild the piece, and before the
        // scene needs it.
        c.spoil();
        Open();
        Choose("item_natural");
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 2000)) << food->GetStateName();
        for (const auto& a : {G::event_animal, G::child_event_animal, G::baby_event_animal}) EXPECT_FALSE(a->activeSelf());
        EXPECT_FALSE(G::event_cam->node()->activeSelf());
        EXPECT_TRUE(G::main_cam_root->activeSelf());
        EXPECT_TRUE(G::main_animal_renders_onoff());
        EXPECT_TRUE(G::touch_control_onoff);
        ASSERT_TRUE(ToiletControl::V->m_root);
        EXPECT_TRUE(ToiletControl::V->m_root->activeSelf());
        EXPECT_FALSE(cage->is_show_dish());
        // A missing piece must neither stop the shop from closing nor make it report twice.
        EXPECT_EQ(reports, 1);
        if (c.error) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.error), lines.end());
        } else {
            EXPECT_EQ(Errors(), std::vector<std::string>{});
        }
    }
}

TEST_F(FoodShop, FollowUpsByItem) {
    struct Case {
        const char* id;
        KohamForm form;
        std::string message;  // "" when no message window is expected
        bool destroy, interstitial;
    };
    // The message is either a number of days for timestop_msg01, such as "7", or the mark "msg02",
    // which stands for the separate text timestop_msg02.
    for (const Case& c : {Case{"item_growth01a", KohamForm::baby, "", true, false},
                          Case{"item_timestop01", KohamForm::child, "7", false, false},
                          Case{"item_timestop02", KohamForm::child, "30", false, false},
                          Case{"item_timestop03", KohamForm::child, "msg02", false, false},
                          Case{"item_normal_water", KohamForm::none, "", false, true},
                          Case{"item_natural", KohamForm::none, "", false, false}}) {
        SCOPED_TRACE(c.id);
        TearDown();
        SetUp();
        pp().set_cur_koham_form(c.form);
        pp().set_cur_koham_childdate(GameTime::now());
        // Enough coins for each item in the table, so that the price can't block a case; the
        // gauges below half avoid the overwrite question.
        pp().set_coin(100000);
        pp().set_hunger(0.4f);
        pp().set_thirsty(0.4f);
        Open();
        const GAD::item_data& row = Row(c.id);
        const TAG tab = std::string(c.id).find("water") != std::string::npos ? TAG::WATER
                        : std::string(c.id) == "item_natural"                 ? TAG::FOOD
                                                                              : TAG::DRUG;
        Tab(tab);
        Choose(c.id, row.price_group == GAD::PGroup::coin ? "Button_BuyItem" : "Button_UseItem");
        // Stops at a message window as well as at the end, because the shop can't close before the
        // message is answered.
        for (int i = 0; i < 2000 && food->GetStateName() != "S_WAIT_KICK" && !msgwin.m_kickcb; ++i) Step();
        if (!c.message.empty()) {
            ASSERT_TRUE(static_cast<bool>(msgwin.m_kickcb));
            // The message stands on a fully faded screen, so the alpha is read before the window
            // is answered.
            EXPECT_FLOAT_EQ(Fade3D::Alpha(), 1.0f);
            const std::string expected = c.message == "msg02" ? TP::Get(TID::timestop_msg02)
                                                              : TP::Get(TID::timestop_msg01, {c.message, UIChildDaysWinControl::MakeLeftStr()});
            EXPECT_EQ(msgwin.text, expected);
            Answer(msgwin, "Button_WindowClose");
        } else {
            EXPECT_TRUE(msgwin.text.empty());
        }
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 2000));
        // Only the baby medicine asks for the hamster object to be destroyed and forces the AI, so
        // both flags are compared with the same expected value.
        EXPECT_EQ(G::sig_destroy == DestroyMode::destroy_hamobj, c.destroy);
        EXPECT_EQ(LogicCalcControl::V->m_force_ai, c.destroy);
        // In this table only the free water asks for an interstitial, and the request is a global
        // flag for the home screen.
        EXPECT_EQ(G::request_interstation_on_uihome, c.interstitial);
        EXPECT_EQ(reports, 1);
    }
}
