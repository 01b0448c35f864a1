#pragma once
// The tips, least form: the tip family a screen reserves for the next tip request (m_mode).
#include "engine/Component.h"
#include "util/EnumInfo.h"

#define TIPSCONTROL_MODE_VALUES(X)                                                                  \
    X(none, 0) X(starting, 1) X(friend_, 2) X(friend_showcode, 3) X(cafe, 4) X(option, 5) X(capture, 6) \
        X(food, 7) X(touch, 8) X(shop, 9) X(album, 10) X(subcage, 11)

class TipsControl : public engine::Component {
public:
    ENUM_CLASS(MODE, TIPSCONTROL_MODE_VALUES);

    static inline TipsControl* V = nullptr;

    MODE m_mode = MODE::none;

    void Awake() override { V = this; }
    ~TipsControl() override {
        if (V == this) V = nullptr;
    }
};

ENUM_INFO(TipsControl::MODE, TIPSCONTROL_MODE_VALUES)
