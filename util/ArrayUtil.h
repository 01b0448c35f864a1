#pragma once
// Guarded access, cyclic steps, nearest-element search, copies and text dumps over fixed-length
// arrays (std::vector whose length the helpers never change). An absent array is a null
// pointer; every operation also takes the array by reference.
//
// Failures: std::out_of_range for reading a position outside the array (the cyclic steps on an
// empty array read position 0), std::invalid_argument for an absent array or a negative start
// where no fallback is given. No operation changes the array it is given.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/AnyValue.h"

class ArrayUtil {
public:
    template <class T>
    static bool IsValidIndex(const std::vector<T>* array, int index) {
        return array && index >= 0 && static_cast<std::size_t>(index) < array->size();
    }
    template <class T>
    static bool IsValidIndex(const std::vector<T>& array, int index) {
        return IsValidIndex(&array, index);
    }

    // The element at index; the default of T for an absent array or an invalid index.
    template <class T>
    static T Get(const std::vector<T>* array, int index) {
        return GetVal(array, index, T{});
    }
    template <class T>
    static T Get(const std::vector<T>& array, int index) {
        return Get(&array, index);
    }

    // The element at index; the fallback for an absent array or an invalid index.
    template <class T>
    static T GetVal(const std::vector<T>* array, int index, const T& fallback) {
        return IsValidIndex(array, index) ? (*array)[static_cast<std::size_t>(index)] : fallback;
    }
    template <class T>
    static T GetVal(const std::vector<T>& array, int index, const T& fallback) {
        return GetVal(&array, index, fallback);
    }

    // The element after the first one equal to value, the first after the last; the first element
    // when value is not present.
    template <class T>
    static T GetNextCycril(const std::vector<T>* array, const T& value) {
        const std::vector<T>& a = Present(array, "GetNextCycril");
        const int i = IndexOf(a, value);
        return At(a, i < 0 ? 0 : Next(i, a.size()));
    }
    template <class T>
    static T GetNextCycril(const std::vector<T>& array, const T& value) {
        return GetNextCycril(&array, value);
    }

    // The element before the first one equal to value, the last before the first; the first
    // element when value is not present.
    template <class T>
    static T GetPrevCycril(const std::vector<T>* array, const T& value) {
        const std::vector<T>& a = Present(array, "GetPrevCycril");
        const int i = IndexOf(a, value);
        return At(a, i < 0 ? 0 : Prev(i, a.size()));
    }
    template <class T>
    static T GetPrevCycril(const std::vector<T>& array, const T& value) {
        return GetPrevCycril(&array, value);
    }

    // The position of the element nearest to value, the first of equally near ones; -1 for an
    // empty array or when no distance is below the largest finite float (or largest int).
    static int FindNearindex(float value, const std::vector<float>* array);
    static int FindNearindex(float value, const std::vector<float>& array) { return FindNearindex(value, &array); }
    static int FindNearindex(int value, const std::vector<int>* array);
    static int FindNearindex(int value, const std::vector<int>& array) { return FindNearindex(value, &array); }

    // The element after the nearest one, wrapping from the last to the first; the first element
    // when there is no nearest one.
    static float GetNextCyclic(const std::vector<float>* array, float value);
    static float GetNextCyclic(const std::vector<float>& array, float value) { return GetNextCyclic(&array, value); }
    static float NextCyclic(float value, const std::vector<float>* array) { return GetNextCyclic(array, value); }
    static float NextCyclic(float value, const std::vector<float>& array) { return GetNextCyclic(&array, value); }
    static int NextCyclic(int value, const std::vector<int>* array);
    static int NextCyclic(int value, const std::vector<int>& array) { return NextCyclic(value, &array); }
    // The element after the first one equal to value (exact, case-sensitive), wrapping; the first
    // element when value is not present.
    static std::string NextCyclic(const std::string& value, const std::vector<std::string>* array);
    static std::string NextCyclic(const std::string& value, const std::vector<std::string>& array) {
        return NextCyclic(value, &array);
    }

    // The position of the first smallest element; -1 for an absent or empty array and when no
    // element is below the largest finite float; 0 for a one-element array whatever it holds.
    static int GetMinIndex(const std::vector<float>* array);
    static int GetMinIndex(const std::vector<float>& array) { return GetMinIndex(&array); }

    // A's elements followed by B's.
    template <class T>
    static std::vector<T> AddRange(const std::vector<T>* a, const std::vector<T>* b) {
        std::vector<T> out = Present(a, "AddRange");
        const std::vector<T>& tail = Present(b, "AddRange");
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }
    template <class T>
    static std::vector<T> AddRange(const std::vector<T>& a, const std::vector<T>& b) {
        return AddRange(&a, &b);
    }

    // The elements from start to the end; at most count of them when count > 0.
    template <class T>
    static std::vector<T> SubArray(const std::vector<T>* array, int start, int count = 0) {
        const std::vector<T>& a = Present(array, "SubArray");
        if (start < 0) throw std::invalid_argument("ArrayUtil.SubArray: start is negative.");
        std::vector<T> out;
        for (std::size_t i = static_cast<std::size_t>(start); i < a.size(); ++i) {
            if (count > 0 && out.size() == static_cast<std::size_t>(count)) break;
            out.push_back(a[i]);
        }
        return out;
    }
    template <class T>
    static std::vector<T> SubArray(const std::vector<T>& array, int start, int count = 0) {
        return SubArray(&array, start, count);
    }

    // The text dump of any value for logs: "(null)" for an absent value; an array's element
    // texts joined by ",", each text that holds a line feed preceded by "\n\n[k]\n" (k its
    // position). A value that is no array, or a null element, ends the text with "- unknown -".
    static std::string ToString(const AnyValue& value);

    // The elements' texts joined by ","; "(null)" for an absent array. A null element throws
    // std::invalid_argument.
    template <class T>
    static std::string ToString(const std::vector<T>* array) {
        if (!array) return "(null)";
        std::string out;
        for (std::size_t i = 0; i < array->size(); ++i) {
            const auto text = ValueText::Of((*array)[i]);
            if (!text) throw std::invalid_argument("ArrayUtil.ToString: an element is null.");
            if (i > 0) out += ',';
            out += *text;
        }
        return out;
    }
    template <class T>
    static std::string ToString(const std::vector<T>& array) {
        return ToString(&array);
    }

private:
    template <class T>
    static const std::vector<T>& Present(const std::vector<T>* array, const char* op) {
        if (!array) throw std::invalid_argument(std::string("ArrayUtil.") + op + ": the array is absent.");
        return *array;
    }
    template <class T>
    static int IndexOf(const std::vector<T>& a, const T& value) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] == value) return static_cast<int>(i);
        return -1;
    }
    template <class T>
    static T At(const std::vector<T>& a, std::size_t i) {
        if (i >= a.size()) throw std::out_of_range("ArrayUtil: index " + std::to_string(i) + " is outside the array.");
        return a[i];
    }
    static std::size_t Next(int i, std::size_t n) { return (static_cast<std::size_t>(i) + 1) % n; }
    static std::size_t Prev(int i, std::size_t n) { return (static_cast<std::size_t>(i) + n - 1) % n; }
};
