#pragma once
// Values and keys of a dictionary by key and by position. Positions count in the dictionary's
// own iteration order, 0 for the first key: the order of adding for Dictionary (util/Dictionary.h),
// the key order for std::map. Every call walks from the first key; nothing is cached. An absent
// dictionary is a null pointer; every operation also takes the dictionary by reference.
//
// Failures: std::invalid_argument for an absent dictionary where no fallback is given;
// std::runtime_error("Error GetFirstKey") for the first key of an absent or empty dictionary.
#include <cstddef>
#include <stdexcept>

template <class M>
concept KeyedTable = requires(const M& m, const typename M::key_type& k) {
    typename M::key_type;
    typename M::mapped_type;
    m.find(k) != m.end();
    m.size();
};

class DictionaryUtil {
public:
    // Replaces the key's value, or adds the pair when the key is new.
    template <KeyedTable M>
    static void SetValue(M* dict, const typename M::key_type& key, const typename M::mapped_type& value) {
        if (!dict) throw std::invalid_argument("DictionaryUtil.SetValue: the dictionary is absent.");
        dict->insert_or_assign(key, value);
    }
    template <KeyedTable M>
    static void SetValue(M& dict, const typename M::key_type& key, const typename M::mapped_type& value) {
        SetValue(&dict, key, value);
    }

    // The key's value; the fallback for a missing key.
    template <KeyedTable M>
    static typename M::mapped_type GetValue(const M* dict, const typename M::key_type& key,
                                            const typename M::mapped_type& fallback) {
        if (!dict) throw std::invalid_argument("DictionaryUtil.GetValue: the dictionary is absent.");
        const auto it = dict->find(key);
        return it != dict->end() ? it->second : fallback;
    }
    template <KeyedTable M>
    static typename M::mapped_type GetValue(const M& dict, const typename M::key_type& key,
                                            const typename M::mapped_type& fallback) {
        return GetValue(&dict, key, fallback);
    }

    template <KeyedTable M>
    static typename M::key_type GetFirstKey(const M* dict) {
        if (!dict || dict->size() == 0) throw std::runtime_error("Error GetFirstKey");
        return dict->begin()->first;
    }
    template <KeyedTable M>
    static typename M::key_type GetFirstKey(const M& dict) {
        return GetFirstKey(&dict);
    }

    // The key's position; -1 for an absent dictionary or a missing key.
    template <KeyedTable M>
    static int GetIndexFromKey(const M* dict, const typename M::key_type& key) {
        if (!dict || dict->find(key) == dict->end()) return -1;
        int i = 0;
        for (const auto& entry : *dict) {
            if (entry.first == key) return i;
            ++i;
        }
        return -1;
    }
    template <KeyedTable M>
    static int GetIndexFromKey(const M& dict, const typename M::key_type& key) {
        return GetIndexFromKey(&dict, key);
    }

    // The key at the position; the fallback for an absent dictionary or a position outside it.
    template <KeyedTable M>
    static typename M::key_type GetKeyByIndex(const M* dict, int index, const typename M::key_type& fallback) {
        if (!dict || index < 0 || static_cast<std::size_t>(index) >= dict->size()) return fallback;
        int i = 0;
        for (const auto& entry : *dict) {
            if (i == index) return entry.first;
            ++i;
        }
        return fallback;
    }
    template <KeyedTable M>
    static typename M::key_type GetKeyByIndex(const M& dict, int index, const typename M::key_type& fallback) {
        return GetKeyByIndex(&dict, index, fallback);
    }

    // The key after the given one, the first after the last; the default key for an absent
    // dictionary or a missing key.
    template <KeyedTable M>
    static typename M::key_type GetNextKey(const M* dict, const typename M::key_type& key) {
        const int i = GetIndexFromKey(dict, key);
        if (i < 0) return typename M::key_type{};
        const int n = static_cast<int>(dict->size());
        return GetKeyByIndex(dict, (i + 1) % n, typename M::key_type{});
    }
    template <KeyedTable M>
    static typename M::key_type GetNextKey(const M& dict, const typename M::key_type& key) {
        return GetNextKey(&dict, key);
    }

    // The key before the given one, the last before the first; the default key for an absent
    // dictionary or a missing key.
    template <KeyedTable M>
    static typename M::key_type GetPrevKey(const M* dict, const typename M::key_type& key) {
        const int i = GetIndexFromKey(dict, key);
        if (i < 0) return typename M::key_type{};
        const int n = static_cast<int>(dict->size());
        return GetKeyByIndex(dict, (i + n - 1) % n, typename M::key_type{});
    }
    template <KeyedTable M>
    static typename M::key_type GetPrevKey(const M& dict, const typename M::key_type& key) {
        return GetPrevKey(&dict, key);
    }
};
