#pragma once
// Turns a skin name into its texture. Skin packages are downloaded from the content server (or
// read below the local package root when no server is set) under a 10 s limit of their own,
// checked against the trusted package list, and kept in memory for the run. The child's skin
// ("koham") and the adult's ("oyaham") also keep a local copy in the data folder, a package file
// and a text file with the skin's name, so they load without network after a restart.
//
//   RemoteSkinSaveControl::V->m_reqmode = RemoteSkinSaveControl::REQMODE::get_koham_skin;
//   RemoteSkinSaveControl::V->m_skin = "ag_calico";
//   RemoteSkinSaveControl::V->m_reqcb = [] { use(RemoteSkinSaveControl::V->m_tex); };
//
// Storing m_reqcb takes a copy of m_reqmode, m_skin and the callback; a request stored while
// another is pending (from a callback too) waits and is answered after it, in order. m_tex and
// m_err hold the answer while its callback runs.
//
// A scene component with its own copy of the state pattern (StateStepper).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/assets/AssetPackage.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

class RemoteSkinSaveControl : public engine::Component, public StateStepper<RemoteSkinSaveControl> {
public:
    using StateOwner = RemoteSkinSaveControl;

#define REMOTESKINSAVECONTROL_REQMODE_VALUES(X) \
    X(none, 0) X(get_koham_skin, 1) X(get_oyaham_skin, 2) X(get_spouse_skin, 3) X(get_once, 4)
    ENUM_CLASS(REQMODE, REMOTESKINSAVECONTROL_REQMODE_VALUES);

    static constexpr const char* FILE_SKINBIN_KOHAM = "koham_skin.bin";
    static constexpr const char* FILE_SKINTXT_KOHAM = "koham_skin.txt";
    static constexpr const char* FILE_SKINBIN_OYAHAM = "oyaham_skin.bin";
    static constexpr const char* FILE_SKINTXT_OYAHAM = "oyaham_skin.txt";
    static constexpr double kTimeoutSec = 10.0;
    static constexpr const char* kNoPath = "{8915A9CA-D8A9-47CE-9717-BFCCA7DA1FB9}";
    static constexpr const char* kNoPackage = "{83D7C537-E6C3-444E-9893-936B1D6A82F9}";
    static constexpr const char* kTimeout = "TIMEOUT";

    struct Request {
        REQMODE mode = REQMODE::none;
        std::string skin;
        std::function<void()> cb;
    };

    // The request slot: storing a callback submits a copy of the owner's mode and skin with it.
    class RequestSlot {
    public:
        explicit RequestSlot(RemoteSkinSaveControl& owner) : m_owner(owner) {}
        RequestSlot(const RequestSlot&) = delete;
        RequestSlot& operator=(const RequestSlot&) = delete;
        // An empty callback submits nothing.
        RequestSlot& operator=(std::function<void()> cb);
        // A request is waiting or in work.
        explicit operator bool() const;

    private:
        RemoteSkinSaveControl& m_owner;
    };

    // The live fetcher, set in S_INIT and cleared when destroyed.
    static inline RemoteSkinSaveControl* V = nullptr;

    ~RemoteSkinSaveControl() override;
    void Start() override;
    void Update() override;

    // Unloads every package of the memory cache with its assets and empties it; the local copies stay.
    void clear();

    // The request being written: mode and skin name, then the callback.
    REQMODE m_reqmode = REQMODE::none;
    std::string m_skin;
    RequestSlot m_reqcb{*this};
    // The answer: m_err empty and the texture, or the error text.
    std::shared_ptr<engine::Texture> m_tex;
    std::string m_err;
    // Every skin package loaded in this run, by skin name.
    std::map<std::string, std::shared_ptr<engine::AssetPackage>> m_abdic;

    // The local copy files in the data folder.
    static std::string FULLPATH_FILE_SKINBIN_KOHAM();
    static std::string FULLPATH_FILE_SKINTXT_KOHAM();
    static std::string FULLPATH_FILE_SKINBIN_OYAHAM();
    static std::string FULLPATH_FILE_SKINTXT_OYAHAM();

protected:
    // Requests waiting, oldest first; the front one is in work while m_working is set.
    std::deque<Request> m_queue;
    bool m_working = false;

private:
    struct Pair {
        std::string bin;
        std::string txt;
    };
    static Pair KohamPair() { return {FULLPATH_FILE_SKINBIN_KOHAM(), FULLPATH_FILE_SKINTXT_KOHAM()}; }
    static Pair OyahamPair() { return {FULLPATH_FILE_SKINBIN_OYAHAM(), FULLPATH_FILE_SKINTXT_OYAHAM()}; }

    const Request& cur() const { return m_queue.front(); }
    // The pair's package bytes when its name is exactly skin and the bytes are the trusted ones.
    std::optional<std::vector<unsigned char>> PairHolding(const Pair& pair, const std::string& skin) const;
    // Opens the bytes as a package whose first asset is a texture, caches it under skin and takes
    // the texture; false when they are no such package.
    bool TakePackage(const std::string& skin, const std::vector<unsigned char>& bytes);
    // Writes the pair through temporary files, ".bin" first; false when a write fails.
    static bool WritePair(const Pair& pair, const std::vector<unsigned char>& bytes, const std::string& skin);
    void LoadLocalPair(const Pair& pair);
    // Starts the download of skin's package; DownloadEnded polls it once per frame.
    void StartDownload(const std::string& skin);
    bool DownloadEnded();

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_LOAD_LOCAL_FILES(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_CLEAR_OUTPUT(bool bFirst);
    void S_TRY_GET_AB(bool bFirst);
    void S_BRANCH1(bool bFirst);
    void S_CHECK_EXIST_LOCAL_KOHAM(bool bFirst);
    void S_LOAD_LOCAL_KOHAM1(bool bFirst);
    void S_GET_NET_KOHAM(bool bFirst);
    void S_SAVE_LOCAL_KOHAM(bool bFirst);
    void S_CHECK_EXIST_LOCAL_OYAHAM(bool bFirst);
    void S_LOAD_LOCAL_OYAHAM(bool bFirst);
    void S_GET_NET_OYAHAM(bool bFirst);
    void S_SAVE_LOCAL_OYAHAM(bool bFirst);
    void S_GET_NET_ONCE(bool bFirst);
    void S_ERR_KOHAM(bool bFirst);
    void S_ERR_OYAHAM(bool bFirst);
    void S_ERR_ONCE(bool bFirst);
    void S_ERR_UNKNOWN(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);

    // The running download: its end, error and body, and the deadline in real time.
    struct Transfer {
        bool done = false;
        std::optional<std::string> error;
        std::vector<unsigned char> body;
    };
    std::shared_ptr<Transfer> m_transfer;
    std::optional<std::string> m_net_err;
    std::string m_netPath;
    double m_timeout = 0.0;
    engine::RoutineHandle m_www;
    std::optional<std::vector<unsigned char>> m_pairBytes;
};

ENUM_INFO(RemoteSkinSaveControl::REQMODE, REMOTESKINSAVECONTROL_REQMODE_VALUES)
