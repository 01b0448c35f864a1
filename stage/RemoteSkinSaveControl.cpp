/*
 * Skin requests pass through a queue and a state machine that Update steps. Assigning m_reqcb
 * appends to m_queue, S_WAIT_REQ starts on the front entry, and S_TRY_GET_AB answers from m_abdic
 * when it can. Otherwise S_BRANCH1 picks a route by mode: the koham and oyaham routes check their
 * local pair, download and save on a miss, then check the pair again, while the once route uses
 * the downloaded bytes directly. All routes meet in S_REQCB, which removes the request and calls
 * back. The states in between read cur(), so the front entry must stay queued until then.
 */
#include "stage/RemoteSkinSaveControl.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/assets/PackageFolders.h"
#include "stage/ABControl.h"
#include "stage/NetDefine.h"
#include "stage/RemoteSkin.h"
#include "util/WebRequestUtil.h"

namespace {

// Writes to a temporary file and renames it over the target, so a reader never sees half a file.
bool WriteAtomically(const std::string& file, const char* data, size_t size) {
    const std::string tmp = file + ".tmp";
    {
        // The inner scope closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data, static_cast<std::streamsize>(size));
        // Flushing here turns a late write error, such as a full disk, into a false result; the
        // destructor would swallow it.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    // The temporary file lies beside its target, so the rename stays on one file system. The
    // error_code form reports failure instead of throwing.
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

std::string InDataFolder(const char* name) { return engine::Engine::Current().dataDir() + "/" + name; }

double Now() { return engine::Engine::Current().realtimeSinceStartup(); }

}  // namespace

RemoteSkinSaveControl::RequestSlot& RemoteSkinSaveControl::RequestSlot::operator=(std::function<void()> cb) {
    // Empty callbacks are dropped here, which is what lets S_REQCB call done.cb() without a check.
    if (cb) m_owner.m_queue.push_back(Request{m_owner.m_reqmode, m_owner.m_skin, std::move(cb)});
    return *this;
}

// S_REQCB pops its request before calling back, so inside the callback of the last request this is
// already false.
RemoteSkinSaveControl::RequestSlot::operator bool() const { return !m_owner.m_queue.empty(); }

std::string RemoteSkinSaveControl::FULLPATH_FILE_SKINBIN_KOHAM() { return InDataFolder(FILE_SKINBIN_KOHAM); }
std::string RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM() { return InDataFolder(FILE_SKINTXT_KOHAM); }
std::string RemoteSkinSaveControl::FULLPATH_FILE_SKINBIN_OYAHAM() { return InDataFolder(FILE_SKINBIN_OYAHAM); }
std::string RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_OYAHAM() { return InDataFolder(FILE_SKINTXT_OYAHAM); }

RemoteSkinSaveControl::~RemoteSkinSaveControl() {
    // An instance that V no longer points to leaves the current one registered.
    if (V == this) V = nullptr;
}

void RemoteSkinSaveControl::Start() { m_nextfunc = ST(S_START); }

void RemoteSkinSaveControl::Update() { Step(); }


void RemoteSkinSaveControl::clear() {
    for (auto& [name, pkg] : m_abdic)
        if (pkg) pkg->Unload(true);
    m_abdic.clear();
}

// ---- local copies and packages ----

std::optional<std::vector<unsigned char>> RemoteSkinSaveControl::PairHolding(const Pair& pair,
                                                                             const std::string& skin) const {
    const auto name = engine::ReadWholeFile(pair.txt);
    // The name is compared exactly and before the package file is read, so a pair holding another
    // skin costs only the small text read.
    if (!name || skin.empty() || *name != skin) return std::nullopt;
    auto bytes = engine::ReadWholeFileBytes(pair.bin);
    const auto path = RemoteSkin::GetSkinPath(skin);
    // A copy whose bytes are not the trusted package (a torn write, a changed file) holds nothing.
    if (!bytes || !path || !ABControl::V || !ABControl::V->Trusts(*path, *bytes)) return std::nullopt;
    return bytes;
}

// The cache and m_tex change only after the first asset has proved to be a texture, so a failure
// leaves both as they were.
bool RemoteSkinSaveControl::TakePackage(const std::string& skin, const std::vector<unsigned char>& bytes) {
    std::string why;
    auto pkg = engine::AssetPackage::OpenBytes(bytes, skin, &why);
    auto tex = pkg ? std::dynamic_pointer_cast<engine::Texture>(pkg->firstAsset()) : nullptr;
    if (!tex) {
        if (!why.empty()) engine::Engine::Current().log().Warning(why);
        return false;
    }
    m_abdic[skin] = pkg;
    m_tex = tex;
    return true;
}

bool RemoteSkinSaveControl::WritePair(const Pair& pair, const std::vector<unsigned char>& bytes,
                                      const std::string& skin) {
    // If the first write fails the second is not tried. A stop between the two leaves the new
    // bytes beside the old name: with "a" stored and "b" being saved, the text still says "a", the
    // bytes are not the trusted ones for "a", and PairHolding turns the pair down.
    return WriteAtomically(pair.bin, reinterpret_cast<const char*>(bytes.data()), bytes.size()) &&
           WriteAtomically(pair.txt, skin.data(), skin.size());
}

void RemoteSkinSaveControl::LoadLocalPair(const Pair& pair) {
    const auto name = engine::ReadWholeFile(pair.txt);
    // The skin is whatever the text file names. A name already cached is skipped, so two pairs
    // naming the same skin open one package.
    if (!name || name->empty() || m_abdic.count(*name)) return;
    if (const auto bytes = PairHolding(pair, *name)) {
        // TakePackage also sets m_tex, but no request asked for this skin, so the previous answer
        // is put back.
        const auto keep = m_tex;
        TakePackage(*name, *bytes);
        m_tex = keep;
    }
}

// ---- download ----

void RemoteSkinSaveControl::StartDownload(const std::string& skin) {
    // The deadline is absolute: a download started at 100.0 s times out on the first poll after
    // 110.0 s.
    m_timeout = Now() + kTimeoutSec;
    m_net_err.reset();
    // Each download gets a new Transfer, so a late reply to an earlier one cannot write into this
    // one.
    m_transfer = std::make_shared<Transfer>();
    const auto path = RemoteSkin::GetSkinPath(skin);
    if (!path) {
        m_net_err = kNoPath;
        // With m_net_err set, DownloadEnded reports the end on its next call, without waiting for
        // the deadline.
        return;
    }
    m_netPath = *path;
    // The path is checked before it is joined to the local root or the host address.
    if (!engine::PackageFolders::IsSafePath(m_netPath)) {
        m_net_err = kNoPath;
        return;
    }
    if (!NetDefine::HasServer()) {
        // No server: the file below the local root, a missing one failing like a 404.
        auto body = engine::ReadWholeFileBytes(ABControl::getLocalHost() + "/" + m_netPath);
        // The local read is complete at once, so the first poll sees the end; its bytes still go
        // through the trust check in DownloadEnded.
        m_transfer->done = true;
        if (body)
            m_transfer->body = std::move(*body);
        else
            m_transfer->error = ABControl::kNotFound;
        return;
    }
    // The callback holds the Transfer itself, not this component, so it can still write after
    // S_REQCB has reset m_transfer.
    auto t = m_transfer;
    m_www = WebRequestUtil::GetBytes(
        ABControl::getRemoteHost() + "/" + m_netPath,
        [t](const std::optional<std::string>& error, std::vector<unsigned char> body) {
            t->done = true;
            t->error = error;
            t->body = std::move(body);
        },
        this);
}

// Returns true once the download is over, whether it succeeded or not; the caller then reads
// m_net_err to tell which. StartDownload must have run first, because m_transfer is dereferenced
// here. A transfer that is already done is accepted even if the deadline has passed by the time of
// the poll.
bool RemoteSkinSaveControl::DownloadEnded() {
    if (!m_net_err && !m_transfer->done && Now() > m_timeout) {
        StopRoutine(m_www);
        m_timeout = std::numeric_limits<float>::max();
        m_net_err = kTimeout;
    }
    if (!m_net_err && !m_transfer->done) return false;
    // An error that is present but has no text still counts as a failure and gets a general
    // message.
    if (!m_net_err && m_transfer->error) m_net_err = m_transfer->error->empty() ? "download failed" : *m_transfer->error;
    // A body that is not the trusted package of its path is a failed download.
    if (!m_net_err && (!ABControl::V || !ABControl::V->Trusts(m_netPath, m_transfer->body)))
        m_net_err = "Refused skin package " + m_netPath + ": not the trusted package";
    return true;
}

// ---- the machine ----

void RemoteSkinSaveControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void RemoteSkinSaveControl::S_INIT(bool) {
    V = this;
    m_reqmode = REQMODE::none;
    m_skin.clear();
    // Requests queued on this instance before this state runs are dropped without an answer.
    m_queue.clear();
    GoNextFrame(ST(S_LOAD_LOCAL_FILES));
}

void RemoteSkinSaveControl::S_LOAD_LOCAL_FILES(bool) {
    LoadLocalPair(OyahamPair());
    LoadLocalPair(KohamPair());
    GoNextFrame(ST(S_WAIT_REQ));
}

void RemoteSkinSaveControl::S_WAIT_REQ(bool) {
    if (m_queue.empty()) return;
    m_working = true;
    GoNextFrame(ST(S_CLEAR_OUTPUT));
}

void RemoteSkinSaveControl::S_CLEAR_OUTPUT(bool) {
    // The old answer is cleared when the next request starts, not after the callback, so it stays
    // readable between requests.
    m_err.clear();
    m_tex.reset();
    GoNextFrame(ST(S_TRY_GET_AB));
}

void RemoteSkinSaveControl::S_TRY_GET_AB(bool) {
    const std::string& skin = cur().skin;
    // An empty name skips the lookup. A hit goes straight to the callback whatever the mode, with
    // no file or network access.
    const auto it = skin.empty() ? m_abdic.end() : m_abdic.find(skin);
    if (it != m_abdic.end() && it->second) {
        if (auto tex = std::dynamic_pointer_cast<engine::Texture>(it->second->firstAsset())) {
            m_tex = tex;
            GoNextFrame(ST(S_REQCB));
            return;
        }
    }
    GoNextFrame(ST(S_BRANCH1));
}

void RemoteSkinSaveControl::S_BRANCH1(bool) {
    switch (cur().mode) {
        case REQMODE::get_koham_skin: GoNextFrame(ST(S_CHECK_EXIST_LOCAL_KOHAM)); break;
        case REQMODE::get_oyaham_skin: GoNextFrame(ST(S_CHECK_EXIST_LOCAL_OYAHAM)); break;
        case REQMODE::get_once: GoNextFrame(ST(S_GET_NET_ONCE)); break;
        // A mode with no route of its own, such as none, is answered with the error "unknown".
        default: GoNextFrame(ST(S_ERR_UNKNOWN)); break;
    }
}

void RemoteSkinSaveControl::S_CHECK_EXIST_LOCAL_KOHAM(bool) {
    // The bytes that passed the check are kept for the load state, so the file is not read again
    // and cannot change in between. After a download this state runs once more on the pair just
    // saved.
    m_pairBytes = PairHolding(KohamPair(), cur().skin);
    GoNow(m_pairBytes ? ST(S_LOAD_LOCAL_KOHAM1) : ST(S_GET_NET_KOHAM));
}

void RemoteSkinSaveControl::S_LOAD_LOCAL_KOHAM1(bool) {
    const bool ok = m_pairBytes && TakePackage(cur().skin, *m_pairBytes);
    // The raw bytes are no longer needed once the package has been opened or refused.
    m_pairBytes.reset();
    GoNextFrame(ok ? ST(S_REQCB) : ST(S_ERR_KOHAM));
}

void RemoteSkinSaveControl::S_GET_NET_KOHAM(bool bFirst) {
    // Only the first step starts the download; later frames just poll it.
    if (bFirst) StartDownload(cur().skin);
    if (!DownloadEnded()) return;
    GoNextFrame(m_net_err ? ST(S_ERR_KOHAM) : ST(S_SAVE_LOCAL_KOHAM));
}

void RemoteSkinSaveControl::S_SAVE_LOCAL_KOHAM(bool) {
    // The texture is taken from the saved pair rather than from the downloaded body, so a failed
    // write ends the request with an error.
    const bool ok = WritePair(KohamPair(), m_transfer->body, cur().skin);
    if (!ok) engine::Engine::Current().log().Info("could not write " + FULLPATH_FILE_SKINBIN_KOHAM());
    GoNextFrame(ok ? ST(S_CHECK_EXIST_LOCAL_KOHAM) : ST(S_ERR_KOHAM));
}

// The same steps as for koham, on a separate pair of files, so saving one skin does not replace
// the other.
void RemoteSkinSaveControl::S_CHECK_EXIST_LOCAL_OYAHAM(bool) {
    m_pairBytes = PairHolding(OyahamPair(), cur().skin);
    GoNow(m_pairBytes ? ST(S_LOAD_LOCAL_OYAHAM) : ST(S_GET_NET_OYAHAM));
}

void RemoteSkinSaveControl::S_LOAD_LOCAL_OYAHAM(bool) {
    const bool ok = m_pairBytes && TakePackage(cur().skin, *m_pairBytes);
    m_pairBytes.reset();
    GoNextFrame(ok ? ST(S_REQCB) : ST(S_ERR_OYAHAM));
}

void RemoteSkinSaveControl::S_GET_NET_OYAHAM(bool bFirst) {
    if (bFirst) StartDownload(cur().skin);
    if (!DownloadEnded()) return;
    GoNextFrame(m_net_err ? ST(S_ERR_OYAHAM) : ST(S_SAVE_LOCAL_OYAHAM));
}

void RemoteSkinSaveControl::S_SAVE_LOCAL_OYAHAM(bool) {
    const bool ok = WritePair(OyahamPair(), m_transfer->body, cur().skin);
    if (!ok) engine::Engine::Current().log().Info("could not write " + FULLPATH_FILE_SKINBIN_OYAHAM());
    GoNextFrame(ok ? ST(S_CHECK_EXIST_LOCAL_OYAHAM) : ST(S_ERR_OYAHAM));
}

void RemoteSkinSaveControl::S_GET_NET_ONCE(bool bFirst) {
    if (bFirst) StartDownload(cur().skin);
    if (!DownloadEnded()) return;
    // This route writes no local copy, but the package stays in m_abdic, so asking for the same
    // skin again is answered from memory.
    if (!m_net_err && !TakePackage(cur().skin, m_transfer->body)) m_net_err = kNoPackage;
    GoNextFrame(m_net_err ? ST(S_ERR_ONCE) : ST(S_REQCB));
}

void RemoteSkinSaveControl::S_ERR_KOHAM(bool) {
    // The callback gets this general text, not the cause in m_net_err; m_tex is still empty from
    // S_CLEAR_OUTPUT.
    m_err = "error get koham skin";
    GoNextFrame(ST(S_REQCB));
}

void RemoteSkinSaveControl::S_ERR_OYAHAM(bool) {
    m_err = "error get oyaham skin";
    GoNextFrame(ST(S_REQCB));
}

void RemoteSkinSaveControl::S_ERR_ONCE(bool) {
    m_err = "error get skin " + cur().skin;
    GoNextFrame(ST(S_REQCB));
}

void RemoteSkinSaveControl::S_ERR_UNKNOWN(bool) {
    m_err = "unknown";
    GoNextFrame(ST(S_REQCB));
}

void RemoteSkinSaveControl::S_REQCB(bool) {
    // The request is moved out and popped before its callback runs, so the callback can queue new
    // requests freely. From here on cur() no longer means this request.
    Request done = std::move(m_queue.front());
    m_queue.pop_front();
    m_working = false;
    m_transfer.reset();
    // Requests stored inside the callback queue behind the ones already waiting.
    done.cb();
    GoNextFrame(ST(S_BACKTO_WAIT));
}

void RemoteSkinSaveControl::S_BACKTO_WAIT(bool) { GoNextFrame(ST(S_WAIT_REQ)); }
