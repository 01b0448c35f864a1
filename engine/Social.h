#pragma once
// The engine's social interface, a least form: the local user signs in when the saved-games
// service signs in automatically (never creating an account), and achievements with their
// progress are kept in "achievements.json" in the data folder. Completions come through the
// engine's main-thread queue, in the next frame.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AchievementRecord {
    std::string id;
    double percentCompleted = 0.0;
    bool completed = false;
    bool operator==(const AchievementRecord&) const = default;
};

class Social {
public:
    static constexpr const char* kFile = "achievements.json";

    using AuthenticateDone = std::function<void(bool success, const std::string& userName)>;
    using LoadDone = std::function<void(const std::vector<AchievementRecord>& achievements)>;
    using ReportDone = std::function<void(bool success)>;

    // Signs the local user in from the saved-games account; false without a service or account.
    static void Authenticate(AuthenticateDone done);
    // Whether the local user of the running engine signed in.
    static bool authenticated();
    // The kept achievements (none before a sign-in).
    static void LoadAchievements(LoadDone done);
    // Stores the progress (0 to 100; 100 completes it) of an achievement; false before a sign-in,
    // for an empty id, or when the file cannot be written.
    static void ReportProgress(const std::string& id, double progress, ReportDone done);

    // The file's records; an unreadable text or entry is left out.
    static std::vector<AchievementRecord> ParseAchievements(const std::string& text);
    static std::string WriteAchievements(const std::vector<AchievementRecord>& records);
    static std::string FilePath();
};

}  // namespace engine
