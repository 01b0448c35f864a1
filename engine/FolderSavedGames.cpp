/*
 * Keeps saved games as files in one folder and answers each request later, through the engine's
 * main-thread queue. A request takes its injection on the calling thread; Run then queues the file
 * work for a single worker, and the closure that work returns is posted by Answer. With one worker
 * and a first-in queue, the file work of an Open, a Commit and a Read happens in the order they
 * were called. ShowList differs: it scans the folder on the calling thread and uses the worker
 * only for deletions. m_mutex guards the job queue and its two flags, not the injections or the
 * open records.
 */
#include "engine/FolderSavedGames.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/LocalPushSchedule.h"
#include "engine/SavedGameSideFile.h"
#include "engine/assets/Sha256.h"

namespace engine {

namespace {

// Owns the current service; the slot is empty until SetCurrent fills it.
std::unique_ptr<SavedGames>& CurrentSlot() {
    static std::unique_ptr<SavedGames> current;
    return current;
}

long long NowUnix() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Holds the store's lock file for one piece of file work: writers of two programs never mix.
class FolderLock {
public:
    // flock belongs to the open file description, so two FolderLocks exclude each other even
    // within one program. The call blocks until the other holder lets go. O_CLOEXEC keeps a
    // program started by exec from inheriting the descriptor, and the lock with it.
    explicit FolderLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~FolderLock() {
        if (m_fd < 0) return;
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // High four bits first: 0x2f gives digits[2] and digits[15], so "2f".
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// A saved game's name as a file name: letters, digits, "_", "-" and "." kept, the rest hexadecimal.
std::string FileNameOf(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // A leading dot is escaped, so a game's file never starts like the lock file: ".a" becomes
        // "%2ea" and "a/b" becomes "a%2fb". "%" is itself escaped, as "%25", so a name that
        // already looks escaped cannot meet another name's file. The unsigned char matters, since
        // isalnum is undefined for negative values.
        if (std::isalnum(c) || c == '_' || c == '-' || (c == '.' && !out.empty())) out += static_cast<char>(c);
        else out += "%" + Hex(&c, 1);
    }
    // No other name gives a bare "%", because an escape always has two digits after it.
    return out.empty() ? "%" : out;
}

}  // namespace

const char* StatusName(SavedGameStatus s) {
    switch (s) {
        case SavedGameStatus::Success: return "Success";
        case SavedGameStatus::Canceled: return "Canceled";
        case SavedGameStatus::InternalError: return "InternalError";
        case SavedGameStatus::NetworkError: return "NetworkError";
        case SavedGameStatus::TimeoutError: return "TimeoutError";
        case SavedGameStatus::SignInRequired: return "SignInRequired";
    }
    // Reached only by a value outside the enumeration.
    return "InternalError";
}

// The pointer is borrowed: the next SetCurrent destroys the service behind it.
SavedGames* SavedGames::Current() { return CurrentSlot().get(); }

void SavedGames::SetCurrent(std::unique_ptr<SavedGames> service) {
    // The old service joins its worker in its destructor.
    CurrentSlot() = std::move(service);
}

FolderSavedGames::FolderSavedGames(std::string folder, Engine& engine) : m_folder(std::move(folder)), m_engine(engine) {
    // Started in the body, when the mutex, conditions and queue that Worker uses are already
    // constructed.
    m_thread = std::thread([this] { Worker(); });
}

FolderSavedGames::~FolderSavedGames() {
    {
        // Set under the mutex, so the worker cannot miss the change between testing its condition
        // and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The worker finishes the jobs still queued before it ends, and they post to the engine, which
    // must therefore still exist. Answers already posted hold the engine and the caller's callback
    // but not this store, so they may run after it is gone.
    m_thread.join();
}

std::string FolderSavedGames::ResolveFolder(const std::string& option, const std::string& setting) {
    if (!option.empty()) return option;
    if (!setting.empty()) return setting;
    std::string base;
    // A variable that is set but empty counts as unset. With no XDG_DATA_HOME and HOME=/home/a the
    // result is /home/a/.local/share/hamster-saved-games; with neither, the folder lies under the
    // working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    return base + "/hamster-saved-games";
}

std::string FolderSavedGames::PathOf(const std::string& name) const { return m_folder + "/" + FileNameOf(name) + EXTENSION; }

// Injections wait per operation, first in first out: two queued for Read shape the next two Read
// calls and leave Open alone.
void FolderSavedGames::Inject(Op op, Injection injection) { m_injections[op].push_back(std::move(injection)); }

std::optional<FolderSavedGames::Injection> FolderSavedGames::TakeInjection(Op op) {
    auto it = m_injections.find(op);
    if (it == m_injections.end() || it->second.empty()) return std::nullopt;
    Injection i = std::move(it->second.front());
    // Removed before the throw below, so a throwing injection is used up too. The exception
    // reaches the caller of the operation directly, since this runs before anything is queued.
    it->second.pop_front();
    if (i.throwText) throw std::runtime_error(*i.throwText);
    return i;
}

void FolderSavedGames::Settle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A job posts its answer before it counts as done, so on return the answers are in the
    // main-thread queue but have not necessarily run; the engine still has to step.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void FolderSavedGames::Worker() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        // m_stop alone does not end the loop: jobs queued before the stop are run first.
        if (m_jobs.empty()) break;  // stopping with nothing left
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock that empties the queue; otherwise Settle could see no jobs and
        // no busy worker while this one is about to start.
        m_busy = true;
        // The job runs unlocked, so Run can queue more work without waiting for file work to end.
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        if (m_jobs.empty()) m_idle.notify_all();
    }
    m_idle.notify_all();
}

void FolderSavedGames::Answer(std::function<void()> answer, double due) {
    Engine* engine = &m_engine;
    // Re-posted until the engine's real time reaches the due time; the latest frame answers.
    auto step = std::make_shared<std::function<void()>>();
    *step = [engine, due, answer = std::move(answer), step]() mutable {
        // A closure posted while the queue drains runs in the next frame, so this tests once per
        // frame. With frames of 1/30 s and a latency of 0.05 s, the test at 0.033 s posts again
        // and the one at 0.067 s answers.
        if (engine->realtimeSinceStartup() < due) {
            engine->mainThread().Post([step] { (*step)(); });
            return;
        }
        // The answer lives inside the closure that the next line destroys, so it is moved to a
        // local first; after that, no capture may be used.
        auto run = std::move(answer);
        *step = nullptr;  // breaks the closure's hold on itself
        run();
    };
    engine->mainThread().Post([step] { (*step)(); });
}

void FolderSavedGames::Run(std::function<std::function<void()>()> work, double latency) {
    // The due time is read here, on the main thread; the worker only posts.
    const double due = m_engine.realtimeSinceStartup() + latency;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // work() runs on the worker and returns the closure for the main thread, so the caller's
        // callback is never called from the worker.
        m_jobs.push_back([this, work = std::move(work), due] { Answer(work(), due); });
    }
    m_wake.notify_all();
}

