#pragma once
// dynamic_cast of a component, remembered per dynamic type. Node::GetComponent runs thousands of
// times a frame (every rectangle asks for its parent's), and a failed dynamic_cast compares type
// names as strings at every level of the class tree. Without virtual inheritance (the engine uses
// none) the adjustment from a component's dynamic type to T is the same for every object of that
// type, so it is worked out once per pair and then read from a small table.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine {

namespace detail {

// Open-addressed table from a dynamic type to the byte offset of its T part (or "not a T").
class CastTable {
public:
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;

    // The offset for `type`, or false when the pair has not been seen yet.
    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (m_slots.empty()) return false;
        for (size_t i = Hash(type);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& s = m_slots[i];
            if (!s.type) return false;
            if (s.type == type) {
                offset = s.offset;
                return true;
            }
        }
    }

    void Add(const std::type_info* type, std::ptrdiff_t offset) {
        if ((m_count + 1) * 2 > m_slots.size()) Grow();
        Place(type, offset);
        ++m_count;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };

    size_t Hash(const std::type_info* type) const {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull) &
               (m_slots.size() - 1);
    }
    void Place(const std::type_info* type, std::ptrdiff_t offset) {
        size_t i = Hash(type);
        while (m_slots[i].type) i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = Slot{type, offset};
    }
    void Grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        for (const Slot& s : old)
            if (s.type) Place(s.type, s.offset);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

} // namespace detail

// Same result as dynamic_cast<T*>(c).
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    static thread_local detail::CastTable table;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset = 0;
    if (!table.Find(type, offset)) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::CastTable::kNotA;
        table.Add(type, offset);
        return t;
    }
    if (offset == detail::CastTable::kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

} // namespace engine
