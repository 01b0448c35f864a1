/*
 * Runs WebRequestUtil against small servers on the loopback interface and checks what reaches the
 * callbacks and what is left in the static m_error. The fixture provides a host component and
 * short time limits; Fetch starts a text request, steps frames until its routine ends and returns
 * what it saw as an Outcome. A failed text request shows as a missing callback plus m_error, while
 * a bytes request passes its error to the callback. The redirect rule is tested first as a plain
 * function on URLs and then through real transfers.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <chrono>
#include <string>
#include <thread>

#include "engine/Node.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"
#include "util/WebRequestUtil.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Measures real time. The steady clock never jumps when the system time is set, and the frames
// themselves run on a fake clock that says nothing about real waiting.
double SecondsSince(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

// Binds a TCP socket to a free loopback port without listening on it. The caller owns the returned
// descriptor and must close it; on failure the result is -1 and *port is left as it was.
int LoopbackSocket(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system choose a free port, which getsockname then reads back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

std::string Response(const std::string& statusLine, const std::string& body, const std::string& extra = "") {
    return LoopbackHttpServer::Response(statusLine, body, extra);
}

std::string Gzip(const std::string& text) {
    z_stream zs{};
    // 15 is the largest window size, and adding 16 makes zlib write a gzip header and trailer
    // instead of its own format.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer holds the worst case, so a single deflate call with Z_FINISH can complete the
    // stream; total_out then gives the real length to cut it to.
    std::string out(deflateBound(&zs, text.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Counts frames from inside the loop, to show the loop goes on while a request waits.
class Ticker : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

}  // namespace

class WebRequestUtilTest : public TestWorld {
protected:
    // The limits are static and outlive a test, so they are set again before each one; a test may
    // raise them for itself. Half a second keeps the tests that wait for a timeout short.
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* n = engine::Node::Create("Host");
        host = n->AddComponent<Ticker>();
        WebRequestUtil::m_connectTimeoutSec = 0.5;
        WebRequestUtil::m_timeoutSec = 0.5;
    }

    // What one text request did. If called stays false, the success callback never ran and body
    // means nothing. The times are in real seconds, and longestFrame shows whether any single step
    // blocked.
    struct Outcome {
        bool called = false;
        std::string body;
        int frames = 0;
        double seconds = 0;
        double longestFrame = 0;
    };

    // Starts the request and steps frames (on the fake clock, no sleeping) until its routine
    // ends, for at most three seconds of wall time.
    Outcome Fetch(const std::string& url) {
        Outcome o;
        const auto start = SteadyClock::now();
        const auto h = WebRequestUtil::GetTextFile(
            url,
            [&o](const std::string& s) {
                o.called = true;
                o.body = s;
            },
            host);
        // Three seconds is far above the half-second limits, so a request that hangs ends in the
        // failed expectation below instead of stopping the whole run.
        while (h.IsRunning() && SecondsSince(start) < 3.0) {
            const auto t = SteadyClock::now();
            Step();
            o.longestFrame = std::max(o.longestFrame, SecondsSince(t));
            ++o.frames;
        }
        o.seconds = SecondsSince(start);
        EXPECT_FALSE(h.IsRunning()) << "the request did not end";
        return o;
    }

    // A plain pointer to the component on the node made in SetUp. It must not be used once that
    // node has been destroyed.
    Ticker* host = nullptr;
};

TEST_F(WebRequestUtilTest, FetchesTheTextWithTheSystemsHeaders) {
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, Response("200 OK", "and_ver=1.0.0\npethotel=1\n"));
    ASSERT_TRUE(server.ok());
    // An old error is planted so that the check for nullopt below proves the clearing; otherwise
    // it could pass because nothing had been set.
    WebRequestUtil::m_error = "an earlier failure";
    const Outcome o = Fetch(server.url("/appres/game_verinfo/version100.txt"));
    EXPECT_TRUE(o.called);
    EXPECT_EQ(o.body, "and_ver=1.0.0\npethotel=1\n");
    EXPECT_EQ(WebRequestUtil::m_error, std::nullopt);  // cleared when the request started

    const std::string req = server.request();
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // request begins with this line.
    EXPECT_EQ(req.rfind("GET /appres/game_verinfo/version100.txt HTTP/1.1\r\n", 0), 0u) << req;
    // The line breaks on both sides make the whole header line match, not just a part of a longer
    // value.
    EXPECT_NE(req.find("\r\nAccept: */*\r\n"), std::string::npos) << req;
    EXPECT_NE(req.find("\r\nUser-Agent: runscope/0.1\r\n"), std::string::npos) << req;
    EXPECT_NE(req.find("\r\nAccept-Encoding: *\r\n"), std::string::npos) << req;
}

