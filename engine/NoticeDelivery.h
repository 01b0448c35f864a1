#pragma once
// Hands due notices to the desktop's notification service (org.freedesktop.Notifications
// "Notify" over D-Bus), on a worker thread of its own so the frame never waits for the bus. Each
// request code replaces the notice it showed before. A bus or service that is not there costs one
// failure line per run and nothing else.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class NoticeDelivery {
public:
    static constexpr const char* APP_NAME = "Hamster";

    // address: a D-Bus address ("unix:path=..."); empty for the user's session bus.
    explicit NoticeDelivery(std::string address);
    ~NoticeDelivery();
    NoticeDelivery(const NoticeDelivery&) = delete;
    NoticeDelivery& operator=(const NoticeDelivery&) = delete;

    // Queues one notice; any thread.
    void Send(int code, const std::string& title, const std::string& message);
    // The first failure of the run, handed out once (the caller logs it).
    std::optional<std::string> TakeFailure();
    // Waits until every queued notice was tried (tests).
    void Settle();

private:
    struct Item {
        int code;
        std::string title;
        std::string message;
    };
    void Run();
    void Deliver(const Item& item);
    void Fail(const std::string& why);

    std::string m_address;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Item> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    bool m_failed = false;  // a failure was recorded: one line per run
    std::optional<std::string> m_failure;
    // Worker thread only.
    void* m_connection = nullptr;  // GDBusConnection*
    bool m_connectFailed = false;
    std::map<int, unsigned> m_shownIds;
    std::thread m_thread;
};

}  // namespace engine
