/*
 * Looks up message texts by identifier and fills in their placeholders. CreateList must run before
 * Lang can pick a language's list; Get then has GetParseMessage fetch the text and fill the
 * numbered arguments, and replaces the name, level and item marks itself. GetParseMessage reports
 * trouble by throwing, while Get turns standard exceptions into a log line and the identifier's
 * name. The level and item marks read shared statics, which must be set before the lookup.
 */
#include "data/TP.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"
#include "util/JsonHelper.h"
#include "util/ParseUtil.h"

namespace {

bool Contains(const std::string& text, const std::string& mark) { return text.find(mark) != std::string::npos; }

// Replaces every occurrence, without searching inside the replacements.
void ReplaceAll(std::string& text, const std::string& mark, const std::string& with) {
    // Resuming past the inserted text keeps the loop finite when the replacement itself contains
    // the mark.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
}

// Lang() uses the enum value as an index into the loaded lists, so each entry's position here must
// equal its value.
constexpr ::Lang kListLangs[] = {::Lang::JP, ::Lang::ENG, ::Lang::SC, ::Lang::TC, ::Lang::K};

}  // namespace

std::string TP::NAME() { return G::pp()->name(); }

std::string TP::ListPath(::Lang l) { return "TextProvider/MessageList-" + EnumUtil::ToString(l) + ".ini"; }

void TP::CreateList() {
    // Built aside and swapped in whole, so a failed load leaves the lists as they were.
    std::vector<std::shared_ptr<const MessageList>> lists;
    for (const ::Lang l : kListLangs) {
        const std::string path = ListPath(l);
        const auto text = engine::Engine::Current().resources().LoadText(path);
        if (!text) throw std::runtime_error("Message list not found: " + path);
        const auto data = IniUtil::GetValue("data", *text);
        if (!data) throw std::runtime_error("Message list without \"data\": " + path);
        try {
            lists.push_back(std::make_shared<const MessageList>(JsonHelper::ListFromJson<MessageListItem>(*data)));
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ": " + e.what());
        }
    }
    jsonList = std::move(lists);
}

// Inside the class the name Lang means this method, hence ::Lang for the enum. The range check
// throws before either static is written, so a refused language leaves the previous selection in
// force.
void TP::Lang(std::optional<::Lang> l) {
    const ::Lang chosen = l ? *l : G::language();
    if (chosen != ::Lang::NONE) {
        const int i = static_cast<int>(chosen);
        if (i < 0 || static_cast<size_t>(i) >= jsonList.size())
            throw std::out_of_range("TP.Lang: no message list is loaded for " + EnumUtil::ToString(chosen));
        // Shares ownership, so a selected list outlives a later CreateList; the new lists take
        // effect only at the next call of Lang().
        messageList = jsonList[static_cast<size_t>(i)];
    }
    lang = chosen;
}

std::string TP::GetParseMessage(TID id, const std::vector<std::string>* args) {
    const std::string name = EnumUtil::ToString(id);
    if (lang == ::Lang::NONE) return name;
    if (!messageList) throw std::runtime_error("No message list is selected.");
    const int index = static_cast<int>(id);
    if (index < 0 || static_cast<size_t>(index) >= messageList->size())
        throw std::out_of_range("The message list has no entry " + std::to_string(index) + ".");
    std::string text = (*messageList)[static_cast<size_t>(index)].message;
    bool shortOfArguments = false;
    // Marks are filled in ascending order in the same text, so a "__P1__" inside argument 0 is
    // replaced as well. With a single argument, a "__P1__" stays in the text and the shortage is
    // logged once after the loop.
    for (int n = 0; n <= 9; ++n) {
        const std::string mark = "__P" + std::to_string(n) + "__";
        if (!Contains(text, mark)) continue;
        if (!args) throw std::runtime_error("The text holds " + mark + " but no argument list was given.");
        if (static_cast<size_t>(n) < args->size())
            ReplaceAll(text, mark, (*args)[static_cast<size_t>(n)]);
        else
            shortOfArguments = true;
    }
    if (shortOfArguments) {
        lastParseMessage = "TP.GetParseMessage ERROR : Arguments are not valid. id=" + name;
        Debug::Log(lastParseMessage);
    }
    return text;
}

std::string TP::Get(TID id, const std::vector<std::string>& args) {
    try {
        std::string text = GetParseMessage(id, &args);
        // The test comes first so that NAME(), which needs a hamster record, is called only for
        // texts that use it.
        if (Contains(text, "__NAME__")) ReplaceAll(text, "__NAME__", NAME());
        if (Contains(text, "__ATOB__"))
            ReplaceAll(text, "__ATOB__", std::to_string(CLSLVL_FROM) + "\u2192" + std::to_string(CLSLVL_TO));
        if (Contains(text, "__ITEM__")) {
            // ITEMID belongs to another enum, so the two are matched by name, not by number. The
            // null argument list makes an item text with a numbered mark throw, and the whole Get
            // then yields the outer identifier's name.
            const auto item = EnumUtil::TryParse(EnumType::Of<TID>(), EnumUtil::ToString(ITEMID));
            const TID itemId = item ? static_cast<TID>(*item) : TID::st_NONE;
            ReplaceAll(text, "__ITEM__", GetParseMessage(itemId, nullptr));
        }
        return text;
    } catch (const std::exception& e) {
        const std::string name = EnumUtil::ToString(id);
        Debug::LogError("Error at TP.Get(" + name + ") " + e.what());
        return name;
    }
}

std::string TP::Get(const std::string& key, const std::vector<std::string>& args) {
    const TID id = EnumUtil::TryParse<TID>(key, TID::none);
    if (id == TID::none) return key;
    return Get(id, args);
}

// A failed lookup comes back as an identifier's name, not as an exception, so it reaches ParseInt
// as non-numeric text and ends in the fallback.
int TP::GetInt(const std::string& key, int fallback) { return ParseUtil::ParseInt(Get(key), fallback); }

std::string TP::GetHamsterType(HAMSTERTYPE type) {
    switch (type) {
        case HAMSTERTYPE::GOLDEN:
            return Get(TID::ham_golden);
        case HAMSTERTYPE::PANDA:
            return Get(TID::ham_panda);
        case HAMSTERTYPE::ALBINO:
            return Get(TID::ham_albino);
        case HAMSTERTYPE::KINKUMA:
            return Get(TID::ham_kinkuma);
        case HAMSTERTYPE::AMBROWS:
            return Get(TID::ham_ambrows);
        case HAMSTERTYPE::MINK:
            return Get(TID::ham_mink);
        case HAMSTERTYPE::TRICOLOR:
            return Get(TID::ham_tricolor);
        case HAMSTERTYPE::BANDED:
            return Get(TID::ham_banded);
        case HAMSTERTYPE::DJAN_NORMAL:
            return Get(TID::djan_normal);
        case HAMSTERTYPE::DJAN_WHITE:
            return Get(TID::djan_white);
        case HAMSTERTYPE::DJAN_BLUE:
            return Get(TID::djan_blue);
        case HAMSTERTYPE::DJAN_YELLOW:
            return Get(TID::djan_yellow);
        case HAMSTERTYPE::DJAN_COFFEE:
            return Get(TID::djan_coffee);
        case HAMSTERTYPE::DJAN_CREAMY:
            return Get(TID::djan_creamy);
        case HAMSTERTYPE::DJAN_CHOCO:
            return Get(TID::djan_choco);
        case HAMSTERTYPE::DJAN_CHARA:
            return Get(TID::djan_chara);
        default:
            return Get(TID::ham_mix);
    }
}
