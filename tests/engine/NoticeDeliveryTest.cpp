// Notices reach the desktop's notification service over D-Bus. Each test starts its own
// dbus-daemon on a socket in its temporary folder, with its own stand-in notification service,
// so nothing reaches the real desktop; every wait is bounded.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/LocalPushPlugin.h"
#include "engine/LocalPushSchedule.h"
#include "tests/support/TestWorld.h"

// Passed to posix_spawnp below; POSIX leaves the declaration to the program.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Plugin = engine::LocalPushPlugin;

// A dbus-daemon of the test's own, listening on a socket in a folder of the test; no service
// files, so nothing is started on demand.
class PrivateBus {
public:
    // Does not throw on failure but leaves ready false, so a test has to check ready before it
    // uses the address.
    PrivateBus() {
        // A socket path holds at most 107 bytes: a short folder of its own, in TMPDIR when that fits.
        const char* tmp = std::getenv("TMPDIR");
        // The limit of 80 leaves room for what is appended: a base of 79 characters, 11 for the
        // folder and 4 for the socket make 94.
        std::string base = tmp && *tmp && std::string(tmp).size() < 80 ? tmp : "/tmp";
        std::string pattern = base + "/bus-XXXXXX";
        // mkdtemp writes the real name over the X's in place. If it fails, m_dir stays empty and
        // the destructor removes nothing.
        if (!mkdtemp(pattern.data())) return;
        m_dir = pattern;
        const std::string dir = m_dir;
        const std::string socket = dir + "/bus";
        address = "unix:path=" + socket;
        const std::string config = dir + "/bus.conf";
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>"
                              << address
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        const std::string arg = "--config-file=" + config;
        // With --nofork the spawned process stays the daemon itself, so m_pid is the one to signal
        // and wait for.
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(arg.c_str()),
                        const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"), nullptr};
        // The daemon's own remarks (a root run cannot raise its descriptor limit) go to a file.
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 2, (dir + "/bus.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawnp returns an error number rather than setting errno. A pid of 0 stands for no
        // daemon here and in the destructor.
        if (posix_spawnp(&m_pid, "dbus-daemon", &io, nullptr, argv, environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&io);
        const auto until = Clock::now() + std::chrono::seconds(10);
        // The socket's appearance is the sign that the daemon is listening; it is looked for every
        // 10 ms for up to ten seconds.
        while (m_pid && !std::filesystem::exists(socket) && Clock::now() < until) {
            // Notices a daemon that has already exited, so a bad start does not cost the full
            // wait. Since this reaps the process, m_pid is cleared and the destructor does not
            // signal a number that may belong to another process by then.
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = 0;  // it gave up
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ready = m_pid && std::filesystem::exists(socket);
    }
    ~PrivateBus() {
        if (m_pid) {
            kill(m_pid, SIGTERM);
            // Waits for the exit so that no zombie remains and the daemon is gone before its
            // folder is deleted.
            waitpid(m_pid, nullptr, 0);
        }
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    std::string address;
    bool ready = false;

private:
    pid_t m_pid = 0;
    std::string m_dir;
};

// A small notification service: owns org.freedesktop.Notifications on the bus and records
// every Notify, answering with a fresh id.
class StandInNotifications {
public:
    struct Notice {
        std::string app, summary, body;
        unsigned replaces;
    };

    // Returns only after the service thread has tried to connect, so ready is settled by then and
    // a test can check it at once. The thread then runs the loop that answers calls.
    explicit StandInNotifications(const std::string& address) {
        m_context = g_main_context_new();
        m_loop = g_main_loop_new(m_context, FALSE);
        std::mutex m;
        std::condition_variable cv;
        bool started = false;
        m_thread = std::thread([&, address] {
            // Must come before Connect: GIO delivers the calls for a registered object to the
            // context that was the thread's default at registration. Without it OnCall would be
            // queued on the global default context, which this loop does not run.
            g_main_context_push_thread_default(m_context);
            ready = Connect(address);
            {
                std::lock_guard<std::mutex> lock(m);
                started = true;
            }
            cv.notify_all();
            // After a failed connection there is nothing to serve, and the thread ends at once.
            if (ready) g_main_loop_run(m_loop);
            g_main_context_pop_thread_default(m_context);
        });
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return started; });
    }
    ~StandInNotifications() {
        g_main_context_invoke(m_context, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, m_loop);
        // The thread uses the connection, the loop and the context, so it has to end before the
        // lines below release them.
        m_thread.join();
        if (m_connection) {
            g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
            g_object_unref(m_connection);
        }
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }
    // Hands out a copy taken under the lock, because OnCall appends from the service thread while
    // the test reads.
    std::vector<Notice> Received() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    bool ready = false;

private:
    // Connects, registers the object and only then asks for the name, so a client that finds the
    // name owned also finds the object behind it. On a later failure m_connection stays set and
    // the destructor closes it.
    bool Connect(const std::string& address) {
        // The message bus flag makes GIO send the Hello call that a bus requires before it accepts
        // anything else from a client.
        m_connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!m_connection) return false;
        // GDBus checks incoming calls against this description, so OnCall sees only Notify with
        // these argument types: app name, replaced id, icon, summary, body, actions, hints and
        // timeout, answered by an id.
        static const char* xml =
            "<node><interface name='org.freedesktop.Notifications'><method name='Notify'>"
            "<arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
            "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>"
            "</method></interface></node>";
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {&StandInNotifications::OnCall, nullptr, nullptr, {}};
        const guint id = g_dbus_connection_register_object(m_connection, "/org/freedesktop/Notifications",
                                                           info->interfaces[0], &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(info);
        if (id == 0) return false;
        // The limit is in milliseconds, so a silent bus holds up the start for five seconds at
        // most.
        GVariant* r = g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!r) return false;
        g_variant_unref(r);
        return true;
    }
    // Runs on the service thread, from its main loop; self is the pointer given at registration.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
        auto* me = static_cast<StandInNotifications*>(self);
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        // The "&s" form lends a pointer into params instead of copying, so nothing is freed here.
        // The strings are copied when the Notice is built, while params is still alive.
        g_variant_get_child(params, 0, "&s", &app);
        g_variant_get_child(params, 1, "u", &replaces);
        g_variant_get_child(params, 2, "&s", &icon);
        g_variant_get_child(params, 3, "&s", &summary);
        g_variant_get_child(params, 4, "&s", &body);
        guint32 id = 0;
        {
            std::lock_guard<std::mutex> lock(me->m_mutex);
            me->m_received.push_back({app, summary, body, replaces});
            // Counted after the push, so the ids run 1, 2, 3 and never give 0, which in a Notify
            // call means that nothing is replaced.
            id = static_cast<guint32>(me->m_received.size());
        }
        (void)method;
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    }

    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    GDBusConnection* m_connection = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Notice> m_received;
};

