#pragma once
// The verdict of a test's wait for a machine's state. Sampling the state once a frame misses the
// states a machine chains within one frame, so a failed wait lists the machine's recent
// transitions (frame, from, to): the message then shows where the machine went instead.
//
//   return StateWait::Verdict("S_GAMEPLAY", flow->GetStateName(), &flow->m_transitions);
#include <gtest/gtest.h>

#include <string>

#include "framework/TransitionRecord.h"

struct StateWait {
    // Success when current is wanted; otherwise a failure naming both and listing the record
    // (none when the machine is gone).
    static ::testing::AssertionResult Verdict(const std::string& wanted, const std::string& current,
                                              const TransitionRecord* record) {
        if (current == wanted) return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "waited for " << wanted << ", the machine is in " << (current.empty() ? "(no state)" : current);
        if (!record) return failure << "; no machine to ask for its transitions";
        const std::string recent = record->Describe();
        return failure << "; its last transitions:\n" << (recent.empty() ? "(none)\n" : recent);
    }
};
