/*
 * Serves package requests one at a time through a chain of states stepped by Update. set_m_reqcb
 * puts path, remote flag and callback into m_queue; S_CLEAR_VARS moves the front request to
 * m_current, S_LOAD_ONE_FILE runs LocalLoad or RemoteLoad, and S_END_REQ calls the callback. Both
 * loads report through m_retobj, m_retab and m_error and must end by setting m_bloaded, on which
 * the machine waits. They share m_cache, keyed by path. No request is served until m_rqCaheLoadCb
 * has been stored and called.
 */
#include "stage/ABControl.h"

#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/assets/PackageFolders.h"
#include "engine/assets/Sha256.h"
#include "model/G.h"
#include "stage/NetDefine.h"
#include "util/WebRequestUtil.h"

namespace {

bool HaltsDownloads(DestroyMode m) {
    return m == DestroyMode::destroy_hamobj || m == DestroyMode::destroy_allobjs ||
           m == DestroyMode::destroy_and_clearcache;
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than its ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string FileName(const std::string& path) {
    // A path that ends in a slash gives an empty name, which ReadExtraTexList uses to drop
    // folders.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Trim(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// A list path that could leave the package folder or name another place.
bool IsUnsafeListPath(const std::string& p) {
    // A blank line passes here so that the list reader drops it without an error line.
    if (p.empty()) return false;
    if (p.front() == '/' || p.find("..") != std::string::npos || p.find("://") != std::string::npos) return true;
    if (p.size() > 1 && p[1] == ':') return true;
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up do not compare as negative and
    // get refused.
    for (unsigned char c : p)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// The seasonal decorations share one extra texture each, tested in this order.
struct Seasonal {
    const char* contains;
    const char* becomes;
};
constexpr Seasonal kSeasonal[] = {
    {"cage_a_christmas_cake_", "cage_a_christmas_cake.tga"},
    {"cage_a_christmas_tree_", "cage_a_christmas_tree.tga"},
    {"cage_a_newyear_flower_", "cage_a_newyear_bamboo.tga"},
    {"cage_a_newyear_leaf_", "cage_a_newyear_kagamimochi.tga"},
};

}  // namespace

std::string ABControl::ABHOST_PLATFORM() { return engine::PackageFolders::PlatformFolder(); }

ABControl::~ABControl() {
    // The guard keeps a dying loader from clearing V after another one has taken it.
    if (V == this) V = nullptr;
}

void ABControl::Start() { m_nextfunc = ST(S_START); }

void ABControl::Update() { Step(); }

std::function<void()> ABControl::m_reqcb() const {
    if (m_current) return m_current->cb;
    return m_queue.empty() ? std::function<void()>() : m_queue.front().cb;
}

void ABControl::set_m_reqcb(std::function<void()> cb) {
    if (!cb) return;
    // Path and flag are copied now, so the caller may overwrite both for its next request. Set
    // them and store the callback in one go: S_END_REQ puts m_bRemote back to false between
    // requests.
    m_queue.push_back(Request{m_filepath, m_bRemote, std::move(cb)});
}

bool ABControl::IsBusy() const { return m_current.has_value() || !m_queue.empty(); }

std::shared_ptr<engine::AssetPackage> ABControl::cached(const std::string& path) const {
    const auto it = m_cache.find(path);
    return it == m_cache.end() ? nullptr : it->second;
}

std::string ABControl::getLocalHost() {
    return NetDefine::ABSERVER_LOCAL() + NetDefine::ABSERVER_AB_PATH + ABHOST_PLATFORM();
}

std::string ABControl::getRemoteHost() {
    if (!NetDefine::HasServer()) return getLocalHost();
    return NetDefine::ABSERVER_SUC() + NetDefine::ABSERVER_AB_PATH + ABHOST_PLATFORM();
}

std::string ABControl::modify_filepath(const std::string& path) {
    // Our package ending is the empty text, so the file name is the name as it stands.
    std::string n = FileName(path);
    // "ham_bg_texture/cage_a_newyear_leaf_01.tga" has its name turned into
    // "cage_a_newyear_kagamimochi.tga", which serves as the lookup key below. If the dictionary is
    // null or lacks that key, the original path is returned, not the shortened name.
    for (const Seasonal& s : kSeasonal)
        if (n.find(s.contains) != std::string::npos && EndsWith(n, ".tga")) n = s.becomes;
    if (G::m_exttexpath_dic && G::m_exttexpath_dic->contains(n)) return kExtraFolder + G::m_exttexpath_dic->at(n);
    return path;
}

Dictionary<std::string, std::string> ABControl::ReadExtraTexList(const std::string& text) {
    Dictionary<std::string, std::string> map;
    size_t start = 0;
    // Text ending in CR leaves start equal to the size, which gives one last blank line and then
    // the break. With CR LF endings, "a\r\nb" splits into "a" and "\nb", and Trim removes the LF.
    // An LF left inside a line is a control character, so that line is skipped.
    while (start <= text.size()) {
        const size_t cr = text.find('\r', start);
        const size_t end = cr == std::string::npos ? text.size() : cr;
        std::string line = Trim(text.substr(start, end - start));
        // Slashes are unified before the check, so a path starting with a backslash is caught as
        // absolute.
        for (char& c : line)
            if (c == '\\') c = '/';
        if (IsUnsafeListPath(line)) {
            if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Error("Extra-texture list: path skipped: " + line);
        } else if (!line.empty() && !FileName(line).empty()) {  // a folder names no texture
            map.insert_or_assign(FileName(line), line);
        }
        if (cr == std::string::npos) break;
        start = cr + 1;
    }
    return map;
}

// ---- the machine ----

void ABControl::S_START(bool) { GoNextFrame(ST(S_INSTANCE)); }

void ABControl::S_INSTANCE(bool) {
    V = this;
    GoNextFrame(ST(S_WAIT_CACHELOAD_REQ));
}

void ABControl::S_WAIT_CACHELOAD_REQ(bool) {
    if (!m_rqCaheLoadCb) return;
    GoNextFrame(ST(S_CACHE_LOAD));
}

void ABControl::S_CACHE_LOAD(bool) {
    // The local copy keeps the callable alive even if the call assigns a new one to the member.
    const std::function<void()> cb = m_rqCaheLoadCb;  // it stays stored
    cb();
    GoNextFrame(ST(S_WAIT_REQ));
}

void ABControl::S_WAIT_REQ(bool) {
    if (m_queue.empty()) return;
    GoNow(ST(S_CLEAR_VARS));
}

void ABControl::S_CLEAR_VARS(bool) {
    m_retobj.reset();
    m_error.reset();
    // The front element exists because S_WAIT_REQ comes here only with a filled queue. Taking the
    // request out lets callbacks queue more without touching the one in work.
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    GoNow(ST(S_LOAD_ONE_FILE));
}

void ABControl::S_LOAD_ONE_FILE(bool bFirst) {
    if (bFirst) {
        m_retobj.reset();
        // Must be cleared before the load starts: LocalLoad sets it before returning, so a later
        // reset would leave the state waiting forever. RemoteLoad may set it some frames later,
        // and the test below polls for that.
        m_bloaded = false;
        if (m_current->remote)
            StartRoutine(RemoteLoad(m_current->path));
        else
            LocalLoad(m_current->path);
    }
    if (!m_bloaded) return;
    GoNextFrame(ST(S_END_REQ));
}

void ABControl::S_END_REQ(bool) {
    // m_current stays set during the call, so IsBusy is true and m_reqcb returns this callback
    // while it runs. A request stored from inside it joins the queue.
    const std::function<void()> cb = m_current->cb;
    if (cb) cb();
    m_current.reset();
    m_bRemote = false;
    GoNextFrame(ST(S_WAIT_REQ));
}

// ---- loads ----

void ABControl::LocalLoad(const std::string& path) {
    // The redirected path is also the cache key, so seasonal variants that collapse to one texture
    // share one package.
    const std::string p = modify_filepath(path);
    // An exception becomes m_error, so the end of the method is still reached and m_bloaded is
    // set; otherwise the queue would stall.
    try {
        std::shared_ptr<engine::AssetPackage> pkg = cached(p);
        if (!pkg && engine::PackageFolders::IsSafePath(p)) {
            const std::string file = getLocalHost() + "/" + p;
            // With an error code, a failed file lookup returns false instead of throwing, so a
            // missing file ends as kFailed.
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) {
                std::string why;
                pkg = m_openPackage ? m_openPackage(file, p) : engine::AssetPackage::OpenFile(file, p, &why);
                if (pkg)
                    m_cache.emplace(p, pkg);
                else if (!why.empty())
                    engine::Engine::Current().log().Warning(why);
            }
        }
        if (pkg) {
            m_retab = pkg;
            // Everything in the package is loaded, but m_retobj gets the first asset alone. An
            // empty package still sets m_retab and ends with kFailed.
            const auto all = pkg->LoadAllAssets();
            if (!all.empty()) m_retobj = all.front();
        }
    } catch (const std::exception& e) {
        m_error = std::string(kExceptionHead) + e.what();
    }
    if (!m_retobj && !m_error) m_error = kFailed;
    m_bloaded = true;
}

// The path is taken by value because the coroutine outlives the call. It is used as given, without
// modify_filepath, both as cache key and in the address.
engine::Routine ABControl::RemoteLoad(std::string path) {
    m_error.reset();
    std::shared_ptr<engine::AssetPackage> pkg = cached(path);
    if (!pkg && !NetDefine::HasServer()) {
        // No server: the download reads the packaged file, with the same checks.
        const std::string file = getLocalHost() + "/" + path;
        // An unsafe path is treated like an unreadable file, so both report kNotFound.
        if (auto body = engine::PackageFolders::IsSafePath(path) ? engine::ReadWholeFileBytes(file) : std::nullopt)
            pkg = AcceptDownload(path, *body);
        else
            m_error = kNotFound;
    } else if (!pkg) {
        struct Outcome {
            bool done = false;
            std::optional<std::string> error;
            std::vector<unsigned char> body;
        };
        // Shared with the callback, so a late answer still writes to live memory if this routine
        // has been stopped.
        auto out = std::make_shared<Outcome>();
        engine::RoutineHandle transfer = WebRequestUtil::GetBytes(
            getRemoteHost() + "/" + path,
            [out](const std::optional<std::string>& error, std::vector<unsigned char> body) {
                out->done = true;
                out->error = error;
                out->body = std::move(body);
            },
            this);
        bool halted = false;
        // Also ends when the transfer stops without calling back, which would otherwise wait
        // forever. The halt is tested after each frame and wins over an answer that arrived in
        // that same frame.
        while (!out->done && transfer.IsRunning()) {
            co_await engine::NextFrame{};
            if (HaltsDownloads(G::sig_destroy)) {
                halted = true;
                break;
            }
        }
        if (halted)
            m_error = kHalted;
        else if (!out->done)
            m_error = WebRequestUtil::m_error.value_or("The download ended without an answer");
        else if (out->error)
            m_error = out->error;
        else
            pkg = AcceptDownload(path, out->body);
        StopRoutine(transfer);  // abandons the transfer if it still runs
    }
    if (pkg) {
        m_retab = pkg;
        m_retobj = pkg->firstAsset();
    }
    // Covers a body that matched the list but did not open as a package: AcceptDownload returns
    // null then without setting m_error.
    if (!m_retobj && !m_error) m_error = kFailed;
    m_bloaded = true;
}

std::shared_ptr<engine::AssetPackage> ABControl::AcceptDownload(const std::string& path,
                                                                const std::vector<unsigned char>& body) {
    const auto& list = TrustedList();
    const auto it = list.find(path);
    if (it == list.end()) {
        m_error = "Refused package " + path + ": not in the trusted package list";
        return nullptr;
    }
    // The hash is computed only when the sizes agree. It is compared as text, so the list must use
    // the same letter case as Sha256Hex. This check has to stay ahead of OpenBytes, so that
    // unmatched bytes are not parsed.
    if (it->second.size != body.size() || it->second.sha256 != engine::Sha256Hex(body)) {
        m_error = "Refused package " + path + ": its size or SHA-256 differs from the trusted package list";
        return nullptr;
    }
    std::string why;
    auto pkg = engine::AssetPackage::OpenBytes(body, path, &why);
    if (!pkg) {
        if (!why.empty()) engine::Engine::Current().log().Warning(why);
        return nullptr;
    }
    m_cache.emplace(path, pkg);
    return pkg;
}

bool ABControl::Trusts(const std::string& path, const std::vector<unsigned char>& bytes) {
    const auto& list = TrustedList();
    const auto it = list.find(path);
    return it != list.end() && it->second.size == bytes.size() && it->second.sha256 == engine::Sha256Hex(bytes);
}

const std::map<std::string, ABControl::Trusted>& ABControl::TrustedList() {
    if (m_trusted) return *m_trusted;
    // Filled before the read, so a missing or malformed list stays empty for this loader's
    // lifetime: downloads are then refused and the file is not read again.
    m_trusted.emplace();
    const auto bytes = engine::ReadWholeFileBytes(getLocalHost() + "/" + engine::PackageFolders::kPackageList);
    if (!bytes) return *m_trusted;
    const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!doc.is_object() || !doc.contains("packages") || !doc["packages"].is_array()) return *m_trusted;
    for (const auto& p : doc["packages"]) {
        // A missing key yields a JSON null, which fails the type test, so a bad entry is skipped
        // and the others still count. A size of -1, 12.5 or "12" is skipped the same way below.
        if (!p.is_object() || !p.value("path", nlohmann::json()).is_string()) continue;
        const auto size = p.value("size", nlohmann::json());
        const auto sha = p.value("sha256", nlohmann::json());
        if (!size.is_number_unsigned() || !sha.is_string()) continue;
        m_trusted->insert_or_assign(p["path"].get<std::string>(),
                                    Trusted{size.get<std::uint64_t>(), sha.get<std::string>()});
    }
    return *m_trusted;
}

// ---- cache clearing ----

void ABControl::ClearAbCache(std::function<void()> cb) { StartRoutine(ClearRoutine(std::move(cb))); }

engine::Routine ABControl::ClearRoutine(std::function<void()> cb) {
    std::vector<std::shared_ptr<engine::AssetPackage>> packages;
    // The copied pointers keep the packages alive across the frame waits, and the walk does not
    // depend on m_cache while loads may change it.
    for (const auto& [path, pkg] : m_cache) packages.push_back(pkg);
    int unloaded = 0;
    for (const auto& pkg : packages) {
        pkg->Unload(true);
        // With 250 packages it waits after the 100th and the 200th, then unloads the last 50 and
        // goes on to clear the caches.
        if (++unloaded % kUnloadsPerFrame == 0) co_await engine::NextFrame{};
    }
    m_cache.clear();
    engine::PackageFolders::Default(engine::Engine::Current().dataDir()).ClearDownloadCache();
    if (cb) cb();
}
