/*
 * Checks the fetcher of remote skins from request to stored files. A test writes mode, skin name
 * and callback into the fetcher, steps frames, and reads the error and texture its callback
 * copied. The skin comes from memory, from a loopback server or from the private packed folder,
 * and the packages are checked against that folder's trusted list. The child and parent modes each
 * keep a text and a binary file on disk, which a restarted fetcher reads back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "model/G.h"
#include "stage/ABControl.h"
#include "stage/NetAppUtil.h"
#include "stage/RemoteSkin.h"
#include "stage/RemoteSkinSaveControl.h"
#include "tests/stage/PrivatePackages.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"
#include "util/WebRequestUtil.h"

namespace {

using Mode = RemoteSkinSaveControl::REQMODE;

// Requests use only the part between folder and extension, ag_calico for this path.
constexpr const char* kCalico = "skin/golden/ag_calico.png";
constexpr const char* kMask = "skin/golden/bk_mask.png";

// Adds nothing to Component; it only gives G::mono an object to point at.
class Host : public engine::Component {};

// Copied inside the callback, because the next request changes the fetcher's fields. An empty
// texName means there was no texture.
struct Answer {
    std::string err;
    std::string texName;
};

class Fetcher : public TestWorld {
protected:
    // The private packages are made before the loader and the fetcher, so HAMSTER_PACKED_DIR
    // already points at them when those start.
    void SetUp() override {
        TestWorld::SetUp();
        m_packages = std::make_unique<PrivatePackages>(TempDir("packed"));
        m_packages->Copy(kCalico);
        m_packages->Copy(kMask);
        // The list holds an empty line and a name that merely begins with ag_calico, so a look-up
        // by part of a name would be noticed. The last path has no package in the private folder.
        RemoteSkin::m_lines = std::vector<std::string>{kCalico, "", kMask, "skin/golden/ag_calico_long.png"};
        G::mono = engine::Ref<engine::Component>(engine::Node::Create("Static")->AddComponent<Host>());
        ab = engine::Node::Create("loader")->AddComponent<ABControl>();
        Restart();
    }
    // The server override, the skin list and G::mono are static and would leak into the next test.
    // The packages go last, so the environment variable is restored only after the world is torn
    // down.
    void TearDown() override {
        NetAppUtil::m_server_override.reset();
        RemoteSkin::m_lines.reset();
        G::mono = {};
        TestWorld::TearDown();
        m_packages.reset();
    }
    // A new fetcher, as after a restart of the program; the data folder stays.
    void Restart() {
        // Only the fetcher's node is replaced; the loader lives on. On the first call from SetUp
        // there is no node to destroy.
        if (m_node) engine::Node::Destroy(m_node);
        m_node = engine::Node::Create("app");
        fetch = m_node->AddComponent<RemoteSkinSaveControl>();
        // Start-up takes a few frames, in which V is set and the stored skins are loaded.
        Step(4);
        ASSERT_EQ(RemoteSkinSaveControl::V, fetch);
    }
    // Gives the same bytes to every request, whatever path it asks for. Each call makes a new
    // server, so Sent() starts again from 0.
    void Serve(const std::string& path) {
        const auto bytes = m_packages->Built(path);
        m_server = std::make_unique<LoopbackHttpServer>(
            LoopbackHttpServer::Mode::Answer, LoopbackHttpServer::Response("200 OK", std::string(bytes.begin(), bytes.end())));
        NetAppUtil::m_server_override = m_server->url();
    }
    // Later requests can then be answered only from memory or from the stored files, and Sent()
    // returns 0.
    void StopServer() {
        m_server.reset();
        NetAppUtil::m_server_override = "http://127.0.0.1:1";  // nothing listens there
    }
    int Sent() const { return m_server ? m_server->requestCount() : 0; }
    // Stores a request whose callback copies the answer.
    void Ask(Mode mode, const std::string& skin) {
        fetch->m_reqmode = mode;
        fetch->m_skin = skin;
        fetch->m_reqcb = [this] {
            answers.push_back({fetch->m_err, fetch->m_tex ? fetch->m_tex->name : std::string()});
        };
    }
    // The fetcher's limit counts the fake clock's time; each frame also lets 2 ms of wall time pass,
    // so a loopback answer always arrives well inside it, however fast the frames run.
    void PacedStep() {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Stops at the wanted count, at the frame limit or after 8 seconds of wall time. The default
    // 400 frames go beyond the fetcher's own ten seconds, which end before frame 310 in the
    // time-out test, so a time-out still arrives as an answer.
    void WaitAnswers(size_t n, int maxFrames = 400) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; answers.size() < n && f < maxFrames && std::chrono::steady_clock::now() - start < std::chrono::seconds(8); ++f)
            PacedStep();
        ASSERT_EQ(answers.size(), n);
    }
    Answer Get(Mode mode, const std::string& skin) {
        const size_t before = answers.size();
        Ask(mode, skin);
        WaitAnswers(before + 1);
        // A failed ASSERT leaves only WaitAnswers, not this method, so the list may still be empty
        // here.
        return answers.empty() ? Answer{} : answers.back();
    }
    // Tells a missing file (nullopt) from an empty one.
    static std::optional<std::string> ReadText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<PrivatePackages> m_packages;
    std::unique_ptr<LoopbackHttpServer> m_server;
    engine::Node* m_node = nullptr;
    ABControl* ab = nullptr;
    RemoteSkinSaveControl* fetch = nullptr;
    std::vector<Answer> answers;
};

}  // namespace

TEST_F(Fetcher, TheChildsSkinIsDownloadedOnceStoredAndAfterARestartAnsweredWithoutNetwork) {
    Serve(kCalico);
    const Answer first = Get(Mode::get_koham_skin, "ag_calico");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.texName, "ag_calico");
    EXPECT_EQ(Sent(), 1);
    ASSERT_NE(m_server->requests().front().find("/appres/game_asset/ab2022/android/skin/golden/ag_calico.png"),
              std::string::npos);
    EXPECT_EQ(ReadText(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM()), std::optional<std::string>("ag_calico"));
    EXPECT_EQ(PrivatePackages::Read(RemoteSkinSaveControl::FULLPATH_FILE_SKINBIN_KOHAM()), m_packages->Built(kCalico));
    // The child's mode writes only its own pair of files.
    EXPECT_FALSE(std::filesystem::exists(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_OYAHAM()));

    // With the server gone and a new fetcher, the answer has to come from the pair of files.
    StopServer();
    Restart();
    EXPECT_EQ(fetch->m_abdic.count("ag_calico"), 1u);  // loaded at start-up
    const Answer again = Get(Mode::get_koham_skin, "ag_calico");
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.texName, "ag_calico");
}

TEST_F(Fetcher, AnotherChildSkinReplacesTheFilesAndTheOldOneStaysInMemoryUntilCleared) {
    Serve(kCalico);
    ASSERT_EQ(Get(Mode::get_koham_skin, "ag_calico").err, "");
    Serve(kMask);
    const Answer mask = Get(Mode::get_koham_skin, "bk_mask");
    EXPECT_EQ(mask.err, "");
    EXPECT_EQ(mask.texName, "bk_mask");
    // One request on the second server: the mask was not in memory, so it had to be downloaded.
    EXPECT_EQ(Sent(), 1);
    EXPECT_EQ(ReadText(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM()), std::optional<std::string>("bk_mask"));
    EXPECT_EQ(PrivatePackages::Read(RemoteSkinSaveControl::FULLPATH_FILE_SKINBIN_KOHAM()), m_packages->Built(kMask));

    StopServer();
    EXPECT_EQ(Get(Mode::get_koham_skin, "ag_calico").texName, "ag_calico");  // from memory
    // Forgets the textures but leaves the files. These now hold the mask, so the mask can be read
    // back while the calico has no source left.
    fetch->clear();
    EXPECT_TRUE(fetch->m_abdic.empty());
    EXPECT_EQ(Get(Mode::get_koham_skin, "ag_calico").err, "error get koham skin");  // its files are gone
    const Answer fromFiles = Get(Mode::get_koham_skin, "bk_mask");
    EXPECT_EQ(fromFiles.err, "");
    EXPECT_EQ(fromFiles.texName, "bk_mask");
}

TEST_F(Fetcher, GetOnceNeverTouchesThePairsAndASecondOneSendsNothing) {
    Serve(kCalico);
    EXPECT_EQ(Get(Mode::get_once, "ag_calico").texName, "ag_calico");
    EXPECT_EQ(Get(Mode::get_once, "ag_calico").texName, "ag_calico");
    // The count stays at 1 because the second request is answered from memory.
    EXPECT_EQ(Sent(), 1);
    for (const std::string& f :
         {RemoteSkinSaveControl::FULLPATH_FILE_SKINBIN_KOHAM(), RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM(),
          RemoteSkinSaveControl::FULLPATH_FILE_SKINBIN_OYAHAM(), RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_OYAHAM()})
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

TEST_F(Fetcher, ErrorsNameTheModeAndUnlistedSkinsSendNothing) {
    Serve(kCalico);
    struct Case {
        Mode mode;
        std::string skin;
        std::string err;
    };
    const std::vector<Case> cases = {
        {Mode::get_once, "ag_cali", "error get skin ag_cali"},  // part of a name is no name
        {Mode::get_koham_skin, "zz_none", "error get koham skin"},
        {Mode::get_oyaham_skin, "zz_none", "error get oyaham skin"},
        {Mode::get_once, "", "error get skin "},
        {Mode::get_spouse_skin, "ag_calico", "unknown"},
        {Mode::none, "ag_calico", "unknown"},
    };
    // All these refusals must run before the first successful fetch. Once ag_calico is in memory,
    // the two modes that answer "unknown" here return its texture, as the end of the test shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin + " " + std::to_string(static_cast<int>(c.mode)));
        const Answer a = Get(c.mode, c.skin);
        EXPECT_EQ(a.err, c.err);
        EXPECT_EQ(a.texName, "");
    }
    EXPECT_EQ(Sent(), 0);
    // With the skin in memory every mode answers with it.
    ASSERT_EQ(Get(Mode::get_once, "ag_calico").err, "");
    for (Mode m : {Mode::get_spouse_skin, Mode::none}) EXPECT_EQ(Get(m, "ag_calico").texName, "ag_calico");
}

TEST_F(Fetcher, AStoredNameWithALineEndOrAChangedPackageHoldsNoSkin) {
    Serve(kCalico);
    const auto bytes = m_packages->Built(kCalico);
    struct Case {
        const char* name;
        std::string txt;
        std::vector<unsigned char> bin;
    };
    auto altered = bytes;
    // Changes the last byte and keeps the length, so only the hash can tell the package from the
    // trusted one.
    altered.back() ^= 0x5a;
    const std::vector<Case> cases = {{"line end", "ag_calico\n", bytes}, {"changed package", "ag_calico", altered}};
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pair is written by hand before Restart(), because start-up is when it is read.
        std::ofstream(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM(), std::ios::binary | std::ios::trunc) << c.txt;
        std::ofstream(RemoteSkinSaveControl::FULLPATH_FILE_SKINBIN_KOHAM(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bin.data()), static_cast<std::streamsize>(c.bin.size()));
        Restart();
        EXPECT_TRUE(fetch->m_abdic.empty());
        EXPECT_EQ(Get(Mode::get_koham_skin, "ag_calico").texName, "ag_calico");
        // One server serves both cases, so the expected count runs on: 1 after the first, 2 after
        // the second.
        EXPECT_EQ(Sent(), ++sent);  // fetched again
        EXPECT_EQ(ReadText(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM()), std::optional<std::string>("ag_calico"));
    }
}

// The status is 200, but size and hash differ from the trusted entry, so the answer is an error
// and no file is written.
TEST_F(Fetcher, ADownloadThatIsNotTheTrustedPackageFails) {
    m_server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Mode::Answer,
                                                    LoopbackHttpServer::Response("200 OK", "not the package"));
    NetAppUtil::m_server_override = m_server->url();
    EXPECT_EQ(Get(Mode::get_oyaham_skin, "ag_calico").err, "error get oyaham skin");
    EXPECT_FALSE(std::filesystem::exists(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_OYAHAM()));
}

TEST_F(Fetcher, WithoutServerTheSkinIsReadBelowTheLocalRoot) {
    NetAppUtil::m_server_override = "";
    // The skin is found in the private packed folder, and the parent's pair is stored just as
    // after a download.
    EXPECT_EQ(Get(Mode::get_oyaham_skin, "bk_mask").texName, "bk_mask");
    EXPECT_EQ(ReadText(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_OYAHAM()), std::optional<std::string>("bk_mask"));
    // The calico has not been asked for yet, so memory cannot stand in for the removed package.
    m_packages->Remove(kCalico);
    EXPECT_EQ(Get(Mode::get_once, "ag_calico").err, "error get skin ag_calico");
}

TEST_F(Fetcher, ASilentServerTimesOutAfterTenSecondsOfRealTimeWithOneCallback) {
    m_server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Mode::Silent, "");
    NetAppUtil::m_server_override = m_server->url();
    Ask(Mode::get_once, "ag_calico");
    // The limit counts the fake clock, so no wall time needs to pass. It falls between frame 290
    // and frame 310, which fits ten seconds at 30 frames each.
    Step(290);
    EXPECT_TRUE(answers.empty());
    Step(20);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].err, "error get skin ag_calico");
    // Two more seconds of frames would show a second callback for the same request.
    Step(60);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Fetcher, ARequestStoredDuringADownloadIsAnsweredAfterItWithItsOwnModeAndSkin) {
    Serve(kMask);
    std::vector<std::string> order;
    fetch->m_reqmode = Mode::get_oyaham_skin;
    fetch->m_skin = "bk_mask";
    // Error and texture name are joined, so a success reads "oyaham bk_mask" and a failure ends
    // with the error text.
    fetch->m_reqcb = [&] { order.push_back("oyaham " + fetch->m_err + (fetch->m_tex ? fetch->m_tex->name : "")); };
    // One frame lets the fetcher take the first request; only then may its fields be overwritten.
    Step();
    // Written while the first one works; the first request's fields are overwritten here.
    fetch->m_reqmode = Mode::get_koham_skin;
    fetch->m_skin = "ag_calico";
    fetch->m_reqcb = [&] { order.push_back("koham " + fetch->m_err + (fetch->m_tex ? fetch->m_tex->name : "")); };
    for (int i = 0; i < 200 && order.size() < 2; ++i) PacedStep();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "oyaham bk_mask");
    // The server only has the mask: the child's calico download is refused, not mixed up.
    EXPECT_EQ(order[1], "koham error get koham skin");
    EXPECT_EQ(ReadText(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_OYAHAM()), std::optional<std::string>("bk_mask"));
    EXPECT_FALSE(std::filesystem::exists(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM()));

    // Both served: each writes its own pair under its own name.
    NetAppUtil::m_server_override = "";
    order.clear();
    fetch->m_reqmode = Mode::get_koham_skin;
    fetch->m_skin = "ag_calico";
    // This callback replaces m_reqcb while it runs, so the fetcher must not clear the request
    // fields afterwards.
    fetch->m_reqcb = [&] {
        order.push_back("koham " + fetch->m_tex->name);
        // One written inside a callback is kept.
        fetch->m_reqmode = Mode::get_oyaham_skin;
        fetch->m_skin = "bk_mask";
        fetch->m_reqcb = [&] { order.push_back("oyaham " + fetch->m_tex->name); };
    };
    for (int i = 0; i < 200 && order.size() < 2; ++i) PacedStep();
    EXPECT_EQ(order, (std::vector<std::string>{"koham ag_calico", "oyaham bk_mask"}));
    // The mask stored afterwards goes to the parent's pair and leaves the child's name alone.
    EXPECT_EQ(ReadText(RemoteSkinSaveControl::FULLPATH_FILE_SKINTXT_KOHAM()), std::optional<std::string>("ag_calico"));
}
