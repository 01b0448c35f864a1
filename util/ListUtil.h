#pragma once
// Guarded access, set difference, sorted copies, integer runs and text dumps over growable lists
// (std::vector). An absent list is a null pointer; where the identity of a list matters
// (GetSortList) a list is held by std::shared_ptr.
//
// Failures: std::invalid_argument for an absent list where no fallback is given. No operation
// changes the list it is given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "util/AnyValue.h"

class ListUtil {
public:
    // Negative, zero or positive as the first item sorts before, with or after the second.
    template <class T>
    using Comparison = std::function<int(const T&, const T&)>;

    template <class T>
    static bool IsValidIndex(const std::vector<T>* list, int index) {
        return list && index >= 0 && static_cast<std::size_t>(index) < list->size();
    }
    template <class T>
    static bool IsValidIndex(const std::vector<T>& list, int index) {
        return IsValidIndex(&list, index);
    }

    // The item at index; the default of T for an absent list or an invalid index.
    template <class T>
    static T Get(const std::vector<T>* list, int index) {
        return GetVal(list, index, T{});
    }
    template <class T>
    static T Get(const std::vector<T>& list, int index) {
        return Get(&list, index);
    }

    // The item at index; the fallback for an absent list or an invalid index.
    template <class T>
    static T GetVal(const std::vector<T>* list, int index, const T& fallback) {
        return IsValidIndex(list, index) ? (*list)[static_cast<std::size_t>(index)] : fallback;
    }
    template <class T>
    static T GetVal(const std::vector<T>& list, int index, const T& fallback) {
        return GetVal(&list, index, fallback);
    }

    // The items of all that equal no item of used, in the order of all, repeats kept.
    template <class T>
    static std::vector<T> GetNotUsedList(const std::vector<T>* all, const std::vector<T>* used) {
        if (!all) throw std::invalid_argument("ListUtil.GetNotUsedList: the list of all items is absent.");
        std::vector<T> out;
        for (const T& item : *all) {
            if (!used) throw std::invalid_argument("ListUtil.GetNotUsedList: the list of used items is absent.");
            bool found = false;
            for (const T& u : *used) {
                if (u == item) {
                    found = true;
                    break;
                }
            }
            if (!found) out.push_back(item);
        }
        return out;
    }
    template <class T>
    static std::vector<T> GetNotUsedList(const std::vector<T>& all, const std::vector<T>& used) {
        return GetNotUsedList(&all, &used);
    }

    // A new list of the same items sorted by the comparison (the natural order when it is
    // empty); the given list itself when it is empty, none when it is absent.
    template <class T>
    static std::shared_ptr<std::vector<T>> GetSortList(const std::shared_ptr<std::vector<T>>& list,
                                                       const std::type_identity_t<Comparison<T>>& comparison = {}) {
        if (!list || list->empty()) return list;
        return std::make_shared<std::vector<T>>(GetSortList(*list, comparison));
    }
    // A sorted copy of the list.
    template <class T>
    static std::vector<T> GetSortList(const std::vector<T>& list,
                                      const std::type_identity_t<Comparison<T>>& comparison = {}) {
        std::vector<T> out(list);
        if (comparison)
            MergeSort(out, [&](const T& a, const T& b) { return comparison(a, b) < 0; });
        else
            MergeSort(out, [](const T& a, const T& b) { return a < b; });
        return out;
    }

    // start, start + 1, ..., goal; empty when start > goal.
    static std::vector<int> CreateIntList(int start, int goal) {
        std::vector<int> out;
        // Counted in 64 bits so that a goal of the largest int ends the run instead of wrapping.
        for (int64_t i = start; i <= goal; ++i) out.push_back(static_cast<int>(i));
        return out;
    }

    // The text dump of any value for logs: "(null)" for an absent value; a sequence's element
    // texts joined by ",", each text that holds a line feed preceded by "\n\n[k]\n" (k its
    // position). A value that is no sequence gives "-unknown-#1"; a null element gives
    // "-unknown-#2" alone.
    static std::string ToString(const AnyValue& value);

private:
    // A stable merge sort that stays within bounds whatever the comparison answers.
    template <class T, class Less>
    static void MergeSort(std::vector<T>& items, const Less& less) {
        const std::size_t n = items.size();
        std::vector<T> buffer;
        buffer.reserve(n);
        for (std::size_t width = 1; width < n; width *= 2) {
            buffer.clear();
            for (std::size_t lo = 0; lo < n; lo += 2 * width) {
                const std::size_t mid = std::min(lo + width, n);
                const std::size_t hi = std::min(lo + 2 * width, n);
                std::size_t i = lo, j = mid;
                while (i < mid && j < hi) buffer.push_back(less(items[j], items[i]) ? items[j++] : items[i++]);
                while (i < mid) buffer.push_back(items[i++]);
                while (j < hi) buffer.push_back(items[j++]);
            }
            items.swap(buffer);
        }
    }
};
