/*
 * Keeps the scheduled notices in memory, mirrors them to a file and hands due ones to the
 * delivery. Initialize loads the file and hooks EndOfFrame into the engine's render phase.
 * Schedule and Cancel only change the map and set m_dirty, so several changes in one frame cost
 * one write.
 */
#include "engine/LocalPushPlugin.h"

#include <chrono>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"

namespace engine {

LocalPushPlugin& LocalPushPlugin::Instance() {
    static LocalPushPlugin plugin;
    return plugin;
}

long long LocalPushPlugin::NowUnix() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void LocalPushPlugin::ThrowIfBridgeFails() const {
    if (m_bridgeFailure) throw BridgeError(*m_bridgeFailure);
}

void LocalPushPlugin::Initialize() {
    if (m_recorder) m_recorder({Call::Kind::Initialize});
    ThrowIfBridgeFails();
    m_initialized = true;
    // Without an engine there is no data folder or frame loop to bind to, so only the flag is set.
    if (!Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    m_path = e.dataDir() + "/" + LocalPushSchedule::FILE_NAME;
    m_scheduled.clear();
    m_dirty = false;
    if (const auto text = ReadWholeFile(m_path)) {
        const auto read = LocalPushSchedule::Read(*text);
        if (!read) e.log().Warning("The local-push schedule does not read; it starts empty: " + m_path);
        // An unreadable file counts as a change, so the end of the frame replaces it with a valid
        // one.
        m_dirty = !read;
        const long long now = NowUnix();
        for (const auto& [code, notice] : read.value_or(LocalPushSchedule::Notices{})) {
            // Shown by nobody while the program was closed: too late now.
            if (notice.dueUnix <= now) m_dirty = true;
            else m_scheduled[code] = notice;
        }
    }
    // Each hook remembers its own number, and EndOfFrame ignores hooks with an older one.
    // Otherwise a second Initialize would leave two hooks at work.
    const unsigned generation = ++m_generation;
    e.AddFrameHook(Engine::Phase::Render, [generation] { Instance().EndOfFrame(generation); });
}

void LocalPushPlugin::Schedule(const std::string& message, const std::string& title, int afterSeconds,
                               int requestCode) {
    if (m_recorder) m_recorder({Call::Kind::Schedule, requestCode, message, title, afterSeconds});
    ThrowIfBridgeFails();
    // The sum is made in long long, so a large delay cannot overflow int. A delay of zero or less
    // is due at the next end of frame.
    m_scheduled[requestCode] = {message, title, afterSeconds, NowUnix() + afterSeconds};
    m_dirty = true;
}

std::string LocalPushPlugin::Cancel(int requestCode) {
    if (m_recorder) m_recorder({Call::Kind::Cancel, requestCode});
    ThrowIfBridgeFails();
    if (m_scheduled.erase(requestCode) != 0) m_dirty = true;
    return "";
}

std::string LocalPushPlugin::RegistrationId() const {
    ThrowIfBridgeFails();
    return "";
}

void LocalPushPlugin::EnableDelivery(const std::string& address) {
    m_delivery = std::make_unique<NoticeDelivery>(address);
}

void LocalPushPlugin::SettleDelivery() {
    if (m_delivery) m_delivery->Settle();
}

void LocalPushPlugin::Reset() {
    m_delivery.reset();
    m_initialized = false;
    m_scheduled.clear();
    m_path.clear();
    m_dirty = false;
    m_bridgeFailure.reset();
    m_recorder = nullptr;
    // Counted up, not set back to 0, so that no hook from before the reset can match again.
    ++m_generation;
}

void LocalPushPlugin::EndOfFrame(unsigned generation) {
    if (generation != m_generation) return;
    // Delivery comes before the write, so that the file of this frame already lacks the notices
    // just sent.
    DeliverDue();
    WriteIfChanged();
    if (m_delivery)
        if (auto failure = m_delivery->TakeFailure()) Engine::Current().log().Info(*failure);
}

void LocalPushPlugin::DeliverDue() {
    if (!m_delivery) return;
    const long long now = NowUnix();
    // The codes are collected first because erasing inside the loop over the map would invalidate
    // its iterator.
    std::vector<int> due;
    for (const auto& [code, notice] : m_scheduled)
        if (notice.dueUnix <= now) due.push_back(code);
    for (int code : due) {
        // This refers into the map, so the erase must come after Send has used it.
        const Notice& n = m_scheduled.at(code);
        m_delivery->Send(code, n.title, n.message);
        m_scheduled.erase(code);
        m_dirty = true;
    }
}

void LocalPushPlugin::WriteIfChanged() {
    // While no path is bound, m_dirty stays set and nothing is written.
    if (!m_dirty || m_path.empty()) return;
    std::string error;
    if (WriteFileAtomically(m_path, LocalPushSchedule::Write(m_scheduled), true, error) == AtomicWrite::Failed) {
        Engine::Current().log().Error("The local-push schedule cannot be written: " + error);
    }
    // A failed write is not retried every frame; the next change tries again.
    m_dirty = false;
}

}  // namespace engine