// Tests only that the account file exists; its content is checked by SignInAutomatically.
bool FolderSavedGames::IsSignedIn() { return std::filesystem::exists(m_folder + "/" + ACCOUNT_FILE); }

SavedGameStatus FolderSavedGames::WriteAccount() {
    if (!EnsureFolder(m_folder)) return SavedGameStatus::InternalError;
    unsigned char id[16];
    // The 16 random bytes become a player id of 32 hexadecimal digits.
    if (RAND_bytes(id, sizeof id) != 1) return SavedGameStatus::InternalError;
    const std::string text = nlohmann::json{{"name", "Player"}, {"player_id", Hex(id, sizeof id)}}.dump(2) + "\n";
    std::string error;
    const AtomicWrite w = WriteFileAtomically(m_folder + "/" + ACCOUNT_FILE, text, false, error);
    return w == AtomicWrite::Failed ? SavedGameStatus::InternalError : SavedGameStatus::Success;
}

void FolderSavedGames::SignIn(StatusDone done) {
    const auto inj = TakeInjection(Op::SignIn);
    // The injection is already used up; nothing is queued and the callback is dropped.
    if (inj && inj->noAnswer) return;
    const double latency = inj ? inj->latency : 0;
    const std::optional<SavedGameStatus> forced = inj ? inj->status : std::nullopt;
    Run([this, forced, done = std::move(done)]() -> std::function<void()> {
        // A forced status skips the file work: a forced Success writes no account file.
        const SavedGameStatus s = forced ? *forced : WriteAccount();
        return [done, s] { done(s); };
    }, latency);
}

void FolderSavedGames::SignInAutomatically(SignInDone done) {
    const auto inj = TakeInjection(Op::SignInAutomatically);
    if (inj && inj->noAnswer) return;
    const double latency = inj ? inj->latency : 0;
    const std::optional<SavedGameStatus> forced = inj ? inj->status : std::nullopt;
    Run([this, forced, done = std::move(done)]() -> std::function<void()> {
        std::string name, id;
        SavedGameStatus s = SavedGameStatus::SignInRequired;
        if (const auto text = ReadWholeFile(m_folder + "/" + ACCOUNT_FILE)) {
            // With exceptions turned off, malformed text gives a discarded value, which is no
            // object, so the status stays SignInRequired.
            const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
            if (doc.is_object() && doc.contains("name") && doc["name"].is_string() && doc.contains("player_id") &&
                doc["player_id"].is_string()) {
                name = doc["name"].get<std::string>();
                id = doc["player_id"].get<std::string>();
                s = SavedGameStatus::Success;
            }
        }
        // Applied after the account was read, so a forced answer still carries the name and id of
        // a valid account file.
        if (forced) s = *forced;
        return [done, s, name, id] { done(s, name, id); };
    }, latency);
}

