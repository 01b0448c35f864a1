#include "model/PPList.h"

#include <optional>
#include <stdexcept>

#include "framework/Debug.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/IntUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/Base64Util.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"

namespace {

// The entry of an animal type in G::pplist; none for a type that has none.
std::optional<std::size_t> EntryOf(AnimalType type) {
    if (type == AnimalType::HAMSTER) return 0;
    if (type == AnimalType::JUNGARIAN) return 1;
    return std::nullopt;
}

PP& Live() {
    PP* pp = G::pp();
    if (!pp) throw std::runtime_error("There is no current hamster record.");
    return *pp;
}

} // namespace

std::shared_ptr<PPList::Item> PPList::GetItem(AnimalType type) {
    const auto entry = EntryOf(type);
    if (!entry || !G::pplist || *entry >= G::pplist->size()) return nullptr;
    return (*G::pplist)[*entry];
}

bool PPList::ExchangePP(AnimalType type) {
    PlayerPrefsUtil::Save();
    PP& pp = Live();
    // none, and any value that is no animal type, has no record to change to.
    const auto wantedEntry = EntryOf(type);
    if (!wantedEntry || type == pp.animal_type()) return false;
    if (!G::pplist || G::pplist->empty()) G::pplist.emplace(2);
    if (G::pplist->size() != 2) {
        Debug::LogError("{C7EC7070-456C-48B4-917A-77D44971D1F1}");
        return false;
    }
    const auto liveEntry = EntryOf(pp.animal_type());
    if (!liveEntry) {
        Debug::LogError("{3AB0E359-1A1C-4583-9528-796CFC5D7510}");
        return false;
    }
    auto& stored = (*G::pplist)[*liveEntry];
    if (!stored) stored = std::make_shared<Item>();
    StoreLive(*stored);

    const std::shared_ptr<Item> wanted = (*G::pplist)[*wantedEntry];
    if (wanted && wanted->playMode != PlayMode::TUTORIAL)
        Restore(*wanted);
    else
        StartAfresh(type);
    CreateSaveData();
    PlayerPrefsUtil::Save();
    return true;
}

void PPList::StoreLive(Item& item) {
    const PP& pp = Live();
    item.animalType = pp.animal_type();
    item.playMode = G::play_mode();
    item.name = pp.name();
    item.ham_type = pp.ham_type();
    item.ham_skin = pp.ham_skin();
}

void PPList::Restore(const Item& item) {
    PP& pp = Live();
    pp.set_animal_type(item.animalType);
    G::set_play_mode(item.playMode);
    pp.set_name(item.name);
    pp.set_ham_type(item.ham_type);
    pp.set_ham_skin(item.ham_skin);
}

void PPList::StartAfresh(AnimalType type) {
    PP& pp = Live();
    pp.set_animal_type(type);
    G::set_play_mode(PlayMode::TUTORIAL);
    pp.set_name("-none-");
}

std::string PPList::makeIni(const Item& item) {
    IniTable t;
    t["animalType"] = EnumUtil::ToString(item.animalType);
    t["playMode"] = EnumUtil::ToString(item.playMode);
    t["name"] = item.name;
    t["ham_type"] = EnumUtil::ToString(item.ham_type);
    t["ham_skin"] = item.ham_skin;
    return IniUtil::MakeOutput(t, "\n");
}

std::shared_ptr<PPList::Item> PPList::makeItem(const std::string& text) {
    const auto table = IniUtil::CreateHashtable(text);
    if (!table) return nullptr;
    auto item = std::make_shared<Item>();
    auto text_of = [&](const char* key) { return IniUtil::GetValueFromHashtable(key, *table); };
    if (const auto v = text_of("animalType")) item->animalType = EnumUtil::TryParse(*v, item->animalType);
    if (const auto v = text_of("playMode")) item->playMode = EnumUtil::TryParse(*v, item->playMode);
    if (const auto v = text_of("name")) item->name = *v;
    if (const auto v = text_of("ham_type")) item->ham_type = EnumUtil::TryParse(*v, item->ham_type);
    if (const auto v = text_of("ham_skin")) item->ham_skin = *v;
    return item;
}

void PPList::CreateSaveData() {
    auto encoded = [](const std::shared_ptr<Item>& item) {
        return item ? Base64Util::Encode(makeIni(*item)).value_or("") : std::string();
    };
    const bool two = G::pplist && G::pplist->size() == 2;
    SettingsSaves::set_PPLIST_0(two ? encoded((*G::pplist)[0]) : std::string());
    SettingsSaves::set_PPLIST_1(two ? encoded((*G::pplist)[1]) : std::string());
}

void PPList::LoadSaveData() {
    auto decoded = [](const SettingsSaves::Text& stored) -> std::shared_ptr<Item> {
        const auto text = Base64Util::Decode(stored);
        return text ? makeItem(*text) : nullptr;
    };
    G::pplist.emplace(
        std::vector<std::shared_ptr<Item>>{decoded(SettingsSaves::PPLIST_0()), decoded(SettingsSaves::PPLIST_1())});
}

void PPList::GiveCloseness(AnimalType type, int points) {
    PP* pp = G::pp();
    if (pp && type == pp->animal_type()) pp->set_closeness(IntUtil::AddSaturated(pp->closeness(), points));
}
