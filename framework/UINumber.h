#pragma once
// A whole number drawn with one image per digit, in the game's own lettering: each digit a
// sprite "number_l_00" ... "number_l_09" of the screens' sprite set. Sits on the node that holds
// the digit images; the slots are those images, rightmost first.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "util/EnumInfo.h"

#define UINUMBER_TYPE_VALUES(X) X(DAY, 0) X(LEVEL, 1) X(MONEY, 2)
#define UINUMBER_ALIGNMENT_VALUES(X) X(LEFT, 0) X(RIGHT, 1) X(CENTER, 2)

class UINumber : public engine::Cloneable<UINumber> {
public:
    ENUM_CLASS(TYPE, UINUMBER_TYPE_VALUES);
    ENUM_CLASS(ALIGNMENT, UINUMBER_ALIGNMENT_VALUES);

    static constexpr const char* NAME_DAY = "number_l_";
    static constexpr const char* NAME_LEVEL = "number_l_";
    static constexpr const char* NAME_MONEY = "number_l_";

    TYPE m_type = TYPE::DAY;
    ALIGNMENT m_alignment = ALIGNMENT::LEFT;
    bool m_isZeroPadding = false;
    std::array<std::string, 3> m_nameList{NAME_DAY, NAME_LEVEL, NAME_MONEY};
    // The digit slots, ordered from right to left.
    std::vector<engine::Ref<engine::Image>> m_targets;
    bool m_init = false;

    // Stores the settings; the first call also collects the slots (images of active nodes on
    // this node and below, largest local x first). Later calls keep the slots.
    void Create(TYPE type, ALIGNMENT alignment, bool isZeroPadding);
    // Shows the number (never negative; a negative one is shown as 0).
    void SetNumber(long long number);
    // The sprite of the digit from the screens' sprite manager; null without one.
    engine::SpriteRef GetSprite(int num) const;

private:
    void CollectTargets();
    void Center(int drawn);
};

ENUM_INFO(UINumber::TYPE, UINUMBER_TYPE_VALUES)
ENUM_INFO(UINumber::ALIGNMENT, UINUMBER_ALIGNMENT_VALUES)