TEST_F(WebRequestUtilTest, DecodesACompressedAnswerAndRepairsBadUtf8) {
    // The byte FF can never occur in UTF-8. It must come out as EF BF BD, the encoding of the
    // replacement character U+FFFD, while the text before it stays unchanged.
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer,
                          Response("200 OK", Gzip("sp_cage=1\n\xFF"), "Content-Encoding: gzip\r\n"));
    ASSERT_TRUE(server.ok());
    const Outcome o = Fetch(server.url("/index.txt"));
    ASSERT_TRUE(o.called) << WebRequestUtil::m_error.value_or("");
    EXPECT_EQ(o.body, "sp_cage=1\n\xEF\xBF\xBD");
}

TEST_F(WebRequestUtilTest, AnHttpErrorStatusFailsWithoutCallback) {
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, Response("404 Not Found", "no such file"));
    ASSERT_TRUE(server.ok());
    const Outcome o = Fetch(server.url("/missing.txt"));
    EXPECT_FALSE(o.called);
    EXPECT_EQ(WebRequestUtil::m_error, "HTTP/1.1 404 Not Found");
}

TEST_F(WebRequestUtilTest, ARefusedConnectionFailsWithoutCallback) {
    int port = 0;
    const int fd = LoopbackSocket(&port);  // bound but not listening: connections are refused
    ASSERT_GE(fd, 0);
    // The socket stays open during the fetch, so no other process can take the port and start
    // answering on it.
    const Outcome o = Fetch("http://127.0.0.1:" + std::to_string(port) + "/index.txt");
    ::close(fd);
    EXPECT_FALSE(o.called);
    ASSERT_TRUE(WebRequestUtil::m_error);
    EXPECT_FALSE(WebRequestUtil::m_error->empty());
}

TEST_F(WebRequestUtilTest, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Silent, "");
    ASSERT_TRUE(server.ok());
    const Outcome o = Fetch(server.url("/index.txt"));
    EXPECT_FALSE(o.called);
    ASSERT_TRUE(WebRequestUtil::m_error);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(WebRequestUtil::m_error->find("imed out"), std::string::npos) << *WebRequestUtil::m_error;
    // The limit is 0.5 seconds; the lower bound leaves a little room for timing, and the upper one
    // for a slow machine.
    EXPECT_GE(o.seconds, 0.4);
    EXPECT_LT(o.seconds, 2.0);
    EXPECT_GT(o.frames, 10);
    // The ticker ran once for each step, so the waiting request held back no other component.
    EXPECT_EQ(host->updates, o.frames);
    // A step that waited for the network would last about the half-second limit, well over 0.2.
    EXPECT_LT(o.longestFrame, 0.2) << "a frame waited for the network";
}

TEST_F(WebRequestUtilTest, OnlyHttpAndHttpsAreFetched) {
    const Outcome o = Fetch("file:///etc/hostname");
    EXPECT_FALSE(o.called);
    EXPECT_TRUE(WebRequestUtil::m_error);
}

TEST_F(WebRequestUtilTest, DestroyingTheHostAbandonsTheTransfer) {
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Silent, "");
    ASSERT_TRUE(server.ok());
    // Five seconds is longer than the two seconds this test waits, so a closed connection cannot
    // be the result of a timeout.
    WebRequestUtil::m_timeoutSec = 5.0;
    bool called = false;
    const auto h = WebRequestUtil::GetTextFile(
        server.url("/index.txt"), [&](const std::string&) { called = true; }, host);
    const auto start = SteadyClock::now();
    while (server.request().empty() && SecondsSince(start) < 2.0) Step();
    // The server must have received the request before the host goes away, or there would be no
    // open transfer to abandon.
    ASSERT_FALSE(server.request().empty());
    engine::Node::Destroy(host->node());
    Step();
    EXPECT_FALSE(h.IsRunning());
    while (!server.peerClosed() && SecondsSince(start) < 2.0) std::this_thread::yield();
    EXPECT_TRUE(server.peerClosed()) << "the connection stayed open";
    EXPECT_FALSE(called);
    // Abandoning a request counts neither as success nor as failure: no callback runs and no error
    // is recorded.
    EXPECT_EQ(WebRequestUtil::m_error, std::nullopt);
}

