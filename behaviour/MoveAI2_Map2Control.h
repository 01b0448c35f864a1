#pragma once
// The map component of the movement layer: reads the map sheet's cells and, on request, builds
// the flag list and the flag groups the layer walks between (the route runs through the groups
// in name order and wraps round; the flags of one group are alternatives).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/MoveAI2_MapGrammar.h"
#include "behaviour/XlsSheet.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/StateStepper.h"

class MoveAI2_Map2Control : public engine::Component, public StateStepper<MoveAI2_Map2Control> {
public:
    using StateOwner = MoveAI2_Map2Control;

    static constexpr int L_ROW = MoveAI2_MapGrammar::L_ROW;
    static constexpr int L_COL = MoveAI2_MapGrammar::L_COL;
    static constexpr float C_ROW = MoveAI2_MapGrammar::C_ROW;
    static constexpr float C_COL = MoveAI2_MapGrammar::C_COL;

    // One looked-up cell; a cell without text keeps the defaults and empty lists.
    struct Item {
        int id = 0;
        int row = 0;
        int col = 0;
        std::optional<std::string> val;
        char16_t typ = u' ';
        float start = -1.0f;
        float end = -1.0f;
        std::vector<float> dir;
        std::vector<int> dirbias;
        std::vector<char16_t> dirattr;
        std::optional<std::string> cmd;
        std::vector<std::string> flags;
    };

    // One flag line of the map.
    struct FLItem {
        int row = 0;
        int col = 0;
        std::string orgname;
        std::string flg;
        std::string attr;
        engine::Vec3 pos{0.0f};
    };

    // The map sheet; none reads as a map without cells. Set by the caller before a request.
    std::optional<XlsSheet> m_map;
    // Writing it submits a request; invoked when the flag lists are built.
    std::function<void()> m_reqcb;
    std::vector<FLItem> m_fllist;
    std::vector<std::vector<FLItem>> m_fodrlist;

    void Awake() override;
    void Update() override { Step(); }

    Item GetData(int row, int col) const;
    Item GetData(const engine::Vec3& position) const;
    // A random flag of the group after the one named like `cur` (wrapping round), or of the first
    // group when `cur` is none or names no group; none when there are no groups.
    std::optional<FLItem> get_next_odrflg(const std::optional<FLItem>& cur) const;

    // Every flag line of the sheet, cells row by row, columns left to right, lines in order.
    static std::vector<FLItem> BuildFlags(const std::optional<XlsSheet>& map);
    // The flags sorted by name in ordinal order (independent of the device's language) and cut
    // into runs of equal names.
    static std::vector<std::vector<FLItem>> BuildGroups(const std::vector<FLItem>& flags);

    void S_START(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_CALC_FLAGS(bool bFirst);
    void S_CALC00(bool bFirst);
};
