#pragma once
// The fixed per-breed tables: the texture base name, the one-letter initial, the Japanese name
// and the localized name of each breed, indexed by the HAMSTERTYPE value.
#include <array>
#include <string>

#include "data/AnimalType.h"
#include "data/HAMSTERTYPE.h"

class HAMSTERTYPE_DATA {
public:
    // The texture base name of each breed; "none" for NONE.
    static const std::array<std::string, 17> FILENAMES;
    // The initial of each breed, case-sensitive: capitals for the golden colours, small letters
    // for the djungarian ones, the empty text for NONE.
    static const std::array<std::string, 17> HAMSTER_INITIAL;

    static const std::string& INITIAL_GOLDEN() { return HAMSTER_INITIAL[0]; }
    static const std::string& INITIAL_PANDA() { return HAMSTER_INITIAL[1]; }
    static const std::string& INITIAL_ALBINO() { return HAMSTER_INITIAL[2]; }
    static const std::string& INITIAL_KINKUMA() { return HAMSTER_INITIAL[3]; }
    static const std::string& INITIAL_AMBROWS() { return HAMSTER_INITIAL[4]; }
    static const std::string& INITIAL_MINK() { return HAMSTER_INITIAL[5]; }
    static const std::string& INITIAL_TRICOLOR() { return HAMSTER_INITIAL[6]; }
    static const std::string& INITIAL_BANDED() { return HAMSTER_INITIAL[7]; }
    static const std::string& INITIAL_DJAN_NORMAL() { return HAMSTER_INITIAL[9]; }
    static const std::string& INITIAL_DJAN_WHITE() { return HAMSTER_INITIAL[10]; }
    static const std::string& INITIAL_DJAN_BLUE() { return HAMSTER_INITIAL[11]; }
    static const std::string& INITIAL_DJAN_YELLOW() { return HAMSTER_INITIAL[12]; }
    static const std::string& INITIAL_DJAN_COFFEE() { return HAMSTER_INITIAL[13]; }
    static const std::string& INITIAL_DJAN_CREAMY() { return HAMSTER_INITIAL[14]; }
    static const std::string& INITIAL_DJAN_CHOCO() { return HAMSTER_INITIAL[15]; }
    static const std::string& INITIAL_DJAN_CHARA() { return HAMSTER_INITIAL[16]; }

    // The initial of a breed; throws std::out_of_range for a value outside 0 to 16.
    static const std::string& GET_INITIAL(HAMSTERTYPE type);
    // The breed of the first row whose initial equals the text exactly: NONE for the empty
    // text, -1 when no row matches.
    static HAMSTERTYPE GetType_From_INITIAL(const std::string& initial);
    // The Japanese name; "NONE" for any value outside 0 to 16.
    static std::string GET_JPNNAME(HAMSTERTYPE type);
    // The breed's localized name; that of ham_mix for NONE and any other value.
    static std::string GET_LOCALIZED_NAME(HAMSTERTYPE type);
    // For NONE, the localized name of the special skin of that name ("sp_t0001" to "sp_t0008")
    // when the skin is one; otherwise the breed's localized name.
    static std::string GET_LOCALIZED_NAME(HAMSTERTYPE type, const std::string& skin);
    // HAMSTER for 0 to 7, JUNGARIAN for 9 to 16; for NONE by the skin: none when it is empty,
    // JUNGARIAN when it contains "jungarian", else HAMSTER; none for any other value.
    static AnimalType GetAnimalType(HAMSTERTYPE type, const std::string& skin);
};
