#pragma once
// The registered partner hamsters: the record of one friend, the INI text in which the whole
// list is saved, and the save and load of the live list (G::friend_list) through the key store.
//
// List text: one top-level INI key per friend, "item_" followed by its position from 0, whose
// value is the friend's one-line record text (LogicUtil::Make_friend_info); a record text the
// INI format cannot hold (a name with a line "@@@", say) is written encoded (IniEscape). In the
// key store every "@@@" of that text is written as INIMARK_ENC, since the key store is INI text
// itself; a record that holds INIMARK_ENC is written encoded too, so that no name changes.
#include <optional>
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "util/DateTime.h"

class FriendList {
public:
    struct Item {
        // The breed; NONE when the friend wears a skin.
        HAMSTERTYPE type = HAMSTERTYPE::GOLDEN;
        std::string skin;
        std::string name;
        Sex sex = Sex::none;
        // Birth and registration dates.
        DateTime date;
        DateTime registdate;
        // Protected against removal from the list.
        bool locked = false;

        bool operator==(const Item&) const = default;
    };

    // The block marker of the INI text and its stand-in inside the key store.
    static inline const std::string INIMARK = "@@@";
    static inline const std::string INIMARK_ENC = "[[@_@_@]]";
    // Numbers of "item_" keys that are read back; higher ones are dropped.
    static constexpr int MAX_ITEMS = 1000;

    // The list INI text; the empty text for an empty or absent list.
    static std::string MakeIni(const std::vector<Item>& list);
    static std::string MakeIni(const std::optional<std::vector<Item>>& list);
    // The friends of a list INI text in the order of their key numbers (0 to 999; gaps close up);
    // none for an empty text or one without entries, and none with an error line for a text that
    // does not read (a key twice).
    static std::optional<std::vector<Item>> ParseIni(const std::optional<std::string>& text);

    // Writes G::friend_list into the key store and saves it at once; nothing without a live list.
    static void Save();
    // Makes the stored list the live list (an empty list when it does not read); without a stored
    // list the live list stays as it is.
    static void Load();

private:
    static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
};