class NoticeDelivery : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The plugin instance is shared by the tests of one process, so it is reset before and
        // after each of them; otherwise notices scheduled by one test could come due in the next.
        Plugin::Instance().Reset();
        Plugin::Instance().Initialize();
        m_logSub = engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    }
    void TearDown() override {
        // The subscribed lambda captures this, so it must be gone before the fixture is.
        engine().log().Unsubscribe(m_logSub);
        Plugin::Instance().Reset();
        TestWorld::TearDown();
    }
    // Steps frames on the real clock until done() or the time runs out.
    template <class F>
    bool StepUntil(F done, double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            Step();
            Plugin::Instance().SettleDelivery();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }
    int DeliveryLines() const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; each match adds 1.
        for (const std::string& l : lines) n += l.rfind("Notices cannot reach the desktop: ", 0) == 0;
        return n;
    }

    std::vector<std::string> lines;

private:
    int m_logSub = 0;
};

}  // namespace

TEST_F(NoticeDelivery, ADueNoticeReachesTheServiceOnceAndLeavesTheSchedule) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ready) << "dbus-daemon did not start";
    StandInNotifications service(bus.address);
    ASSERT_TRUE(service.ready);
    Plugin::Instance().EnableDelivery(bus.address);
    Plugin::Instance().Schedule("Mochi is out of food", "Mochi", 2, 125);
    Plugin::Instance().Schedule("later", "Mochi", 3600, 126);
    Step();
    // The first notice is due in two seconds, so this early frame must send nothing.
    EXPECT_TRUE(service.Received().empty()) << "not due yet";
    ASSERT_TRUE(StepUntil([&] { return !service.Received().empty(); }, 10.0));
    // Keeps stepping for another half second, so that a second delivery of the same notice would
    // show up in the count below.
    StepUntil([] { return false; }, 0.5);
    const auto got = service.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].app, "Hamster");
    EXPECT_EQ(got[0].summary, "Mochi");
    EXPECT_EQ(got[0].body, "Mochi is out of food");
    EXPECT_EQ(Plugin::Instance().scheduled().count(125), 0u);
    EXPECT_EQ(Plugin::Instance().scheduled().count(126), 1u);
    // The schedule is also checked on disk: the delivered notice must have left the file, or a
    // later start could read it again.
    const auto file = engine::LocalPushSchedule::Read(*engine::ReadWholeFile(m_dataDir + "/local_push.json"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->count(125), 0u);
    EXPECT_EQ(file->count(126), 1u);
    EXPECT_EQ(DeliveryLines(), 0);

    // The same code again replaces the notice it showed.
    Plugin::Instance().Schedule("still out of food", "Mochi", 0, 125);
    ASSERT_TRUE(StepUntil([&] { return service.Received().size() == 2; }, 10.0));
    // The service answered the first notice with id 1, so the second one under code 125 has to
    // name 1 as the notice it replaces.
    EXPECT_EQ(service.Received()[1].replaces, 1u);
}

TEST_F(NoticeDelivery, NoServiceOrNoBusCostsOneLogLineAndKeepsTheSchedule) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ready);
    struct Case {
        const char* what;
        std::string address;
    };
    // Two different failures: the daemon answers but nobody owns the notification name, and a
    // socket path where nothing listens.
    const Case cases[] = {{"a bus without the service", bus.address},
                          {"no bus", "unix:path=" + TempDir("nobus") + "/none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        // The second pass expects a log line of its own, so enabling delivery again has to start a
        // new run for the once-only message.
        Plugin::Instance().EnableDelivery(c.address);
        Plugin::Instance().Schedule("a", "Mochi", 0, 125);
        Plugin::Instance().Schedule("b", "Mochi", 0, 126);
        Plugin::Instance().Schedule("kept", "Mochi", 3600, 127);
        StepUntil([&] { return DeliveryLines() > 0; }, 10.0);
        // Comes due after the failure has been logged and must not add a second line; the short
        // wait below gives it time to try.
        Plugin::Instance().Schedule("c", "Mochi", 0, 128);
        StepUntil([] { return false; }, 0.3);
        EXPECT_EQ(DeliveryLines(), 1) << "one line per run";
        // The notice an hour away must survive the failed deliveries, both in memory and in the
        // file.
        EXPECT_EQ(Plugin::Instance().scheduled().count(127), 1u);
        const auto file = engine::LocalPushSchedule::Read(*engine::ReadWholeFile(m_dataDir + "/local_push.json"));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->count(127), 1u);
    }
}
