/*
 * Keeps a list of named switches, reached through getters and setters, and turns them all off
 * before it turns one on. Depo holds no on/off state itself: get asks the getter each time, and
 * Normalize restores the single choice when several switches are on.
 */
#include "util/ExclusionUtil.h"

#include <optional>
#include <stdexcept>

void ExclusionUtil::Depo::Add(const std::string& name, std::function<bool()> getter, std::function<void(bool)> setter) {
    if (Find(name)) throw std::invalid_argument("A switch named '" + name + "' is already registered.");
    m_dic.emplace_back(name, Item{std::move(setter), std::move(getter)});
}

void ExclusionUtil::Depo::Reset() {
    // By index and on a copy of the setter: a setter may register further switches.
    for (size_t i = 0; i < m_dic.size(); ++i) {
        const auto setter = m_dic[i].second.setter;
        if (setter) setter(false);
    }
}

void ExclusionUtil::Depo::set(const std::string& name, bool on) {
    if (on) Reset();
    // Looked up after Reset, since a setter called there may register switches and so move the
    // items.
    const Item* item = Find(name);
    if (!item) throw std::out_of_range("No switch named '" + name + "'.");
    const auto setter = item->setter;
    if (setter) setter(on);
}

// An unknown name or a missing getter reads as off, whereas set throws for an unknown name.
bool ExclusionUtil::Depo::get(const std::string& name) const {
    const Item* item = Find(name);
    return item && item->getter && item->getter();
}

void ExclusionUtil::Depo::Normalize() {
    std::optional<std::string> last;
    // The last registered switch that is on wins: with A and C on among A, B and C, all go off and
    // C comes on again.
    for (const auto& [name, item] : m_dic)
        if (item.getter && item.getter()) last = name;
    if (last) set(*last, true);
}

const ExclusionUtil::Item* ExclusionUtil::Depo::Find(const std::string& name) const {
    for (const auto& [n, item] : m_dic)
        if (n == name) return &item;
    return nullptr;
}
