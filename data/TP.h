#pragma once
// The text provider: every text the player reads, looked up by identifier in the message list of
// the chosen language, with its placeholders filled:
//   "__P0__" ... "__P9__"  the numbered arguments, in order;
//   "__NAME__"             the current hamster's name;
//   "__ATOB__"             CLSLVL_FROM "→" CLSLVL_TO;
//   "__ITEM__"             the text of the identifier named like ITEMID (else st_NONE).
// Until the lists are loaded and a language is selected every lookup yields its identifier's
// name. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ConstInit.h"
#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "data/Lang.h"
#include "data/MessageListItem.h"
#include "data/TID.h"

// TP's values with their process-start defaults, written once; TP::ResetStatics puts them back.
struct TPStatics {
    using MessageList = std::vector<MessageListItem>;

    // The current language; NONE makes every lookup yield the identifier's name.
    ::Lang lang = ::Lang::JP;
    // The five message lists in Lang order JP, ENG, SC, TC, K.
    std::vector<std::shared_ptr<const MessageList>> jsonList;
    // The list of the current language; none until a language is selected.
    std::shared_ptr<const MessageList> messageList;
    // Set by the caller right before a lookup of a text with "__ATOB__" or "__ITEM__".
    int CLSLVL_FROM = 0;
    int CLSLVL_TO = 0;
    GAD::ITID ITEMID = GAD::ITID::none;
    // The last line written for a lookup that was short of arguments (the log does not show it).
    std::string lastParseMessage;
};

class TP {
public:
    using MessageList = TPStatics::MessageList;

    static HAM_CONSTINIT inline TPStatics statics;
    static inline ::Lang& lang = statics.lang;
    static inline std::vector<std::shared_ptr<const MessageList>>& jsonList = statics.jsonList;
    static inline std::shared_ptr<const MessageList>& messageList = statics.messageList;
    static inline int& CLSLVL_FROM = statics.CLSLVL_FROM;
    static inline int& CLSLVL_TO = statics.CLSLVL_TO;
    static inline GAD::ITID& ITEMID = statics.ITEMID;
    static inline std::string& lastParseMessage = statics.lastParseMessage;
    // Every value above back to its default: Japanese, no lists loaded.
    static void ResetStatics() { statics = {}; }

    // The name of the current hamster; throws std::runtime_error when there is no record.
    static std::string NAME();

    // Loads the five lists "TextProvider/MessageList-<Lang>.ini" (INI text whose "data" holds a
    // JSON array of {"message", "priority"}). Throws std::runtime_error for a missing list, one
    // without "data" or one whose "data" is no valid JSON array; the loaded lists then stay as
    // they were.
    static void CreateList();
    // Selects the language (the saved setting when none is given); under NONE the previous list
    // stays but is not read. Throws std::out_of_range when that language's list is not loaded.
    static void Lang(std::optional<::Lang> l = std::nullopt);

    // The identifier's text with its placeholders filled. A failure (no list, an identifier past
    // the list's end, no hamster record) is shown as "Error at TP.Get(<name>) <message>" and
    // yields the identifier's name.
    static std::string Get(TID id, const std::vector<std::string>& args = {});
    // The text of the identifier of that name; the key itself when it names none, or names none.
    static std::string Get(const std::string& key, const std::vector<std::string>& args = {});
    // The key's text read as an integer; the fallback when it is none.
    static int GetInt(const std::string& key, int fallback);
    // The breed's name (ham_mix for NONE and any value that is no breed).
    static std::string GetHamsterType(HAMSTERTYPE type);

    // The path of a language's message list.
    static std::string ListPath(::Lang l);

private:
    // Steps 1 to 3 of a lookup: the base text with its numbered arguments; with no argument list
    // at all, a numbered mark is a failure.
    static std::string GetParseMessage(TID id, const std::vector<std::string>* args);
};
