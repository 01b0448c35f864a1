#pragma once
// Random integers and random picks, drawn from the engine's shared generator through its one
// primitive: an integer from a half-open range [low, high).
#include <array>
#include <climits>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <vector>

class RandomUtil {
public:
    // An integer from 0 to max, max included; 0 when max is -1 or below.
    static int GetInt(int max);
    // Tests fix the coming GetInt results: each queued value is the answer of one later GetInt,
    // in order (brought into 0 .. max); the generator serves again once the queue is empty.
    static void QueueNextInts(std::initializer_list<int> values) { s_next.insert(s_next.end(), values); }
    static void ClearNextInts() { s_next.clear(); }
    static std::size_t QueuedInts() { return s_next.size(); }
    // A draw d from 0 to 2,147,483,646, then d mod num (d itself for num 0): 0 to |num| - 1.
    static int Mod(int num);

    // The element at a random position; throws std::out_of_range for an empty input.
    template <class T>
    static const T& Get(const std::vector<T>& list) {
        return At(list.data(), list.size());
    }
    template <class T, std::size_t N>
    static const T& Get(const std::array<T, N>& array) {
        return At(array.data(), N);
    }

    // Up to num picks from distinct positions, without replacement, in the order drawn; the input
    // is not changed. num 0 or less, or an empty input, gives an empty result.
    template <class T>
    static std::vector<T> Get(const std::vector<T>& list, int num) {
        return Picks(list.data(), list.size(), num);
    }
    template <class T, std::size_t N>
    static std::vector<T> Get(const std::array<T, N>& array, int num) {
        return Picks(array.data(), N, num);
    }

private:
    static inline std::deque<int> s_next;

    // A draw from 0 to 2,147,483,646.
    static int Draw();

    template <class T>
    static const T& At(const T* items, std::size_t count) {
        if (count == 0) throw std::out_of_range("RandomUtil.Get: the collection is empty.");
        return items[static_cast<std::size_t>(Draw()) % count];
    }

    template <class T>
    static std::vector<T> Picks(const T* items, std::size_t count, int num) {
        std::vector<T> work(items, items + count);
        std::vector<T> out;
        for (int i = 0; i < num && !work.empty(); ++i) {
            const std::size_t k = static_cast<std::size_t>(Draw()) % work.size();
            out.push_back(std::move(work[k]));
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return out;
    }
};
