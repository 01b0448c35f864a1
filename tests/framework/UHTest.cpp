/*
 * Checks how the home screen's header shows the current record: name, sex mark, day, level and
 * coin numbers, two gauges and the health icon. The fixture builds the panel from bare nodes, and
 * Register makes the home screen known by name, without which UH writes nothing. Tests then either
 * hand values to UH directly or store them through PP and let affect_param_im read them. Shown,
 * TextOf and Gauge read the results back from the nodes.
 */
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/MainEventMachine.h"
#include "framework/UH.h"
#include "framework/UINumber.h"
#include "framework/UISpriteManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "session/UIHomeControl.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

using engine::Node;

namespace {

// A home screen whose panel carries the header's nodes; the numbers are digit images, read back
// as the digits their sprites show.
class Header : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Node* sprites = Node::Create("Sprites");
        // The node stays inactive until its lists are filled, so the manager first becomes active
        // with the sprites in place.
        sprites->SetActive(false);
        auto* manager = sprites->AddComponent<UISpriteManager>();
        manager->m_sprite_texure_resources = {"UI/Textures/home"};
        for (const char* s : {"home_healthicon_sick", "home_healthicon_bad", "home_healthicon_good"})
            manager->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get(s));
        for (int d = 0; d <= 9; ++d)
            manager->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get("number_l_0" + std::to_string(d)));
        sprites->SetActive(true);

        panel = Node::Create("Panel_homeUI_ver5");
        for (const char* name : {"Text_Name", "Text_Sex"}) Node::Create(name, panel)->AddComponent<engine::Text>();
        for (const char* name : {"DayNumber", "LevelNumber", "MoneyNumber"}) {
            Node* number = Node::Create(name, panel);
            // Ten slots are enough for the largest int, 2147483647, which one case below shows in
            // full.
            for (int slot = 0; slot < 10; ++slot) {
                Node* digit = Node::Create("Digit" + std::to_string(slot), number);
                digit->SetLocalPosition(engine::Vec3(30.0f * static_cast<float>(slot), 0.0f, 0.0f));
                digit->AddComponent<engine::Image>();
            }
        }
        for (const char* name : {"Image_FoodOyatuGauge", "Image_FoodWaterGauge", "Image_HealthIcon"})
            Node::Create(name, panel)->AddComponent<engine::Image>();
        home.m_panel = panel;
    }

    // Left out of SetUp so that one test can run with no home screen registered.
    void Register() { MainEventMachine::Register("UIHomeControl", &home); }

    engine::Text* TextOf(const std::string& name) const {
        return HierarchyUtility::FindGameObject(panel, name)->GetComponentInChildren<engine::Text>(true);
    }
    // A text's own text; for a number the digits of its shown slots, left to right ("" before
    // the first number).
    std::string Shown(const std::string& name) const {
        Node* n = HierarchyUtility::FindGameObject(panel, name);
        if (n->GetComponent<engine::Text>()) return TextOf(name)->text;
        const UINumber* number = n->GetComponent<UINumber>();
        if (!number) return "";
        std::string digits;
        // The targets start at the rightmost digit, so they are walked backwards to read left to
        // right. Hidden or disabled slots are skipped, and cutting the ten characters of the
        // prefix turns number_l_07 into 7.
        for (auto it = number->m_targets.rbegin(); it != number->m_targets.rend(); ++it)
            if ((*it)->node()->activeSelf() && (*it)->enabled()) digits += (*it)->spriteName().substr(std::string("number_l_0").size());
        return digits;
    }
    // A gauge shows its level as the vertical scale of its node, 1 being full.
    float Gauge(const std::string& name) const { return HierarchyUtility::FindGameObject(panel, name)->localScale().y; }

    UIHomeControl home;
    Node* panel = nullptr;
};

}  // namespace

TEST_F(Header, WithoutAHomeScreenNothingIsWrittenOrRead) {
    PP pp;
    pp.set_name("Hamu");
    pp.set_date(GameTime::now());
    EXPECT_FALSE(UH::m_bOk());
    EXPECT_EQ(UH::m_ctr(), nullptr);
    UH::affect_param_im();
    UIUtil::Update_home_top_values();
    UH::set_day(3);
    EXPECT_EQ(Shown("Text_Name"), "");
    EXPECT_EQ(Shown("DayNumber"), "");
    EXPECT_EQ(SettingsSaves::MAX_DAYS(), 0);  // the days were not read, so not recorded either
}

