#pragma once
// The title debug host of the application scene. When it starts it makes the saved breed and
// coat of the hamster, the baby's coat and the partner record fit the animal type being raised
// (a golden hamster saved with a djungarian breed gets the golden breed, a coat-defined hamster
// without a coat gets the first baby coat of its kind). The writes go to the record in memory and
// reach the save with the next save of the key table. It also holds the debug leave hours that a
// title panel would set; no panel is drawn in this system, so they stay 0.
#include <optional>
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "debug/ClampedHours.h"
#include "engine/Component.h"
#include "util/DateTime.h"

class UITitleDebugManager : public engine::Component {
public:
    static inline UITitleDebugManager* V = nullptr;

    // What the partner is called when its record has no name.
    static constexpr const char* kStandInSpouseName = "仮親";

    void Start() override;
    ~UITitleDebugManager() override {
        if (V == this) V = nullptr;
    }

    // Debug hours away, read clamped to 0..10000.
    ClampedHours m_leavehours;
    // The baby coats of the animal type being raised, taken at start.
    std::vector<std::string> all_skins;
    // Coat lists of a panel this system does not draw; never filled.
    std::vector<std::string> all_ham_skin;
    std::vector<std::string> all_jun_skin;

    // A breed with its coat.
    struct TypeAndSkin {
        HAMSTERTYPE type;
        std::string skin;
        bool operator==(const TypeAndSkin&) const = default;
    };
    // The pair made to fit the animal type being raised: a coat-defined breed (NONE) keeps a coat
    // of its kind or gets the first of all_skins (kept when the list is empty); any other breed of
    // the other kind becomes GOLDEN or DJAN_NORMAL with its coat unchanged.
    TypeAndSkin Normalize(TypeAndSkin in) const;

    // The partner, cached on first read: the record's name (else kStandInSpouseName), breed and
    // birth date.
    std::string spouse_name();
    HAMSTERTYPE spouse_type();
    DateTime spouse_date();
    // Writes a partner record of the cached breed and date, the sex opposite to the hamster's,
    // the partner's coat and name. Nothing calls it in this system.
    void WriteSpouseRecord();

private:
    void NormalizeHamster();
    void NormalizeKohamSkin();
    void NormalizeSpouse();
    // The partner's coat: the record's when its breed is NONE, else none.
    static std::optional<std::string> SpouseSkin();

    std::optional<std::string> _spouse_name;
    std::optional<HAMSTERTYPE> _spouse_type;
    std::optional<DateTime> _spouse_date;
};