void FolderSavedGames::Open(const std::string& name, SavedGameSource source, ConflictPolicy policy, OpenDone done) {
    const auto inj = TakeInjection(Op::Open);
    // Recorded before the noAnswer test, so opens() also shows calls that never answer; a call
    // whose injection throws is not recorded. The source and the policy are kept here and have no
    // effect on the file work.
    m_opens.push_back({name, source, policy});
    if (inj && inj->noAnswer) return;
    const double latency = inj ? inj->latency : 0;
    const std::optional<SavedGameStatus> forced = inj ? inj->status : std::nullopt;
    Run([this, name, forced, done = std::move(done)]() -> std::function<void()> {
        SavedGameMetadata meta{name, false, 0, 0};
        SavedGameStatus s = forced ? *forced : SavedGameStatus::Success;
        if (!forced) {
            if (!EnsureFolder(m_folder)) s = SavedGameStatus::InternalError;
            // A missing or unreadable side file leaves the time and size at zero and the status
            // unchanged, so a game never saved opens successfully.
            if (const auto side = ReadWholeFile(PathOf(name) + ".json"))
                if (const auto read = SavedGameSideFile::Read(*side)) {
                    meta.savedUnix = read->savedUnix;
                    meta.byteCount = read->byteCount;
                }
        }
        // Commit and Read rely on this flag: unless a status is forced, they answer InternalError
        // for metadata that is not open.
        meta.isOpen = s == SavedGameStatus::Success;
        return [done, s, meta] { done(s, meta); };
    }, latency);
}

SavedGameStatus FolderSavedGames::CommitFiles(const std::string& name, const std::vector<unsigned char>& data,
                                              bool interrupt) {
    if (!EnsureFolder(m_folder)) return SavedGameStatus::InternalError;
    FolderLock lock(m_folder + "/" + LOCK_FILE);
    if (!lock.held()) return SavedGameStatus::InternalError;
    const std::string path = PathOf(name);
    SavedGameSideFile side;
    side.savedUnix = NowUnix();
    side.byteCount = static_cast<long long>(data.size());
    side.sha256 = Sha256Hex(data);
    // The data being replaced, so a cut between the two renames still reads as the old game.
    if (const auto old = ReadWholeFileBytes(path)) {
        // Hashed from the data on disk, not copied from the old side file. After a commit that was
        // cut short, the old side file names bytes that never arrived, while this still names the
        // ones that are there.
        side.previousSha256 = Sha256Hex(*old);
        side.previousByteCount = static_cast<long long>(old->size());
    }
    std::string error;
    // The side file goes first. Replacing A with B, it names B as current and A as previous, so
    // ReadFiles accepts the data before and after its rename. Were the data renamed first, a cut
    // would leave B beside a side file that does not know it, and the read would fail.
    if (WriteFileAtomically(path + ".json", side.Write(), true, error) == AtomicWrite::Failed)
        return SavedGameStatus::InternalError;
    if (interrupt) {
        // As a crash after the new bytes reached a temporary file and before their rename.
        WriteFileAtomically(m_folder + "/.interrupted.tmp",
                            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), true, error);
        return SavedGameStatus::InternalError;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return WriteFileAtomically(path, bytes, true, error) == AtomicWrite::Failed ? SavedGameStatus::InternalError
                                                                               : SavedGameStatus::Success;
}

void FolderSavedGames::Commit(const SavedGameMetadata& game, std::vector<unsigned char> data, StatusDone done) {
    const auto inj = TakeInjection(Op::Commit);
    if (inj && inj->noAnswer) return;
    const double latency = inj ? inj->latency : 0;
    const std::optional<SavedGameStatus> forced = inj ? inj->status : std::nullopt;
    const bool interrupt = inj && inj->interruptBeforeRename;
    // Copied out because the job runs after this call has returned, when the caller's metadata may
    // be gone.
    const std::string name = game.name;
    const bool open = game.isOpen;
    Run([this, name, open, forced, interrupt, data = std::move(data), done = std::move(done)]() -> std::function<void()> {
        // A forced status wins over the open test, and interrupt takes effect only when no status
        // is forced.
        SavedGameStatus s = forced ? *forced : !open ? SavedGameStatus::InternalError : CommitFiles(name, data, interrupt);
        return [done, s] { done(s); };
    }, latency);
}

