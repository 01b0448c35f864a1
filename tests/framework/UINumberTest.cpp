/*
 * Checks how a number is spread over a row of digit images: which images become slots, which
 * sprite each digit takes, and how alignment, zero padding and centring place the digits. Make
 * builds the row under a holder node and calls Create, which collects the slots; SetNumber then
 * fills them, and Shown turns the result back into a string. UINumber keeps its slots rightmost
 * first, so index 0 is the units digit, while the fixture's images vector runs left to right.
 */
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/UINumber.h"
#include "framework/UISpriteManager.h"
#include "tests/support/TestWorld.h"
#include "util/ResourcesUtil.h"

using engine::Node;

namespace {

// A number node at (100, 50) with digit slots 30 wide, laid out left to right, and the screens'
// sprite manager holding the UI atlas with its digits.
class Digits : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Node* sprites = Node::Create("Sprites");
        // The node stays inactive while the fields are filled, so that the manager wakes with its
        // texture and sprite lists already set.
        sprites->SetActive(false);
        auto* manager = sprites->AddComponent<UISpriteManager>();
        manager->m_sprite_texure_resources = {"UI/Textures/ui_atlas"};
        manager->m_sprite_list = ResourcesUtil::LoadAllSprites("UI/Sprites/ui_sprites");
        sprites->SetActive(true);
    }

    // Builds a fresh holder whose slot i lies at x = 30 * i. The images vector is added to and not
    // reset, so a test that calls this more than once has to clear it and destroy the old holder
    // in between.
    UINumber* Make(int slots, UINumber::ALIGNMENT alignment, bool padding) {
        holder = Node::Create("MoneyNumber");
        holder->SetLocalPosition(engine::Vec3(100.0f, 50.0f, 0.0f));
        // Created in an order other than their x, so the sort is what orders them.
        for (int i = slots - 1; i >= 0; --i) {
            Node* n = Node::Create("Digit" + std::to_string(i), holder);
            auto* rt = n->AddComponent<engine::RectTransform>();
            rt->sizeDelta = engine::Vec2(30.0f, 40.0f);
            rt->anchoredPosition = engine::Vec2(30.0f * static_cast<float>(i), 0.0f);
            // Carries the rectangle's place over to the node, so that the slots have their
            // positions before Create sorts them.
            engine::RectTransform::ApplyToNodes(n);
            // The loop runs from the rightmost slot to the leftmost, so inserting at the front
            // leaves images[0] as the leftmost.
            images.insert(images.begin(), n->AddComponent<engine::Image>());
        }
        auto* number = holder->AddComponent<UINumber>();
        number->Create(UINumber::TYPE::MONEY, alignment, padding);
        return number;
    }

    // The digits of the visible slots from left to right, "-" for a hidden slot.
    std::string Shown(const UINumber& number) const {
        // The targets are stored rightmost first, so walking them backwards reads left to right. A
        // digit is the last character of its sprite's name, so number_l_07 gives 7, and a visible
        // slot without a sprite gives a question mark.
        std::string out;
        for (auto it = number.m_targets.rbegin(); it != number.m_targets.rend(); ++it) {
            const engine::Image* slot = it->get();
            if (!slot->node()->activeSelf()) out += '-';
            else out += slot->spriteName().empty() ? '?' : slot->spriteName().back();
        }
        return out;
    }

    Node* holder = nullptr;
    std::vector<engine::Image*> images;  // left to right
};

} // namespace

TEST_F(Digits, SlotsAreTheImagesRightmostFirstAndCollectedOnce) {
    UINumber* number = Make(3, UINumber::ALIGNMENT::RIGHT, false);
    ASSERT_EQ(number->m_targets.size(), 3u);
    EXPECT_TRUE(number->m_init);
    EXPECT_EQ(number->m_targets[0].get(), images[2]);
    EXPECT_EQ(number->m_targets[2].get(), images[0]);
    // A later slot is not used, but the settings change.
    Node::Create("Late", holder)->AddComponent<engine::Image>();
    // The slots were collected by the first Create and m_init is set, so this call replaces the
    // type, alignment and padding but does not search the children again.
    number->Create(UINumber::TYPE::LEVEL, UINumber::ALIGNMENT::CENTER, true);
    EXPECT_EQ(number->m_targets.size(), 3u);
    EXPECT_EQ(number->m_type, UINumber::TYPE::LEVEL);
    EXPECT_EQ(number->m_alignment, UINumber::ALIGNMENT::CENTER);
    EXPECT_TRUE(number->m_isZeroPadding);
}

TEST_F(Digits, InactiveImagesAreNoSlots) {
    holder = Node::Create("DayNumber");
    Node::Create("On", holder)->AddComponent<engine::Image>();
    Node* off = Node::Create("Off", holder);
    off->AddComponent<engine::Image>();
    // Switched off before Create runs, because the slots are chosen at that moment.
    off->SetActive(false);
    auto* number = holder->AddComponent<UINumber>();
    number->Create(UINumber::TYPE::DAY, UINumber::ALIGNMENT::RIGHT, false);
    EXPECT_EQ(number->m_targets.size(), 1u);
}

