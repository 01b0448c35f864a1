#pragma once
// The older map component: the same grammar as the map component without flags, looked up by
// world point only. Nothing sets its sheet; the player layer only finds it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/MoveAI2_MapGrammar.h"
#include "behaviour/XlsSheet.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/StateStepper.h"

class MoveAI2_MAP_Control : public engine::Component, public StateStepper<MoveAI2_MAP_Control> {
public:
    using StateOwner = MoveAI2_MAP_Control;

    static constexpr int L_ROW = MoveAI2_MapGrammar::L_ROW;
    static constexpr int L_COL = MoveAI2_MapGrammar::L_COL;
    static constexpr float C_ROW = MoveAI2_MapGrammar::C_ROW;
    static constexpr float C_COL = MoveAI2_MapGrammar::C_COL;

    struct Item {
        int id = 0;
        std::optional<std::string> val;
        char16_t typ = u' ';
        float start = -1.0f;
        float end = -1.0f;
        std::vector<float> dir;
        std::vector<int> dirbias;
        std::vector<char16_t> dirattr;
        std::optional<std::string> cmd;
    };

    std::optional<XlsSheet> m_map;
    std::function<void()> m_reqcb;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }

    // The cell under the world point (x and z).
    Item GetData(const engine::Vec3& position) const;

    void S_START(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_CALC00(bool bFirst);
};
