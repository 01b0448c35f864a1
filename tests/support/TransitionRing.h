#pragma once
// The machines of the ring tests walk S_START, S_A, S_B, S_A, S_B, ... one state per update, one
// update per frame; this checks what the record kept of `total` such transitions.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "framework/TransitionRecord.h"

struct TransitionRing {
    // The target of the k-th transition (1-based): S_START, S_A, S_B, S_A, ...
    static std::string To(std::size_t k) {
        if (k == 1) return "S_START";
        return k % 2 == 0 ? "S_A" : "S_B";
    }
    static std::string From(std::size_t k) { return k == 1 ? "" : To(k - 1); }

    // The last kSize transitions kept, oldest first, each with the frame of its update (the
    // first transition's frame is firstFrame, then one frame each).
    static void ExpectLastOf(const TransitionRecord& record, std::size_t total, long long firstFrame) {
        const auto kept = record.Recent();
        const std::size_t expected = total < TransitionRecord::kSize ? total : TransitionRecord::kSize;
        ASSERT_EQ(kept.size(), expected);
        const std::size_t firstKept = total - expected + 1;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const std::size_t k = firstKept + i;
            SCOPED_TRACE("transition " + std::to_string(k));
            EXPECT_EQ(kept[i].from, From(k));
            EXPECT_EQ(kept[i].to, To(k));
            EXPECT_EQ(kept[i].frame, firstFrame + static_cast<long long>(k - 1));
        }
        const std::size_t last = total;
        const std::string lastLine = "frame " + std::to_string(firstFrame + static_cast<long long>(last - 1)) + ": " +
                                     From(last) + " -> " + To(last) + "\n";
        const std::string text = record.Describe();
        ASSERT_GE(text.size(), lastLine.size());
        EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
    }
};
