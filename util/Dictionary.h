#pragma once
// A small dictionary that keeps its keys in the order in which they were added (a removed key
// leaves the others in their order). Lookups walk the entries: meant for the small tables of
// the game, not for large ones.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

template <class K, class V>
class Dictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    Dictionary() = default;
    Dictionary(std::initializer_list<value_type> pairs) {
        for (const value_type& p : pairs) insert_or_assign(p.first, p.second);
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    iterator find(const K& key) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == key) return it;
        return m_entries.end();
    }
    const_iterator find(const K& key) const {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == key) return it;
        return m_entries.end();
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // Replaces the key's value, or appends the pair when the key is new.
    void insert_or_assign(const K& key, const V& value) {
        const auto it = find(key);
        if (it != end())
            it->second = value;
        else
            m_entries.emplace_back(key, value);
    }
    // The key's value; throws std::out_of_range for a missing key.
    const V& at(const K& key) const {
        const auto it = find(key);
        if (it == end()) throw std::out_of_range("Dictionary: the key is missing.");
        return it->second;
    }
    V& operator[](const K& key) {
        const auto it = find(key);
        if (it != end()) return it->second;
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }
    bool erase(const K& key) {
        const auto it = find(key);
        if (it == end()) return false;
        m_entries.erase(it);
        return true;
    }
    void clear() { m_entries.clear(); }

private:
    std::vector<value_type> m_entries;
};
