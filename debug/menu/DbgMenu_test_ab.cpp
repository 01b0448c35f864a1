/*
 * Checks the remote skin packages one after another and keeps a tally. The panel's start button
 * launches load_all_skin_ab, which awaits CheckOne for each entry and counts the entry by whether
 * an error came back. m_done links the panel and the routine: no value means idle, false means
 * running and true means finished.
 */
#include "debug/menu/DbgMenu_test_ab.h"

#include <memory>
#include <vector>

#include "data/SkinUtil.h"
#include "debug/DebugLog.h"
#include "engine/Node.h"
#include "engine/assets/AssetPackage.h"
#include "stage/ABControl.h"
#include "util/WebRequestUtil.h"

namespace {

std::string FileNameOf(const std::string& entry) {
    // "a/b/c" gives "c"; an entry without a slash is returned whole.
    const size_t slash = entry.find_last_of('/');
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

}  // namespace

DbgMenu_test_ab::~DbgMenu_test_ab() {
    if (V == this) V = nullptr;
}

void DbgMenu_test_ab::Start() {
    V = this;
    node()->SetActive(false);
}

std::string DbgMenu_test_ab::Summary() const {
    return "\n\n\n\n " + m_curload + " OK:" + std::to_string(m_okcount) + " NG:" + std::to_string(m_ngcount) +
           "  \n\n\n";
}

// The result goes through the error pointer, which stays empty on success. It points into the
// awaiting routine, so that one must wait until this ends.
engine::Routine DbgMenu_test_ab::CheckOne(std::string entry, std::optional<std::string>* error) {
    const std::string url = ABControl::getRemoteHost() + "/" + entry;
    m_curload = FileNameOf(entry);
    struct Transfer {
        bool done = false;
        std::optional<std::string> error;
        std::vector<unsigned char> body;
    };
    // Shared with the callback, so the callback still has a valid target if this routine is gone
    // by the time it runs.
    auto transfer = std::make_shared<Transfer>();
    const engine::RoutineHandle handle = WebRequestUtil::GetBytes(
        url,
        [transfer](const std::optional<std::string>& e, std::vector<unsigned char> body) {
            transfer->error = e;
            transfer->body = std::move(body);
            transfer->done = true;
        },
        this);
    // A request may also finish inside the call above, and then it is not running either. Testing
    // done as well tells that case from one that never started.
    if (!handle.IsRunning() && !transfer->done) {
        *error = kNoRequest;
        co_return;
    }
    while (!transfer->done) {
        DebugLog::Silent("busy");
        co_await engine::NextFrame();
    }
    if (transfer->error) {
        *error = *transfer->error;
        DebugLog::Silent("ERROR URL:" + url);
        co_return;
    }
    // Only the trusted package of the path is opened at all.
    if (!ABControl::V || !ABControl::V->Trusts(entry, transfer->body)) {
        *error = kUntrusted;
        DebugLog::Silent("ERROR URL:" + url);
        co_return;
    }
    const std::shared_ptr<engine::AssetPackage> package = engine::AssetPackage::OpenBytes(transfer->body, entry);
    // A package that opens but holds no assets counts as a failure too.
    if (!package || package->LoadAllAssets().empty()) {
        *error = kNoPackage;
        DebugLog::Silent("ERROR URL:" + url);
        co_return;
    }
    DebugLog::Silent("OK:" + entry);
}

engine::Routine DbgMenu_test_ab::load_all_skin_ab(std::function<void()> callback) {
    // The counters restart here, but m_log is cleared by the start button, so a direct call
    // appends to the earlier log.
    m_okcount = 0;
    m_ngcount = 0;
    // Every entry: the list's first is a skin like the others.
    const std::vector<std::string> list = SkinUtil::remote_skin_list();
    for (const std::string& entry : list) {
        // Empty entries count neither as OK nor as NG.
        if (entry.empty()) continue;
        std::optional<std::string> error;
        // Awaited one at a time, so m_curload names the single entry in progress.
        co_await CheckOne(entry, &error);
        if (error) {
            ++m_ngcount;
            m_log += "ERROR TO READ " + entry + ":" + *error + "\n";
        } else {
            ++m_okcount;
        }
    }
    if (callback) callback();
}

void DbgMenu_test_ab::DrawPanel() {
    if (gui().BeginArea("DbgMenu_test_ab", WholeScreen())) {
        if (m_done.has_value()) {
            gui().Label(Summary());
            // The end button is drawn only once the run has finished; pressing it brings back the
            // start button.
            if (*m_done && gui().Button(kEndCaption)) m_done.reset();
        } else if (gui().Button(kStartCaption)) {
            m_log.clear();
            // Set before the routine starts: if the routine finished at once, setting it
            // afterwards would overwrite the callback's true.
            m_done = false;
            StartRoutine(load_all_skin_ab([this] { m_done = true; }));
        }
        // Outside the branches above, so the errors stay readable after the end button until the
        // next start.
        if (!m_log.empty()) gui().Label(m_log);
    }
    gui().EndArea();
}