TEST_F(WebRequestUtilTest, AnInactiveHostIsReportedAsAFailure) {
    host->node()->SetActive(false);
    const auto h = WebRequestUtil::GetTextFile(
        "http://127.0.0.1:1/", [](const std::string&) {}, host);
    // No frame is stepped in between, so the failure must already be reported when GetTextFile
    // returns.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(WebRequestUtil::m_error);
}

TEST_F(WebRequestUtilTest, ABytesTransferHandsOverTheBodyUntouchedOrTheError) {
    // The length is given because a plain C string would end at the zero byte after the first four
    // characters. 15 covers the 14 written bytes and the literal's closing zero.
    const std::string body("PK\x03\x04\x00\xFF\xFE binary", 15);
    struct Case {
        const char* name;
        std::string response;
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {"found", Response("200 OK", body), std::nullopt},
        {"missing", Response("404 Not Found", "no such file"), "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, c.response);
        ASSERT_TRUE(server.ok());
        int calls = 0;
        std::optional<std::string> error;
        std::vector<unsigned char> got;
        const auto h = WebRequestUtil::GetBytes(
            server.url("/appres/game_asset/ab2022/android/x"),
            [&](const std::optional<std::string>& e, std::vector<unsigned char> b) {
                ++calls;
                error = e;
                got = std::move(b);
            },
            host);
        const auto start = SteadyClock::now();
        while (h.IsRunning() && SecondsSince(start) < 3.0) Step();
        // Unlike the text request, this one calls back exactly once on failure too.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(error, c.error);
        // The text sent with the 404 is not handed over; on an error the byte vector is empty.
        EXPECT_EQ(std::string(got.begin(), got.end()), c.error ? "" : body);
        EXPECT_EQ(server.lastPath(), "/appres/game_asset/ab2022/android/x");
    }
}

TEST_F(WebRequestUtilTest, AServerWithASelfSignedCertificateIsRefused) {
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Https, Response("200 OK", "index"));
    ASSERT_TRUE(server.ok());
    const Outcome o = Fetch(server.url("/appres/game_verinfo/index.txt"));
    EXPECT_TRUE(server.accepted());
    EXPECT_FALSE(o.called);
    ASSERT_TRUE(WebRequestUtil::m_error);
    // The server accepted the connection but saw no request, so the transfer stopped at the
    // certificate, before any path or header was sent.
    EXPECT_EQ(server.requestCount(), 0) << "the request went out over an unchecked connection";
}

