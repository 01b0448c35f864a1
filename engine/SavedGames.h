#pragma once
// The platform's game services for saved games and sign-in: whether the player is signed in,
// automatic and manual sign-in, opening a saved game by name, committing its data, reading it,
// and the saved-games list. Every completion runs on the main thread (through the engine's
// main-thread queue). One service is current per process: the program sets the folder store
// over its saved-games folder; tests set one over a folder of their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class SavedGameStatus { Success, Canceled, InternalError, NetworkError, TimeoutError, SignInRequired };
const char* StatusName(SavedGameStatus s);

enum class SavedGameSource { ReadNetworkOnly, ReadCacheOrNetwork };
enum class ConflictPolicy { UseMostRecentlySaved, UseUnmerged };

// An opened saved game, as the open hands it to the commit and the read.
struct SavedGameMetadata {
    std::string name;
    bool isOpen = false;
    long long savedUnix = 0;  // 0: never written
    long long byteCount = 0;
};

// What an open was asked with; kept so callers' arguments can be checked.
struct SavedGameOpenRecord {
    std::string name;
    SavedGameSource source;
    ConflictPolicy policy;
};

struct SavedGamesListRequest {
    std::string title;
    int maxEntries = 0;
    bool allowCreate = false;
    bool allowDelete = false;
};

class SavedGames {
public:
    using StatusDone = std::function<void(SavedGameStatus)>;
    using SignInDone = std::function<void(SavedGameStatus, const std::string& name, const std::string& playerId)>;
    using OpenDone = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
    using ReadDone = std::function<void(SavedGameStatus, const std::vector<unsigned char>&)>;
    using ListDone = std::function<void(bool selected)>;

    virtual ~SavedGames() = default;

    virtual bool IsSignedIn() = 0;
    // Manual sign-in: may create the account.
    virtual void SignIn(StatusDone done) = 0;
    // Automatic sign-in: answers the account's name and id, or SignInRequired; never creates one.
    virtual void SignInAutomatically(SignInDone done) = 0;
    virtual void Open(const std::string& name, SavedGameSource source, ConflictPolicy policy, OpenDone done) = 0;
    // Commits the data with an empty metadata update.
    virtual void Commit(const SavedGameMetadata& game, std::vector<unsigned char> data, StatusDone done) = 0;
    virtual void Read(const SavedGameMetadata& game, ReadDone done) = 0;
    virtual void ShowList(const SavedGamesListRequest& request, ListDone done) = 0;

    // The current service; none until one is set.
    static SavedGames* Current();
    // Replaces the current service (none: no service). The old one finishes its file work first.
    static void SetCurrent(std::unique_ptr<SavedGames> service);
};

}  // namespace engine
