/*
 * Runs three social calls as a chain, each started in the callback of the one before, so a failed
 * sign-in ends it.
 */
#include "debug/panels/Social_Test.h"

#include "debug/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Social.h"

void Social_Test::Start() {
    engine::Social::Authenticate([](bool success, const std::string& user) {
        if (!success) {
            DebugLog::Silent("Social: authentication failed");
            return;
        }
        DebugLog::Silent("Social: authenticated " + user);
        engine::Social::LoadAchievements([](const std::vector<engine::AchievementRecord>& list) {
            DebugLog::Silent("Social: " + std::to_string(list.size()) + " achievements");
            // The size of the list is only logged; progress is reported even when it is empty.
            engine::Social::ReportProgress(Social_Test::kAchievement, 100.0, [](bool ok) {
                DebugLog::Silent(ok ? "Social: progress reported" : "Social: progress not reported");
            });
        });
    });
}