TEST_F(Header, DaysAreTruncatedAndTheGaugesShowTenths) {
    Register();
    EXPECT_TRUE(UH::m_bOk());
    struct Case {
        float days, hunger, thirsty;
        const char* shownDays;
        float food, water;
    };
    // Days lose their fraction toward zero, so 2.9 shows 2 and -0.5 shows 0, while 3e9 is held at
    // the largest int instead of overflowing. A gauge is the value divided by 10: thirst 2.5 gives
    // a scale of 0.25.
    for (const Case& c :
         {Case{2.9f, 10.0f, 0.0f, "2", 1.0f, 0.0f}, Case{1.0f, 0.0f, 10.0f, "1", 0.0f, 1.0f},
          Case{-0.5f, 5.0f, 2.5f, "0", 0.5f, 0.25f}, Case{3e9f, 1.0f, 1.0f, "2147483647", 0.1f, 0.1f}}) {
        UH::HeaderValues v;
        v.name = "Hamu";
        v.staying_days = c.days;
        v.closenessLevel = 12;
        v.coin = 345;
        v.hunger = c.hunger;
        v.thirsty = c.thirsty;
        UH::affect_param(v);
        EXPECT_EQ(Shown("DayNumber"), c.shownDays) << c.days;
        EXPECT_FLOAT_EQ(Gauge("Image_FoodOyatuGauge"), c.food) << c.hunger;
        EXPECT_FLOAT_EQ(Gauge("Image_FoodWaterGauge"), c.water) << c.thirsty;
    }
    // These three values are the same in each pass, so one check after the loop is enough.
    EXPECT_EQ(Shown("Text_Name"), "Hamu");
    EXPECT_EQ(Shown("LevelNumber"), "12");
    EXPECT_EQ(Shown("MoneyNumber"), "345");
}

TEST_F(Header, TheHeadersSexMarkIsMaleOrElseFemale) {
    Register();
    struct Case {
        Sex sex;
        const char* mark;
        engine::Vec4 color;
    };
    const engine::Vec4 blue = UIUtil::HtmlColor("#174ea4");
    const engine::Vec4 rose = UIUtil::HtmlColor("#d3486f");
    // Anything but MALE falls to the female mark, including none and the cast value 9, so the
    // field is not left blank.
    for (const Case& c : {Case{Sex::MALE, "♂", blue}, Case{Sex::FEMALE, "♀", rose}, Case{Sex::none, "♀", rose},
                          Case{static_cast<Sex>(9), "♀", rose}}) {
        UH::set_sex(c.sex);
        EXPECT_EQ(Shown("Text_Sex"), c.mark);
        EXPECT_EQ(TextOf("Text_Sex")->color, c.color) << c.mark;
    }
    // The expected colours come from HtmlColor itself, so one of them is checked against its hex
    // pairs: 0x17 is 23, which makes red 23 / 255, and alpha is 1.
    EXPECT_EQ(blue, engine::Vec4(0x17 / 255.0f, 0x4e / 255.0f, 0xa4 / 255.0f, 1.0f));
}

TEST_F(Header, AffectParamImShowsTheCurrentRecord) {
    Register();
    // The setters on this local object reach the shared record, which affect_param_im reads
    // without being given pp.
    PP pp;
    pp.set_name("Taro");
    pp.set_sex(Sex::MALE);
    pp.set_date(GameTime::now());
    pp.set_closenessLevel(4);
    pp.set_coin(120000);
    pp.set_hunger(5.0f);
    pp.set_thirsty(7.5f);
    UIUtil::affect_param_im();
    EXPECT_EQ(Shown("Text_Name"), "Taro");
    EXPECT_EQ(Shown("Text_Sex"), "♂");
    EXPECT_EQ(Shown("DayNumber"), "1");  // the day of arrival is day 1
    EXPECT_EQ(SettingsSaves::MAX_DAYS(), 1);
    EXPECT_EQ(Shown("LevelNumber"), "4");
    EXPECT_EQ(Shown("MoneyNumber"), "99999");  // coins read held to 99999
    EXPECT_FLOAT_EQ(Gauge("Image_FoodOyatuGauge"), 0.5f);
    EXPECT_FLOAT_EQ(Gauge("Image_FoodWaterGauge"), 0.75f);
    // The icon is worked out from the record, so the test asks for it instead of fixing one. For
    // none and game_over the image has no sprite; otherwise the sprite's name ends in the enum's
    // name.
    const GAD::HIcon icon = G::gp().hicon();
    const engine::Image* image =
        HierarchyUtility::FindGameObject(panel, "Image_HealthIcon")->GetComponent<engine::Image>();
    if (icon == GAD::HIcon::none || icon == GAD::HIcon::game_over)
        EXPECT_EQ(image->sprite, nullptr);
    else
        EXPECT_EQ(image->spriteName(), "home_healthicon_" + EnumUtil::ToString(icon));
}

TEST_F(Header, DaysKeptCountCalendarDaysFromTheDayOfArrival) {
    Register();
    PP pp;
    // The day of arrival counts as 1, so an arrival two days ago gives 2 + 1 = 3.
    pp.set_date(GameTime::now() - TimeSpan::FromDays(2.0));
    UH::affect_param_im();
    EXPECT_EQ(Shown("DayNumber"), "3");
    EXPECT_EQ(SettingsSaves::MAX_DAYS(), 3);

    // A hamster that ran away has stayed 0 days; the largest count is kept.
    SettingsSaves::set_ENDTS(GameTime::now());
    UH::affect_param_im();
    EXPECT_EQ(Shown("DayNumber"), "0");
    EXPECT_EQ(SettingsSaves::MAX_DAYS(), 3);

    // A date later than now (a clock set back) reads as 2019-12-01.
    SettingsSaves::set_ENDTS(DateTime::MinValue());
    pp.set_date(GameTime::now() + TimeSpan::FromDays(1.0));
    EXPECT_EQ(pp.date(), DateTime(2019, 12, 1, DateTimeKind::Utc));
    // Counting from the substitute date gives more than a year. It also shows that MinValue in
    // ENDTS lifts the run-away state that held the count at 0.
    EXPECT_GT(G::gp().staying_days(), 365.0f);
}
