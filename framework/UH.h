#pragma once
// The home header facade: writes the current hamster's name, sex, days kept, closeness level,
// coins, gauges and health icon into the home screen without holding it. Every setter finds the
// home screen in the registry and does nothing when none is registered.
#include <string>

#include "data/GAD.h"
#include "data/Sex.h"

class UIHomeControl;

class UH {
public:
    // The values the header shows, as read from the pet's records.
    struct HeaderValues {
        std::string name;
        Sex sex = Sex::none;
        float staying_days = 0.0f;
        int closenessLevel = 0;
        int coin = 0;
        float hunger = 0.0f;
        float thirsty = 0.0f;
        GAD::HIcon hicon = GAD::HIcon::none;

        // The current hamster's values (G.pp and G.gp).
        static HeaderValues Current();
    };

    // The home screen's machine, or null.
    static UIHomeControl* m_ctr();
    // Whether a home screen is registered.
    static bool m_bOk() { return m_ctr() != nullptr; }

    static void set_name(const std::string& name);
    static void set_day(int day);
    static void set_level(int level);
    static void set_money(int money);
    // Fractions from 0 to 1.
    static void set_foodGauge(float f);
    static void set_waterGauge(float f);
    static void set_icon(GAD::HIcon icon);
    // "♂" in "#174ea4" for MALE, "♀" in "#d3486f" for every other value, in "Text_Sex".
    static void set_sex(Sex sex);

    // Refreshes the whole header from the pet's records.
    static void affect_param_im();
    // Writes the values in the header's order: name, sex, days (truncated toward zero), level,
    // coins, food and water gauges (tenths of the gauges), icon.
    static void affect_param(const HeaderValues& v);
};