// A redirect may lead to https anywhere and to plain http only on this machine, judged on the host
// curl would connect to.
TEST(WebRequestRedirects, OnlyHttpsOrPlainHttpToThisMachineMayBeFollowed) {
    struct Case {
        const char* url;
        bool allowed;
    } const cases[] = {
        {"https://cdn.example.com/appres/x", true},
        {"HTTPS://CDN.Example.com/x", true},
        {"http://cdn.example.com/appres/x", false},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.5.6.7/", true},
        {"http://localhost/x", true},
        {"http://LocalHost:81/x", true},
        {"http://[::1]:8080/x", true},
        {"http://127.0.0.1.example.com/x", false},
        {"http://127.example/x", false},
        {"http://example.com#@127.0.0.1/x", false},
        {"http://127.0.0.1@example.com/x", false},
        {"http://10.0.0.1/x", false},
        {"http://0.0.0.0/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/hostname", false},
        {"not a url", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WebRequestUtil::MayFollow(c.url), c.allowed) << c.url;
}

TEST_F(WebRequestUtilTest, RedirectsAreFollowedOnlyWhereTheyKeepTheConnectionSafe) {
    LoopbackHttpServer target(LoopbackHttpServer::Mode::Answer, Response("200 OK", "moved here"));
    LoopbackHttpServer secure(LoopbackHttpServer::Mode::Https, Response("200 OK", "secure"));
    ASSERT_TRUE(target.ok() && secure.ok());
    // Takes what follows the last colon, which relies on url() without a path ending in the port
    // number.
    const std::string port = target.url().substr(target.url().rfind(':') + 1);
    // The extra header goes into the response as it stands, so it has to bring its own line break.
    auto movedTo = [](const std::string& location) {
        return Response("302 Found", "", "Location: " + location + "\r\n");
    };
    {
        SCOPED_TRACE("plain http on this machine: followed");
        LoopbackHttpServer origin(LoopbackHttpServer::Mode::Answer, movedTo(target.url("/next.txt")));
        const Outcome o = Fetch(origin.url("/index.txt"));
        EXPECT_TRUE(o.called) << WebRequestUtil::m_error.value_or("");
        EXPECT_EQ(o.body, "moved here");
        EXPECT_EQ(target.lastPath(), "/next.txt");
    }
    {
        SCOPED_TRACE("https: followed, and its certificate checked");
        LoopbackHttpServer origin(LoopbackHttpServer::Mode::Answer, movedTo(secure.url("/secure.txt")));
        const Outcome o = Fetch(origin.url("/index.txt"));
        EXPECT_TRUE(secure.accepted()) << "the https redirect was not followed";
        EXPECT_EQ(secure.requestCount(), 0);
        EXPECT_FALSE(o.called);
        ASSERT_TRUE(WebRequestUtil::m_error);
        // The failure must come from the certificate check. An error from the redirect rule would
        // mean the https address was never tried.
        EXPECT_EQ(WebRequestUtil::m_error->find("Redirect refused"), std::string::npos) << *WebRequestUtil::m_error;
    }
    {
        SCOPED_TRACE("plain http elsewhere: refused before any connection");
        // 0.0.0.0 is no name of this machine by the rule, yet here it connects to the target, so
        // a followed redirect would show there and nothing leaves the machine.
        const int before = target.requestCount();
        const std::string elsewhere = "http://0.0.0.0:" + port + "/next.txt";
        LoopbackHttpServer origin(LoopbackHttpServer::Mode::Answer, movedTo(elsewhere));
        const Outcome o = Fetch(origin.url("/index.txt"));
        EXPECT_FALSE(o.called);
        EXPECT_EQ(WebRequestUtil::m_error,
                  "Redirect refused (https only, plain http only to this machine): " + elsewhere);
        // The target already served the first redirect above, so its count is compared with the
        // earlier value and not with zero.
        EXPECT_EQ(target.requestCount(), before);
        EXPECT_EQ(origin.requestCount(), 1);
    }
    {
        SCOPED_TRACE("a redirect loop: ten followed, then a failure");
        // The location is relative and leads back to the same server, which answers every request
        // with the same redirect.
        LoopbackHttpServer origin(LoopbackHttpServer::Mode::Answer, movedTo("/again.txt"));
        const Outcome o = Fetch(origin.url("/index.txt"));
        EXPECT_FALSE(o.called);
        EXPECT_EQ(WebRequestUtil::m_error, "More than 10 redirects");
        // The first request and ten followed redirects make 11; the redirect in the eleventh
        // answer is the one refused.
        EXPECT_EQ(origin.requestCount(), 11);
    }
}

TEST_F(WebRequestUtilTest, ABytesTransferRefusesARedirectOffHttpsToo) {
    LoopbackHttpServer origin(LoopbackHttpServer::Mode::Answer,
                              Response("301 Moved Permanently", "", "Location: http://0.0.0.0:1/x\r\n"));
    ASSERT_TRUE(origin.ok());
    std::optional<std::string> error;
    int calls = 0;
    const auto h = WebRequestUtil::GetBytes(
        origin.url("/appres/game_asset/x"),
        [&](const std::optional<std::string>& e, std::vector<unsigned char>) {
            ++calls;
            error = e;
        },
        host);
    const auto start = SteadyClock::now();
    while (h.IsRunning() && SecondsSince(start) < 3.0) Step();
    EXPECT_EQ(calls, 1);
    // The error reaches the callback with the refused address at its end, worded as for a text
    // request.
    EXPECT_EQ(error, "Redirect refused (https only, plain http only to this machine): http://0.0.0.0:1/x");
}