TEST_F(Digits, SpritesAreThePackagedDigitsByName) {
    UINumber* number = Make(1, UINumber::ALIGNMENT::RIGHT, false);
    for (int d = 0; d <= 9; ++d) {
        const engine::SpriteRef s = number->GetSprite(d);
        ASSERT_NE(s, nullptr) << d;
        // A sprite's name is the prefix from m_nameList followed by the digit in two places, so 7
        // becomes number_l_07.
        EXPECT_EQ(s->name, "number_l_0" + std::to_string(d));
        EXPECT_EQ(s->texturePath, "UI/Textures/ui_atlas");
    }
    EXPECT_EQ(number->m_nameList[0], "number_l_");
    EXPECT_EQ(number->m_nameList[1], "number_l_");
    EXPECT_EQ(number->m_nameList[2], "number_l_");
}

TEST_F(Digits, NumbersFillTheSlotsByAlignmentAndPadding) {
    struct Case {
        UINumber::ALIGNMENT alignment;
        bool padding;
        long long value;
        const char* shown;  // left to right
    };
    // With five slots, 1234567 loses its two highest digits and shows 34567. Left alignment moves
    // the digits to the left end and hides the slots after them, so 42 gives 42---. Zero still
    // takes one digit, and a negative value such as -5 is shown as 0.
    const Case cases[] = {
        {UINumber::ALIGNMENT::RIGHT, false, 120, "--120"},
        {UINumber::ALIGNMENT::RIGHT, false, 0, "----0"},
        {UINumber::ALIGNMENT::RIGHT, false, 99999, "99999"},
        {UINumber::ALIGNMENT::RIGHT, false, 1234567, "34567"},  // only the lowest digits fit
        {UINumber::ALIGNMENT::RIGHT, true, 42, "00042"},
        {UINumber::ALIGNMENT::LEFT, false, 42, "42---"},
        {UINumber::ALIGNMENT::LEFT, false, 0, "0----"},
        {UINumber::ALIGNMENT::RIGHT, false, -5, "----0"},
    };
    for (const Case& c : cases) {
        UINumber* number = Make(5, c.alignment, c.padding);
        number->SetNumber(c.value);
        EXPECT_EQ(Shown(*number), c.shown) << c.value;
        // The old holder and its images go before the next case builds its own row, so that no
        // slot or pointer of one case is left for the next.
        Node::DestroyImmediate(holder);
        images.clear();
    }
}

TEST_F(Digits, RightAlignedSlotsShowDigitsRightToLeft) {
    UINumber* number = Make(5, UINumber::ALIGNMENT::RIGHT, false);
    number->SetNumber(120);
    // The units digit 0 of 120 goes into target 0, the 2 into target 1 and the 1 into target 2.
    // The two targets left of them stay hidden, as there is no padding.
    EXPECT_EQ(number->m_targets[0]->spriteName(), "number_l_00");
    EXPECT_EQ(number->m_targets[1]->spriteName(), "number_l_02");
    EXPECT_EQ(number->m_targets[2]->spriteName(), "number_l_01");
    EXPECT_FALSE(number->m_targets[3]->node()->activeSelf());
    EXPECT_FALSE(number->m_targets[4]->node()->activeSelf());
    // A shorter number hides the slots a longer one showed.
    number->SetNumber(7);
    EXPECT_EQ(Shown(*number), "----7");
}

// With n digits, digit k counted from the right lies at 100 + 30 * ((n - 1) / 2 - k). For 42 that
// gives 115 and 85, for 123 it gives 130, 100 and 70, and a single digit sits on the holder's own
// x. The hidden slots take no part in the centring.
TEST_F(Digits, CenteredDigitsSitSideBySideAroundTheNode) {
    UINumber* number = Make(3, UINumber::ALIGNMENT::CENTER, false);
    number->SetNumber(7);
    EXPECT_FLOAT_EQ(number->m_targets[0]->node()->position().x, 100.0f);
    EXPECT_FLOAT_EQ(number->m_targets[0]->node()->position().y, 50.0f);

    number->SetNumber(42);
    EXPECT_FLOAT_EQ(number->m_targets[0]->node()->position().x, 115.0f);  // units on the right
    EXPECT_FLOAT_EQ(number->m_targets[1]->node()->position().x, 85.0f);
    EXPECT_EQ(Shown(*number), "-42");

    number->SetNumber(123);
    EXPECT_FLOAT_EQ(number->m_targets[0]->node()->position().x, 130.0f);
    EXPECT_FLOAT_EQ(number->m_targets[1]->node()->position().x, 100.0f);
    EXPECT_FLOAT_EQ(number->m_targets[2]->node()->position().x, 70.0f);
    // The rectangles follow, so a layout pass keeps the digits where they are.
    engine::RectTransform::ApplyToNodes(holder);
    // If SetNumber had moved the nodes alone, the layout pass would have put this digit back at
    // its slot's first position, x = 160.
    EXPECT_FLOAT_EQ(number->m_targets[0]->node()->position().x, 130.0f);
}
