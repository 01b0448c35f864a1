#pragma once
// The native local-push plug-in. The schedule (request code to message, title, delay and due time
// in UTC) is the data folder's "local_push.json", rewritten atomically at the end of a frame in
// which it changed, whether or not anything shows it. While the program runs, a notice that falls
// due leaves the schedule and goes to the desktop's notification service, but only once delivery
// was turned on: the program asks for the session bus, a test names a bus of its own. Notices that
// fell due while the program was closed are dropped when it starts.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/LocalPushSchedule.h"
#include "engine/NoticeDelivery.h"

namespace engine {

class LocalPushPlugin {
public:
    using Notice = LocalPushNotice;
    // The bridge's own failure; callers catch exactly this.
    class BridgeError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static LocalPushPlugin& Instance();

    // Binds the plug-in to the current engine: reads the schedule of its data folder (dropping
    // what is already due) and keeps the file and the delivery at the end of each of its frames.
    void Initialize();
    bool initialized() const { return m_initialized; }
    // Schedules (or replaces) the notice of a request code, due afterSeconds from now.
    void Schedule(const std::string& message, const std::string& title, int afterSeconds, int requestCode);
    // Removes the notice of a request code; the text is the bridge's answer (always empty).
    std::string Cancel(int requestCode);
    const std::map<int, Notice>& scheduled() const { return m_scheduled; }
    // The registration id of the remote-push part: there is none on this machine.
    std::string RegistrationId() const;

    // Turns delivery on: address empty for the user's session bus, else the bus named.
    void EnableDelivery(const std::string& address);
    // Waits until the notices handed to the desktop so far were tried (tests).
    void SettleDelivery();
    // The schedule file of the bound data folder; empty before Initialize.
    const std::string& schedulePath() const { return m_path; }
    // Makes every bridge call fail with this text (tests); none restores the bridge.
    void SetBridgeFailureForTest(std::optional<std::string> what) { m_bridgeFailure = std::move(what); }
    // One call into the plug-in, as a recording stand-in sees it (tests).
    struct Call {
        enum class Kind { Initialize, Schedule, Cancel } kind;
        int requestCode = 0;
        std::string message, title;
        int afterSeconds = 0;
    };
    // Sees every call before it is carried out (tests); empty stops recording.
    void SetRecorderForTest(std::function<void(const Call&)> recorder) { m_recorder = std::move(recorder); }
    // Back to the process-start state: nothing scheduled, unbound, no delivery (tests).
    void Reset();

    // Seconds since 1970-01-01 UTC; the due times are kept in it.
    static long long NowUnix();

private:
    void EndOfFrame(unsigned generation);
    void DeliverDue();
    void WriteIfChanged();
    void ThrowIfBridgeFails() const;

    bool m_initialized = false;
    std::map<int, Notice> m_scheduled;
    std::string m_path;
    bool m_dirty = false;
    // Which Initialize the frame hooks belong to: older hooks do nothing.
    unsigned m_generation = 0;
    std::unique_ptr<NoticeDelivery> m_delivery;
    std::optional<std::string> m_bridgeFailure;
    std::function<void(const Call&)> m_recorder;
};

}  // namespace engine