SavedGameStatus FolderSavedGames::ReadFiles(const std::string& name, std::vector<unsigned char>& out) const {
    const std::string path = PathOf(name);
    // No lock is taken, so the data is read before the side file. If another program's commit
    // lands in between, the side file names these bytes as previous and they still match; in the
    // opposite order, new data would meet an old side file.
    const auto data = ReadWholeFileBytes(path);
    const auto sideText = ReadWholeFile(path + ".json");
    // A game never written opens empty.
    if (!data && !sideText) return SavedGameStatus::Success;
    if (!data || !sideText) return SavedGameStatus::InternalError;
    const auto side = SavedGameSideFile::Read(*sideText);
    if (!side) return SavedGameStatus::InternalError;
    const std::string digest = Sha256Hex(*data);
    const long long size = static_cast<long long>(data->size());
    const bool current = digest == side->sha256 && size == side->byteCount;
    // An empty previous digest means the side file records no replaced data, so only the current
    // digest can match.
    const bool previous = !side->previousSha256.empty() && digest == side->previousSha256 && size == side->previousByteCount;
    if (!current && !previous) return SavedGameStatus::InternalError;
    out = *data;
    return SavedGameStatus::Success;
}

void FolderSavedGames::Read(const SavedGameMetadata& game, ReadDone done) {
    const auto inj = TakeInjection(Op::Read);
    if (inj && inj->noAnswer) return;
    const double latency = inj ? inj->latency : 0;
    const std::optional<SavedGameStatus> forced = inj ? inj->status : std::nullopt;
    const std::string name = game.name;
    const bool open = game.isOpen;
    Run([this, name, open, forced, done = std::move(done)]() -> std::function<void()> {
        std::vector<unsigned char> bytes;
        SavedGameStatus s = forced ? *forced : !open ? SavedGameStatus::InternalError : ReadFiles(name, bytes);
        if (s != SavedGameStatus::Success) bytes.clear();
        return [done, s, bytes = std::move(bytes)] { done(s, bytes); };
    }, latency);
}

std::vector<FolderSavedGames::ListEntry> FolderSavedGames::Entries() const {
    std::vector<ListEntry> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of throwing.
    for (const auto& e : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string file = e.path().filename().string();
        if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        const std::string base = file.substr(0, file.size() - 5);
        // "a.save.json" loses ".json", then ".save", and is listed as "a". "account.json" leaves
        // "account", which has no ".save" ending, and is skipped.
        if (base.size() <= 5 || base.compare(base.size() - 5, 5, EXTENSION) != 0) continue;
        const auto side = ReadWholeFile(e.path());
        const auto read = side ? SavedGameSideFile::Read(*side) : std::nullopt;
        // A side file that cannot be read still lists its game, with time 0, which sorts it behind
        // the dated ones.
        out.push_back({base.substr(0, base.size() - 5), read ? read->savedUnix : 0});
    }
    std::sort(out.begin(), out.end(), [](const ListEntry& a, const ListEntry& b) {
        // Equal times fall back to the name, because directory order is unspecified.
        return a.savedUnix != b.savedUnix ? a.savedUnix > b.savedUnix : a.name < b.name;
    });
    return out;
}

void FolderSavedGames::DeleteGame(const std::string& name) {
    FolderLock lock(m_folder + "/" + LOCK_FILE);
    std::error_code ec;
    // The data goes first: Entries finds games by their side files, so removing that one first
    // could leave data that no list shows.
    std::filesystem::remove(PathOf(name), ec);
    std::filesystem::remove(PathOf(name) + ".json", ec);
}

void FolderSavedGames::ShowList(const SavedGamesListRequest& request, ListDone done) {
    const auto inj = TakeInjection(Op::ShowList);
    if (inj && inj->noAnswer) return;
    if (inj && inj->status) {
        const bool selected = *inj->status == SavedGameStatus::Success;
        // A forced status bypasses both the presenter and the worker; anything but Success reads
        // as nothing selected.
        Answer([done, selected] { done(selected); }, m_engine.realtimeSinceStartup() + inj->latency);
        return;
    }
    // Read at once on the calling thread, so a commit still waiting for the worker is not in the
    // list.
    std::vector<ListEntry> entries = Entries();
    // A negative maximum means no limit. The entries are sorted by now, so a maximum of 3 keeps
    // the three newest of five.
    if (request.maxEntries >= 0 && entries.size() > static_cast<size_t>(request.maxEntries))
        entries.resize(static_cast<size_t>(request.maxEntries));
    if (!m_presenter) {
        Answer([done] { done(false); }, m_engine.realtimeSinceStartup());
        return;
    }
    // The presenter may answer at a later time, and its callback uses this store, which must still
    // exist then. Deletions run on the worker behind the jobs already queued, and done is called
    // after them.
    m_presenter(request, entries, [this, done](ListAnswer answer) {
        Run([this, answer, done]() -> std::function<void()> {
            for (const std::string& name : answer.deleted) DeleteGame(name);
            return [done, selected = answer.selected] { done(selected); };
        }, 0);
    });
}

}  // namespace engine
