/*
 * Posts desktop notices over D-Bus from one worker thread. Send queues an item and wakes Run,
 * which takes items in order and calls Deliver with the mutex released, so Send does not wait for
 * the bus. The queue, the busy and stop flags and the failure text are shared under m_mutex; the
 * connection and the shown ids are the worker's own until the destructor has joined it.
 */
#include "engine/NoticeDelivery.h"

#include <gio/gio.h>

#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// Bounds one Notify call, and so how long the destructor may wait for a call in flight.
constexpr int kCallTimeoutMs = 5000;

// The session bus's address without starting one: an explicit choice, the environment, or the
// per-user socket. Never autolaunch: a console or CI has no bus and must stay quiet.
std::string SessionAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    // A variable that is set but empty counts as unset. XDG_RUNTIME_DIR=/run/user/1000 gives
    // unix:path=/run/user/1000/bus.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return std::string("unix:path=") + run + "/bus";
    return "";
}

std::string ValidUtf8(const std::string& s) {
    // D-Bus strings must be valid UTF-8, so bad bytes are replaced first. GLib returns a new
    // buffer that has to be freed here.
    gchar* v = g_utf8_make_valid(s.c_str(), static_cast<gssize>(s.size()));
    std::string out(v);
    g_free(v);
    return out;
}

}  // namespace

NoticeDelivery::NoticeDelivery(std::string address) : m_address(std::move(address)) {
    // Started in the body, when every member that Run reads is already built.
    m_thread = std::thread([this] { Run(); });
}

NoticeDelivery::~NoticeDelivery() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The join comes before the unref because the worker uses the connection without a lock.
    m_thread.join();
    if (m_connection) g_object_unref(static_cast<GDBusConnection*>(m_connection));
}

void NoticeDelivery::Send(int code, const std::string& title, const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({code, title, message});
    }
    m_wake.notify_all();
}

std::optional<std::string> NoticeDelivery::TakeFailure() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empties the slot, so a later call returns nothing; m_failed stays set and keeps a second
    // failure out.
    return std::exchange(m_failure, std::nullopt);
}

void NoticeDelivery::Settle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough: the last item has left it while Deliver still works on it.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void NoticeDelivery::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Stop wins over waiting items: whatever is still queued is dropped.
        if (m_stop) break;
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        // Deliver may call Fail, which locks this same non-recursive mutex; holding it here would
        // deadlock.
        lock.unlock();
        Deliver(item);
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

void NoticeDelivery::Fail(const std::string& why) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failed) return;
    m_failed = true;
    m_failure = "Notices cannot reach the desktop: " + why;
}

void NoticeDelivery::Deliver(const Item& item) {
    if (!m_connection) {
        // A failed connect is final and later items are dropped without a retry. A failed Notify
        // call keeps the connection, so the next item is tried again.
        if (m_connectFailed) return;
        const std::string address = m_address.empty() ? SessionAddress() : m_address;
        if (address.empty()) {
            m_connectFailed = true;
            Fail("no session bus");
            return;
        }
        GError* error = nullptr;
        GDBusConnection* c = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!c) {
            m_connectFailed = true;
            Fail(error ? error->message : "no connection");
            if (error) g_error_free(error);
            return;
        }
        m_connection = c;
    }
    const auto shown = m_shownIds.find(item.code);
    // Id 0 asks for a new notice. If code 7 was shown as id 42, the next notice with code 7 passes
    // 42 and takes its place.
    const guint32 replaces = shown == m_shownIds.end() ? 0 : shown->second;
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    const std::string summary = ValidUtf8(item.title), body = ValidUtf8(item.message);
    GError* error = nullptr;
    // g_variant_new consumes both builders and the call consumes the floating parameters, so only
    // the reply is released here. The -1 leaves the expiry time to the service.
    GVariant* reply = g_dbus_connection_call_sync(
        static_cast<GDBusConnection*>(m_connection), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", APP_NAME, replaces, "", summary.c_str(), body.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        Fail(error ? error->message : "the call failed");
        if (error) g_error_free(error);
        return;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    m_shownIds[item.code] = id;
}

}  // namespace engine
