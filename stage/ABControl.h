#pragma once
// The one loader of asset packages: every model, texture, clip and packed list of the stage
// passes through it. A caller writes the path (and m_bRemote for a download), then stores its
// completion callback; the loader opens the package from the packed folder, or downloads it from
// the content server, and hands back the package and its first asset. Open packages stay cached
// by path until ClearAbCache.
//
//   ABControl::V->m_filepath = "ham_bg_texture/bg_a_wall.tga";
//   ABControl::V->set_m_reqcb([this] { m_tex = ABControl::V->m_retobj; m_loaded = true; });
//
// Every stored callback is answered: requests queue with their path and remote flag and are
// served one after another, so callers copy m_retobj, m_retab and m_error inside the callback
// (a queued request may start in the very next frame).
//
// A scene component with its own copy of the state pattern (StagedStateStepper), one state step
// per frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/assets/AssetPackage.h"
#include "model/StagedStateStepper.h"
#include "util/Dictionary.h"

class ABControl : public engine::Component, public StagedStateStepper<ABControl> {
public:
    using StateOwner = ABControl;

    // m_error of a load that handed back no asset.
    static constexpr const char* kFailed = "Faild";
    // m_error of an exception while opening a packed package: this head, then its message.
    static constexpr const char* kExceptionHead = "{1130A930-164E-4F8C-A213-84E17E52AEF5}\n";
    // m_error of a download halted by a deep tear-down.
    static constexpr const char* kHalted = "Send Web Request Halt by  sig_destroy";
    // m_error of a download whose file is missing while no content server is set.
    static constexpr const char* kNotFound = "HTTP/1.1 404 Not Found";
    // The folder of the extra textures that modify_filepath redirects to.
    static constexpr const char* kExtraFolder = "ham_bg_extra/";
    // Cache clearing waits a frame after this many unloads.
    static constexpr int kUnloadsPerFrame = 100;

    // The live loader, set when the machine enters S_INSTANCE and cleared when destroyed.
    static inline ABControl* V = nullptr;

    // Opens a packed package file under the name of its path; none when it does not open. The
    // default is AssetPackage::OpenFile; a test puts one here that throws.
    using PackageOpener =
        std::function<std::shared_ptr<engine::AssetPackage>(const std::string& file, const std::string& name)>;
    static inline PackageOpener m_openPackage;

    // "android": the platform folder of the package set.
    static std::string ABHOST_PLATFORM();

    ~ABControl() override;
    void Start() override;
    void Update() override;

    // The request being written: its path below the package root and whether to download it.
    std::string m_filepath;
    bool m_bRemote = false;
    // Written once by the main flow at start-up; the loader serves nothing before.
    std::function<void()> m_rqCaheLoadCb;
    // The results of the latest request; unchanged until the next one starts.
    std::shared_ptr<engine::Object> m_retobj;
    std::shared_ptr<engine::AssetPackage> m_retab;
    std::optional<std::string> m_error;
    bool m_bloaded = false;

    // The callback of the request in work (or the first queued one); empty when idle.
    std::function<void()> m_reqcb() const;
    // Queues a request for the current m_filepath and m_bRemote with its callback; an empty
    // callback queues nothing.
    void set_m_reqcb(std::function<void()> cb);
    // A request is in work or queued.
    bool IsBusy() const;

    // Unloads every cached package with the objects made from it (kUnloadsPerFrame per frame),
    // empties the cache and the download cache, then calls cb.
    void ClearAbCache(std::function<void()> cb);

    // The package roots: packed folder + "ab2022/" + platform, and the content server's
    // equivalent (the local root when no server is set).
    static std::string getLocalHost();
    static std::string getRemoteHost();

    // The path a local load opens: seasonal texture names collapse to their extra texture, and a
    // name the extra list (G::m_exttexpath_dic) holds goes to its "ham_bg_extra/" path; any
    // other path stays.
    static std::string modify_filepath(const std::string& path);
    // The extra list's text ("ham_bg_extra/list.txt"): lines split at CR, trimmed, backslashes
    // made slashes; each non-empty line's file name maps to the whole line (a repeated name
    // keeps its last line). A path that could leave the package folder (absolute, "..", a
    // scheme, a control character) is skipped with an error line; a folder gives no entry.
    static Dictionary<std::string, std::string> ReadExtraTexList(const std::string& text);

    // Whether the trusted package list names the path with exactly these bytes' size and
    // SHA-256 (the check of every download; the skin fetcher checks its stored copies with it).
    bool Trusts(const std::string& path, const std::vector<unsigned char>& bytes);

    // The cached package of a path, or null.
    std::shared_ptr<engine::AssetPackage> cached(const std::string& path) const;
    size_t cacheCount() const { return m_cache.size(); }

private:
    struct Request {
        std::string path;
        bool remote = false;
        std::function<void()> cb;
    };
    struct Trusted {
        std::uint64_t size = 0;
        std::string sha256;
    };

    void S_START(bool bFirst);
    void S_INSTANCE(bool bFirst);
    void S_WAIT_CACHELOAD_REQ(bool bFirst);
    void S_CACHE_LOAD(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_CLEAR_VARS(bool bFirst);
    void S_LOAD_ONE_FILE(bool bFirst);
    void S_END_REQ(bool bFirst);

    void LocalLoad(const std::string& path);
    engine::Routine RemoteLoad(std::string path);
    // Checks a downloaded body against the trusted list, opens and caches it; null when refused
    // (m_error names the path) or when it is no package.
    std::shared_ptr<engine::AssetPackage> AcceptDownload(const std::string& path,
                                                         const std::vector<unsigned char>& body);
    const std::map<std::string, Trusted>& TrustedList();
    engine::Routine ClearRoutine(std::function<void()> cb);

    std::map<std::string, std::shared_ptr<engine::AssetPackage>> m_cache;
    std::deque<Request> m_queue;
    std::optional<Request> m_current;
    std::optional<std::map<std::string, Trusted>> m_trusted;
};
