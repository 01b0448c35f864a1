/*
 * Checks the answers of NetAppUtil::check_net_alive against loopback servers, a port without
 * listener and the packaged index file. The server comes from m_server_override and a request
 * needs G::mono to run on, so the fixture sets and restores these static fields along with the
 * timeouts of WebRequestUtil. With a server and a host the answer arrives while frames are
 * stepped, which Check waits for; without either it is given inside the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Resources.h"
#include "model/G.h"
#include "stage/NetAppUtil.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"
#include "util/WebRequestUtil.h"

namespace {

class Host : public engine::Component {};

class NetCheck : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        G::mono = engine::Ref<engine::Component>(engine::Node::Create("Static")->AddComponent<Host>());
        // One second each keeps the silent server within the five seconds that Check waits; with
        // the 30 seconds restored below, Check would give up without an answer.
        WebRequestUtil::m_connectTimeoutSec = 1.0;
        WebRequestUtil::m_timeoutSec = 1.0;
    }
    void TearDown() override {
        G::mono = {};
        NetAppUtil::m_server_override.reset();
        // These are static, so later tests in the same program would otherwise inherit the short
        // limits.
        WebRequestUtil::m_connectTimeoutSec = 10.0;
        WebRequestUtil::m_timeoutSec = 30.0;
        TestWorld::TearDown();
    }
    // The answer, stepping frames for at most five seconds of wall time; none when none came.
    std::optional<bool> Check() {
        std::optional<bool> answer;
        int calls = 0;
        NetAppUtil::check_net_alive([&](bool ok) {
            answer = ok;
            ++calls;
        });
        // The transfer uses real sockets, so the wait is bounded by wall time and not by a number
        // of frames.
        const auto start = std::chrono::steady_clock::now();
        while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) Step();
        // The extra frames give a second callback the chance to show up, which the count then
        // reports.
        Step(3);
        EXPECT_LE(calls, 1);
        return answer;
    }
};

}  // namespace

TEST_F(NetCheck, NoServerIsPackagedAndAnOriginLosesItsTrailingSlashes) {
    EXPECT_EQ(NetAppUtil::server(), "");
    NetAppUtil::m_server_override = "http://127.0.0.1:1//";
    EXPECT_EQ(NetAppUtil::server(), "http://127.0.0.1:1");
}

TEST_F(NetCheck, TheAnswerFollowsTheTransfer) {
    struct Case {
        const char* name;
        std::string response;  // empty: the server never answers
        bool ok;
    };
    const std::vector<Case> cases = {
        {"found", LoopbackHttpServer::Response("200 OK", "index"), true},
        {"not found", LoopbackHttpServer::Response("404 Not Found", ""), false},
        {"server error", LoopbackHttpServer::Response("500 Internal Server Error", ""), false},
        {"never answers", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server for each case, so accepted() and the address belong to this response alone.
        LoopbackHttpServer server(c.response);
        ASSERT_TRUE(server.ok());
        NetAppUtil::m_server_override = server.url();
        EXPECT_EQ(Check(), std::optional<bool>(c.ok));
        // Shows that a false answer came from a connection that was made, not from giving up
        // before it.
        EXPECT_TRUE(server.accepted());
    }
}

TEST_F(NetCheck, WithoutServerThePackagedIndexAnswersAtOnce) {
    std::optional<bool> answer;
    NetAppUtil::check_net_alive([&](bool ok) { answer = ok; });
    // No frame is stepped between the call and this check, so the callback must have run inside
    // the call.
    EXPECT_EQ(answer, std::optional<bool>(true)) << "the shipped index is missing";

    NetAppUtil::m_server_override = "";  // the settings stay behind with the old root
    // The new root holds no index, so the same call now has to answer false.
    engine().resources().SetRoot(TempDir("no_index"));
    answer.reset();
    NetAppUtil::check_net_alive([&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, std::optional<bool>(false));
}

TEST_F(NetCheck, WithAServerButNoHostTheAnswerIsFalseAtOnce) {
    NetAppUtil::m_server_override = "http://127.0.0.1:1";
    G::mono = {};
    std::optional<bool> answer;
    NetAppUtil::check_net_alive([&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, std::optional<bool>(false));
}

TEST_F(NetCheck, TheCheckSendsTheSystemsHeadersForTheIndex) {
    LoopbackHttpServer server(LoopbackHttpServer::Response("200 OK", "index"));
    ASSERT_TRUE(server.ok());
    NetAppUtil::m_server_override = server.url();
    EXPECT_EQ(Check(), std::optional<bool>(true));
    ASSERT_EQ(server.requestCount(), 1);
    const std::string req = server.request();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(req.rfind("GET /appres/game_verinfo/index.txt HTTP/1.1\r\n", 0), 0u) << req;
    // The line breaks on both sides make each header match as a whole line, not as part of a
    // longer one.
    for (const char* h : {"\r\nAccept: */*\r\n", "\r\nUser-Agent: runscope/0.1\r\n", "\r\nAccept-Encoding: *\r\n"})
        EXPECT_NE(req.find(h), std::string::npos) << h;
}

TEST_F(NetCheck, ARefusedOrUncheckableServerAnswersFalse) {
    // The server would answer 200 OK, so a false can only come from the failed certificate check.
    LoopbackHttpServer tls(LoopbackHttpServer::Mode::Https, LoopbackHttpServer::Response("200 OK", "index"));
    ASSERT_TRUE(tls.ok());
    NetAppUtil::m_server_override = tls.url();
    EXPECT_EQ(Check(), std::optional<bool>(false)) << "a self-signed certificate was accepted";

    NetAppUtil::m_server_override = "http://127.0.0.1:1";  // nothing listens there
    EXPECT_EQ(Check(), std::optional<bool>(false));
}
