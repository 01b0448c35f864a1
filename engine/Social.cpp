/*
 * Keeps the local user's sign-in state and the achievement records in a JSON file. Authenticate
 * asks the saved-games service and, on success, remembers which engine signed in; loading and
 * reporting both depend on that. ReportProgress reads the whole file, changes one record and
 * writes the whole file back, so the file is the only store and no records are held in memory
 * between calls. Results of loading and reporting are posted to the engine's main-thread queue.
 */
#include "engine/Social.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/SavedGames.h"

namespace engine {
namespace {

// The engine whose local user signed in: a new engine (the next test) starts signed out.
const Engine*& SignedInEngine() {
    static const Engine* engine = nullptr;
    return engine;
}

// With no current engine there is no queue, and the function is dropped without running.
void Post(std::function<void()> fn) {
    if (Engine::HasCurrent()) Engine::Current().mainThread().Post(std::move(fn));
}

// A file that cannot be opened counts as an empty list, which is the normal state before the first
// report.
std::vector<AchievementRecord> ReadFile() {
    std::ifstream in(Social::FilePath(), std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return Social::ParseAchievements(text.str());
}

}  // namespace

std::string Social::FilePath() {
    const std::string dir = Engine::HasCurrent() ? Engine::Current().dataDir() : std::string(".");
    return dir + "/" + kFile;
}

bool Social::authenticated() { return Engine::HasCurrent() && SignedInEngine() == &Engine::Current(); }

void Social::Authenticate(AuthenticateDone done) {
    SavedGames* service = SavedGames::Current();
    if (!service || !Engine::HasCurrent()) {
        Post([done] {
            if (done) done(false, "");
        });
        return;
    }
    const Engine* engine = &Engine::Current();
    service->SignInAutomatically([done, engine](SavedGameStatus status, const std::string& name, const std::string&) {
        const bool ok = status == SavedGameStatus::Success;
        // The reply may come after the engine has been replaced, so the sign-in is recorded only
        // if the engine that asked is still the current one.
        if (ok && Engine::HasCurrent() && &Engine::Current() == engine) SignedInEngine() = engine;
        if (done) done(ok, ok ? name : std::string());
    });
}

void Social::LoadAchievements(LoadDone done) {
    // The file is read now and only the delivery waits, so a report made before the callback runs
    // is not in the list it gets.
    std::vector<AchievementRecord> records = authenticated() ? ReadFile() : std::vector<AchievementRecord>{};
    Post([done, records = std::move(records)] {
        if (done) done(records);
    });
}

void Social::ReportProgress(const std::string& id, double progress, ReportDone done) {
    bool ok = false;
    // NaN has to be stopped here, since clamp would let it through into the record.
    if (authenticated() && !id.empty() && std::isfinite(progress)) {
        std::vector<AchievementRecord> records = ReadFile();
        auto it = std::find_if(records.begin(), records.end(), [&](const AchievementRecord& r) { return r.id == id; });
        // The insertion can move the vector's storage, so the iterator is taken anew from its
        // result.
        if (it == records.end()) it = records.insert(records.end(), AchievementRecord{id});
        // Progress never goes back, as a platform's achievements do not.
        it->percentCompleted = std::max(it->percentCompleted, std::clamp(progress, 0.0, 100.0));
        // With 40 stored, a report of 25 leaves 40; a report of 130 is clamped to 100 and
        // completes the achievement.
        it->completed = it->percentCompleted >= 100.0;
        std::string error;
        ok = WriteFileAtomically(FilePath(), WriteAchievements(records), true, error) == AtomicWrite::Written;
    }
    Post([done, ok] {
        if (done) done(ok);
    });
}

std::vector<AchievementRecord> Social::ParseAchievements(const std::string& text) {
    std::vector<AchievementRecord> out;
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object test
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // The keys are tested with contains first because operator[] on a const object requires the
    // key to exist.
    if (!doc.is_object() || !doc.contains("achievements") || !doc["achievements"].is_array()) return out;
    for (const auto& e : doc["achievements"]) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
        AchievementRecord r;
        r.id = e["id"].get<std::string>();
        if (e.contains("percentCompleted") && e["percentCompleted"].is_number()) {
            const double p = e["percentCompleted"].get<double>();
            r.percentCompleted = std::isfinite(p) ? std::clamp(p, 0.0, 100.0) : 0.0;
        }
        // Completion is worked out from the percentage and the stored flag is not read: an entry
        // with 50 and "completed" true loads as not completed.
        r.completed = r.percentCompleted >= 100.0;
        if (!r.id.empty()) out.push_back(std::move(r));
    }
    return out;
}

std::string Social::WriteAchievements(const std::vector<AchievementRecord>& records) {
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const AchievementRecord& r : records)
        list.push_back({{"id", r.id}, {"percentCompleted", r.percentCompleted}, {"completed", r.completed}});
    return nlohmann::json{{"achievements", list}}.dump(2);
}

}  // namespace engine
