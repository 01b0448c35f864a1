#pragma once
// The saved-games service over a folder: one file per saved game ("<name>.save") with a JSON
// side file, and an account file that makes the player signed in. A commit writes a temporary
// file, flushes it, renames it and flushes the folder, under an exclusive lock file, so two
// programs on one folder never mix their writes. File work runs on a worker thread; completions
// come through the engine's main-thread queue. Tests inject, per call, a status, a latency on the
// engine's real-time clock or no answer at all, and wait for the worker with Settle().
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/SavedGames.h"

namespace engine {

class Engine;

class FolderSavedGames : public SavedGames {
public:
    enum class Op { SignIn, SignInAutomatically, Open, Commit, Read, ShowList };
    // What one call does instead of its ordinary work.
    struct Injection {
        std::optional<SavedGameStatus> status;  // answer with this status (no file work)
        double latency = 0;                     // seconds of real time before the answer
        bool noAnswer = false;                  // never answer
        std::optional<std::string> throwText;   // the call throws std::runtime_error at once
        bool interruptBeforeRename = false;     // Commit: stop as a crash would, before the data's rename
    };
    // One entry of the list as the presenter shows it.
    struct ListEntry {
        std::string name;
        long long savedUnix = 0;
    };
    struct ListAnswer {
        bool selected = false;
        std::vector<std::string> deleted;
    };
    using ListPresenter =
        std::function<void(const SavedGamesListRequest&, const std::vector<ListEntry>&, std::function<void(ListAnswer)>)>;

    static constexpr const char* ACCOUNT_FILE = "account.json";
    static constexpr const char* LOCK_FILE = ".lock";
    static constexpr const char* EXTENSION = ".save";

    // engine: whose queue and real-time clock the completions use; it must outlive the store.
    FolderSavedGames(std::string folder, Engine& engine);
    ~FolderSavedGames() override;

    bool IsSignedIn() override;
    void SignIn(StatusDone done) override;
    void SignInAutomatically(SignInDone done) override;
    void Open(const std::string& name, SavedGameSource source, ConflictPolicy policy, OpenDone done) override;
    void Commit(const SavedGameMetadata& game, std::vector<unsigned char> data, StatusDone done) override;
    void Read(const SavedGameMetadata& game, ReadDone done) override;
    void ShowList(const SavedGamesListRequest& request, ListDone done) override;

    // The list's view: a dialog of the game; without one the list answers "nothing selected".
    void SetListPresenter(ListPresenter presenter) { m_presenter = std::move(presenter); }
    // Queues what the next call of op does (tests).
    void Inject(Op op, Injection injection);
    // Waits until the worker has nothing left to do (tests).
    void Settle();
    const std::vector<SavedGameOpenRecord>& opens() const { return m_opens; }
    // The saved games of the folder, newest first.
    std::vector<ListEntry> Entries() const;
    const std::string& folder() const { return m_folder; }
    std::string PathOf(const std::string& name) const;

    // The folder the program uses: the option, else "saved_games_dir" of the packaged
    // net.ini (given here), else "hamster-saved-games" in the XDG data folder.
    static std::string ResolveFolder(const std::string& option, const std::string& setting);

private:
    std::optional<Injection> TakeInjection(Op op);
    // Runs work on the worker, then its answer on the main thread after the latency.
    void Run(std::function<std::function<void()>()> work, double latency);
    // Posts answer to the main thread, to run once the engine's real time reaches due.
    void Answer(std::function<void()> answer, double due);
    void Worker();
    // File work (worker thread).
    SavedGameStatus WriteAccount();
    SavedGameStatus CommitFiles(const std::string& name, const std::vector<unsigned char>& data, bool interrupt);
    SavedGameStatus ReadFiles(const std::string& name, std::vector<unsigned char>& out) const;
    void DeleteGame(const std::string& name);

    std::string m_folder;
    Engine& m_engine;
    std::map<Op, std::deque<Injection>> m_injections;
    std::vector<SavedGameOpenRecord> m_opens;
    ListPresenter m_presenter;

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace engine
