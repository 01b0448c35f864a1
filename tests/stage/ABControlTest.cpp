/*
 * Drives ABControl with intact, broken and downloaded packages and checks what it loads,
 * redirects, refuses, caches and unloads. A request is a path, a remote flag and a callback stored
 * on the loader; after the start-up signal the loader serves it during later frames and leaves
 * object, package and error in its own members, which the callback copies into answers. Remote
 * requests go to a loopback server, or to the packaged files when no server is set. Server
 * address, timeouts, package opener and redirect list are static state, so the tests set them
 * before loading and the fixture restores several of them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "model/G.h"
#include "stage/ABControl.h"
#include "stage/NetAppUtil.h"
#include "tests/stage/PrivatePackages.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"
#include "util/WebRequestUtil.h"

namespace {

// These paths serve three ends at once: the place of the package file, the path of a request and
// the key in the loader's cache.
constexpr const char* kWall = "ham_bg_texture/bg_a_wall.tga";
constexpr const char* kFloor = "ham_bg_texture/bg_a_floor.tga";
constexpr const char* kDish = "ham_bg_model/obj_dish_a.fbx";

class Host : public engine::Component {};

// What a callback saw, copied inside it.
struct Answer {
    std::string path;
    // The loader reuses its result members for the next request, so the pointers are copied here;
    // as shared pointers they also keep the objects alive for later comparison.
    std::shared_ptr<engine::Object> obj;
    std::shared_ptr<engine::AssetPackage> ab;
    // Empty on success; a failed load leaves its text here.
    std::optional<std::string> error;
};

class Loader : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_packages = std::make_unique<PrivatePackages>(TempDir("packed"));
        G::mono = engine::Ref<engine::Component>(engine::Node::Create("Static")->AddComponent<Host>());
        // Half a second keeps the test of the silent server short. The values are static and would
        // leak into later tests, so TearDown puts 10 and 30 seconds back.
        WebRequestUtil::m_connectTimeoutSec = 0.5;
        WebRequestUtil::m_timeoutSec = 0.5;
        ab = engine::Node::Create("app")->AddComponent<ABControl>();
        Step(2);
    }
    // Clears the static overrides first, then ends the world, and releases the packages last, so
    // that they outlast the components that read from them.
    void TearDown() override {
        ABControl::m_openPackage = {};
        NetAppUtil::m_server_override.reset();
        WebRequestUtil::m_connectTimeoutSec = 10.0;
        WebRequestUtil::m_timeoutSec = 30.0;
        TestWorld::TearDown();
        m_packages.reset();
    }

    // The main flow's start-up signal; the loader calls it back in the frame after it sees it.
    void Signal() {
        ab->m_rqCaheLoadCb = [this] { ++m_signals; };
        Step(2);
    }
    // Stores a request whose callback copies the results into answers.
    void Request(const std::string& path, bool remote = false) {
        // Path and flag have to be in place before set_m_reqcb, the call that turns them into a
        // request. Two calls within one frame each keep their own path.
        ab->m_filepath = path;
        ab->m_bRemote = remote;
        ab->set_m_reqcb([this, path] { answers.push_back({path, ab->m_retobj, ab->m_retab, ab->m_error}); });
    }
    // Steps until n answers came, for at most five seconds of wall time.
    void WaitAnswers(size_t n) {
        // Measures wall time and not frames, because a download runs in real time and a fixed
        // number of fast frames could pass before it ends.
        const auto start = std::chrono::steady_clock::now();
        for (int frames = 0; answers.size() < n && std::chrono::steady_clock::now() - start < std::chrono::seconds(5);
             ++frames)
            Step();
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(answers.size(), n);
    }
    Answer Load(const std::string& path, bool remote = false) {
        // Counts from the answers already there, so Load can be called repeatedly in one test. The
        // empty Answer below covers a timeout before the first answer, when back() would be
        // undefined.
        const size_t before = answers.size();
        Request(path, remote);
        WaitAnswers(before + 1);
        return answers.empty() ? Answer{} : answers.back();
    }

    std::unique_ptr<PrivatePackages> m_packages;
    // The loader that the helpers act on. Some tests point it to a loader of their own, which then
    // needs its own Signal.
    ABControl* ab = nullptr;
    int m_signals = 0;
    std::vector<Answer> answers;
};

// A well-formed package without assets: it opens, but has no object to give.
std::vector<unsigned char> EmptyPackage() { return engine::AssetPackageWriter().Write(); }

}  // namespace

TEST_F(Loader, NothingIsServedBeforeTheStartUpSignalAndAnEarlierRequestRightAfter) {
    EXPECT_EQ(ABControl::V, ab);
    m_packages->Copy(kWall);
    Request(kWall);
    // Twenty frames are ample for a local load, so an empty list shows that the request is held
    // back and not just slow.
    Step(20);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(ab->IsBusy());

    Signal();
    EXPECT_EQ(m_signals, 1);
    WaitAnswers(1);
    EXPECT_EQ(m_signals, 1) << "the signal callback runs once";
    ASSERT_TRUE(answers[0].obj);
    // The object's name is the file name without folder and extension, while the package's name
    // keeps the whole path.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Texture>(answers[0].obj)->name, "bg_a_wall");
    EXPECT_EQ(answers[0].error, std::nullopt);
    // IsBusy is read one frame after the answer, to let the loader finish the request that its
    // callback belongs to.
    Step();
    EXPECT_FALSE(ab->IsBusy());
}

TEST_F(Loader, RequestsOfOneFrameAreEachAnsweredOnceInOrderAndRepeatsComeFromTheCache) {
    m_packages->Copy(kWall);
    m_packages->Copy(kFloor);
    Signal();
    Request(kWall);
    Request(kFloor);
    EXPECT_TRUE(ab->IsBusy());
    WaitAnswers(2);
    // Extra frames after both answers, so that a request answered twice would show up in the
    // count.
    Step(6);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].path, kWall);
    EXPECT_EQ(answers[1].path, kFloor);
    ASSERT_TRUE(answers[0].ab && answers[1].ab);
    EXPECT_EQ(answers[0].ab->name(), kWall);
    EXPECT_EQ(answers[1].ab->name(), kFloor);

    // With the file gone, the load can succeed only from the cache; equal pointers then show that
    // the very same package and object came back.
    m_packages->Remove(kWall);
    const Answer again = Load(kWall);
    EXPECT_EQ(again.ab, answers[0].ab) << "the second load opened the file again";
    EXPECT_EQ(again.obj, answers[0].obj);
    EXPECT_EQ(again.error, std::nullopt);
}

TEST_F(Loader, ARequestStoredInsideACallbackIsServedAfterIt) {
    m_packages->Copy(kWall);
    m_packages->Copy(kFloor);
    Signal();
    ab->m_filepath = kWall;
    ab->set_m_reqcb([this] {
        answers.push_back({kWall, ab->m_retobj, ab->m_retab, ab->m_error});
        // Stores the next request while the loader is still inside the callback of the first. A
        // loader that cleared its request after calling back would lose this one, and the wait for
        // two answers would run out.
        Request(kFloor);
    });
    WaitAnswers(2);
    EXPECT_EQ(answers[1].path, kFloor);
    ASSERT_TRUE(answers[1].ab);
    EXPECT_EQ(answers[1].ab->name(), kFloor);
}

TEST_F(Loader, LocalFailuresAnswerWithTheirText) {
    const std::vector<unsigned char> real = m_packages->Built(kWall);
    struct Case {
        const char* name;
        // Decides whether a file is written: the missing case has none, the exception case has
        // intact bytes, so there only the throwing opener can be the cause.
        std::optional<std::vector<unsigned char>> bytes;  // none: no file
        bool throws;
        bool packageKept;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, false, false, "Faild"},
        {"no assets", EmptyPackage(), false, true, "Faild"},
        {"random bytes", std::vector<unsigned char>{0x13, 0x37, 0x00, 0xFF, 'P', 'K', 0x03}, false, false, "Faild"},
        {"truncated", std::vector<unsigned char>(real.begin(), real.begin() + static_cast<long>(real.size() / 2)),
         false, false, "Faild"},
        {"exception", real, true, false, "{1130A930-164E-4F8C-A213-84E17E52AEF5}\nthe disk went away"},
    };
    Signal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own path, so a package cached by one case cannot answer another.
        const std::string path = std::string("broken/") + c.name;
        if (c.bytes) m_packages->Write(path, *c.bytes);
        ABControl::m_openPackage = {};
        if (c.throws)
            ABControl::m_openPackage = [](const std::string&,
                                          const std::string&) -> std::shared_ptr<engine::AssetPackage> {
                // An exception is caught by the loader and becomes an error text: a fixed id, a
                // line break and the exception's message.
                throw std::runtime_error("the disk went away");
            };
        const Answer a = Load(path);
        EXPECT_EQ(a.obj, nullptr);
        EXPECT_EQ(a.error, std::optional<std::string>(c.error));
        // Caching depends on the package, not on the object: the package without assets opens, is
        // kept and is handed out with the answer, although the load counts as failed.
        EXPECT_EQ(ab->cached(path) != nullptr, c.packageKept);
        if (c.packageKept) {
            EXPECT_EQ(a.ab, ab->cached(path));
        }
    }
}

TEST_F(Loader, ExtraTexturesAndSeasonalNamesAreRedirectedOnlyWhenTheListNamesThem) {
    // The second entry has spaces around it and a backslash, and an empty line follows. The parser
    // has to trim, turn the separator and skip the blank, so that this entry still yields
    // christmas/cage_a_christmas_cake.tga.
    const Dictionary<std::string, std::string> list = ABControl::ReadExtraTexList(
        "christmas/cage_a_christmas_tree.tga\r\n christmas\\cage_a_christmas_cake.tga \r\n\r\n"
        "newyear/cage_a_newyear_bamboo.tga\r\nnewyear/cage_a_newyear_kagamimochi.tga\r\nextra/bg_b_wall.tga\r\n");
    struct Case {
        const char* path;
        bool withList;
        std::string expected;
    };
    // Seasonal names lose their number, and two change their word: cage_a_christmas_tree_03
    // becomes cage_a_christmas_tree, newyear_flower_02 leads to newyear_bamboo and newyear_leaf_01
    // to newyear_kagamimochi. bg_b_wall.tga is found by its plain file name. A name not listed, a
    // .png and an absent list leave the path as it was.
    const std::vector<Case> cases = {
        {"ham_bg_texture/cage_a_christmas_tree_03.tga", true, "ham_bg_extra/christmas/cage_a_christmas_tree.tga"},
        {"ham_bg_texture/cage_a_christmas_cake_01.tga", true, "ham_bg_extra/christmas/cage_a_christmas_cake.tga"},
        {"ham_bg_texture/cage_a_newyear_flower_02.tga", true, "ham_bg_extra/newyear/cage_a_newyear_bamboo.tga"},
        {"ham_bg_texture/cage_a_newyear_leaf_01.tga", true, "ham_bg_extra/newyear/cage_a_newyear_kagamimochi.tga"},
        {"ham_bg_texture/bg_b_wall.tga", true, "ham_bg_extra/extra/bg_b_wall.tga"},
        {"ham_bg_texture/bg_a_wall.tga", true, "ham_bg_texture/bg_a_wall.tga"},
        {"ham_bg_texture/cage_a_christmas_tree_03.png", true, "ham_bg_texture/cage_a_christmas_tree_03.png"},
        {"ham_bg_texture/cage_a_christmas_tree_03.tga", false, "ham_bg_texture/cage_a_christmas_tree_03.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.withList)
            G::m_exttexpath_dic = list;
        else
            G::m_exttexpath_dic.reset();
        EXPECT_EQ(ABControl::modify_filepath(c.path), c.expected);
    }
    // Without a list entry the seasonal name keeps its own path.
    G::m_exttexpath_dic = ABControl::ReadExtraTexList("newyear/cage_a_newyear_bamboo.tga\r\n");
    EXPECT_EQ(ABControl::modify_filepath("ham_bg_texture/cage_a_christmas_tree_03.tga"),
              "ham_bg_texture/cage_a_christmas_tree_03.tga");
}

TEST_F(Loader, TheShippedExtraListCoversTheFourSeasonalNamesEachWithItsPackage) {
    // The list is itself a package and is fetched through the loader as a text asset, before the
    // dictionary that depends on it is set.
    m_packages->Copy("ham_bg_extra/list.txt");
    Signal();
    const Answer a = Load("ham_bg_extra/list.txt");
    const auto text = std::dynamic_pointer_cast<engine::TextAsset>(a.obj);
    ASSERT_TRUE(text);
    G::m_exttexpath_dic = ABControl::ReadExtraTexList(text->text());
    for (const char* seasonal : {"cage_a_christmas_cake_01.tga", "cage_a_christmas_tree_01.tga",
                                 "cage_a_newyear_flower_01.tga", "cage_a_newyear_leaf_01.tga"}) {
        SCOPED_TRACE(seasonal);
        const std::string to = ABControl::modify_filepath(std::string("ham_bg_texture/") + seasonal);
        // rfind with position 0 is a test for the start of the string. It makes sure that a
        // redirect took place before the package is copied.
        ASSERT_EQ(to.rfind("ham_bg_extra/", 0), 0u) << to;
        // Only the redirected package is copied, so the load by the seasonal name below can
        // succeed only by way of the redirect.
        m_packages->Copy(to);
        const Answer t = Load(std::string("ham_bg_texture/") + seasonal);
        EXPECT_TRUE(std::dynamic_pointer_cast<engine::Texture>(t.obj)) << t.error.value_or("");
    }
}

TEST_F(Loader, DownloadsAreNeverRedirected) {
    G::m_exttexpath_dic = ABControl::ReadExtraTexList("christmas/cage_a_christmas_tree.tga\r\n");
    // A 404 is enough here, since the test looks at the path that was asked for and not at the
    // result.
    LoopbackHttpServer server(LoopbackHttpServer::Response("404 Not Found", ""));
    ASSERT_TRUE(server.ok());
    NetAppUtil::m_server_override = server.url();
    Signal();
    Load("ham_bg_texture/cage_a_christmas_tree_03.tga", true);
    EXPECT_EQ(server.lastPath(), "/appres/game_asset/ab2022/android/ham_bg_texture/cage_a_christmas_tree_03.tga");
}

TEST_F(Loader, ADownloadIsCheckedAgainstTheTrustedListAndSendsTheSystemsHeaders) {
    const std::vector<unsigned char> wall = m_packages->Built(kWall);
    std::vector<unsigned char> altered = wall;
    // Changes one byte in the middle, so the length stays the same and just the hash differs from
    // the listed one.
    altered[altered.size() / 2] ^= 0x5A;
    m_packages->Trust(kWall, wall);
    const std::string body(wall.begin(), wall.end());
    struct Case {
        const char* name;
        std::string path;
        std::string response;
        bool ok;
        std::string errorHas;
    };
    // The unlisted case sends the intact bytes of the wall under a path that is not on the list,
    // which shows that a good file is not enough: path and hash have to match an entry.
    const std::vector<Case> cases = {
        {"listed", kWall, LoopbackHttpServer::Response("200 OK", body), true, ""},
        {"wrong hash", kWall, LoopbackHttpServer::Response("200 OK", std::string(altered.begin(), altered.end())),
         false, "Refused package ham_bg_texture/bg_a_wall.tga"},
        {"unlisted", "ham_bg_texture/not_listed.tga", LoopbackHttpServer::Response("200 OK", body), false,
         "Refused package ham_bg_texture/not_listed.tga"},
        {"missing", kWall, LoopbackHttpServer::Response("404 Not Found", ""), false, "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, c.response);
        ASSERT_TRUE(server.ok());
        NetAppUtil::m_server_override = server.url();
        engine::Node* n = engine::Node::Create(c.name);
        // Three cases ask for the same path. With a shared loader the package kept by the first
        // case would answer the others without a request to the server.
        ab = n->AddComponent<ABControl>();  // a fresh cache
        Step(2);
        Signal();
        const Answer a = Load(c.path, true);
        EXPECT_EQ(a.obj != nullptr, c.ok) << a.error.value_or("");
        EXPECT_EQ(ab->cached(c.path) != nullptr, c.ok);
        if (!c.ok) {
            ASSERT_TRUE(a.error);
            EXPECT_NE(a.error->find(c.errorHas), std::string::npos) << *a.error;
        }
        EXPECT_FALSE(ab->m_bRemote) << "the remote flag is reset when the request ends";
        // One request per load: neither a refused package nor a 404 is tried again.
        ASSERT_EQ(server.requestCount(), 1);
        const std::string req = server.request();
        EXPECT_EQ(req.rfind("GET /appres/game_asset/ab2022/android/" + c.path + " HTTP/1.1\r\n", 0), 0u) << req;
        for (const char* h : {"\r\nAccept: */*\r\n", "\r\nUser-Agent: runscope/0.1\r\n", "\r\nAccept-Encoding: *\r\n"})
            EXPECT_NE(req.find(h), std::string::npos) << h;
        engine::Node::Destroy(n);
    }
}

TEST_F(Loader, ASilentOrUncheckableServerFailsTheDownloadWhileFramesGoOn) {
    // The package is put on the list so that a refusal by hash cannot be the reason for the
    // failures below.
    m_packages->Trust(kWall, m_packages->Built(kWall));
    Signal();
    {
        LoopbackHttpServer silent(LoopbackHttpServer::Mode::Silent, "");
        ASSERT_TRUE(silent.ok());
        NetAppUtil::m_server_override = silent.url();
        const long long frame0 = engine().frameCount();
        const Answer a = Load(kWall, true);
        ASSERT_TRUE(a.error);
        // Matches both "Timed out" and "timed out".
        EXPECT_NE(a.error->find("imed out"), std::string::npos) << *a.error;
        // Shows that the wait does not block the main loop: more than five frames pass while the
        // server stays silent.
        EXPECT_GT(engine().frameCount() - frame0, 5);
        EXPECT_EQ(ab->cached(kWall), nullptr);
    }
    LoopbackHttpServer tls(LoopbackHttpServer::Mode::Https, LoopbackHttpServer::Response("200 OK", "x"));
    ASSERT_TRUE(tls.ok());
    NetAppUtil::m_server_override = tls.url();
    const Answer a = Load(kWall, true);
    EXPECT_EQ(a.obj, nullptr);
    EXPECT_TRUE(a.error);
    EXPECT_TRUE(tls.accepted());
    // The connection was accepted but no HTTP request arrived, so the load ended while the secure
    // connection was being set up, before the path was sent.
    EXPECT_EQ(tls.requestCount(), 0);
    EXPECT_EQ(ab->cached(kWall), nullptr);
}

TEST_F(Loader, AHeldDownloadIsHaltedOnlyByADeepTearDown) {
    const std::vector<unsigned char> wall = m_packages->Built(kWall);
    m_packages->Trust(kWall, wall);
    // Longer than the half second of the fixture, so that a held download does not end by timeout
    // and pass for a halted one.
    WebRequestUtil::m_timeoutSec = 5.0;
    struct Case {
        DestroyMode signal;
        bool halts;
    };
    const std::vector<Case> cases = {{DestroyMode::destroy_hamobj, true},
                                     {DestroyMode::destroy_allobjs, true},
                                     {DestroyMode::destroy_and_clearcache, true},
                                     {DestroyMode::backto_title_only, false},
                                     {DestroyMode::destroy_cage, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumUtil::ToString(c.signal));
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Hold,
                                  LoopbackHttpServer::Response("200 OK", std::string(wall.begin(), wall.end())));
        ASSERT_TRUE(server.ok());
        NetAppUtil::m_server_override = server.url();
        engine::Node* n = engine::Node::Create("loader");
        ab = n->AddComponent<ABControl>();
        Step(2);
        Signal();
        answers.clear();
        Request(kWall, true);
        const auto start = std::chrono::steady_clock::now();
        while (server.requestCount() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) Step();
        // The signal is raised only once the server has the request, so it meets a download under
        // way and not one that has yet to start.
        ASSERT_EQ(server.requestCount(), 1);
        G::sig_destroy = c.signal;
        Step(3);
        if (c.halts) {
            WaitAnswers(1);
            EXPECT_EQ(answers[0].error, std::optional<std::string>("Send Web Request Halt by  sig_destroy"));
            EXPECT_EQ(answers[0].obj, nullptr);
            EXPECT_EQ(ab->cached(kWall), nullptr);
        } else {
            EXPECT_TRUE(answers.empty()) << "the download ended under a shallow tear-down";
            // Lets the held response go. The load then has to complete as usual, which shows that
            // the signal did it no harm.
            server.Release();
            WaitAnswers(1);
            EXPECT_EQ(answers[0].error, std::nullopt);
            EXPECT_TRUE(answers[0].obj);
        }
        // A signal left standing would halt the download of the next case at once.
        G::sig_destroy = DestroyMode::none;
        engine::Node::Destroy(n);
        Step();
    }
}

TEST_F(Loader, WithoutServerADownloadReadsThePackagedFileWithTheSameChecks) {
    m_packages->Copy(kWall);
    // The false keeps the file off the hash list, while Copy above puts the wall on it. The floor
    // therefore exists and is intact, yet is refused when requested as a download.
    m_packages->Write(kFloor, m_packages->Built(kFloor), false);
    Signal();
    const Answer ok = Load(kWall, true);
    EXPECT_TRUE(ok.obj) << ok.error.value_or("");
    EXPECT_EQ(ab->cached(kWall), ok.ab);

    const Answer missing = Load("ham_bg_texture/none.tga", true);
    // A missing packaged file gives the same text as a server's 404, so callers need not tell the
    // two sources apart.
    EXPECT_EQ(missing.error, std::optional<std::string>("HTTP/1.1 404 Not Found"));
    EXPECT_EQ(ab->cached("ham_bg_texture/none.tga"), nullptr);

    const Answer unlisted = Load(kFloor, true);
    ASSERT_TRUE(unlisted.error);
    EXPECT_NE(unlisted.error->find("Refused package " + std::string(kFloor)), std::string::npos) << *unlisted.error;
}

TEST_F(Loader, ClearingTheCacheUnloadsAHundredPackagesPerFrameAndCallsBackOnce) {
    const std::vector<unsigned char> dish = m_packages->Built(kDish);
    constexpr int kCount = 250;
    // One model under 250 names gives 250 separate cache entries. They can stay off the hash list
    // because local loads do not consult it.
    for (int i = 0; i < kCount; ++i) m_packages->Write("many/p" + std::to_string(i), dish, false);
    Signal();
    // The references follow the nodes without keeping them alive, so after the clearing they show
    // whether the instances went with their packages.
    std::vector<engine::Ref<engine::Node>> made;
    for (int i = 0; i < kCount; ++i) {
        const Answer a = Load("many/p" + std::to_string(i));
        auto tmpl = std::dynamic_pointer_cast<engine::ObjectTemplate>(a.obj);
        ASSERT_TRUE(tmpl) << i;
        made.emplace_back(tmpl->Instantiate());
    }
    ASSERT_EQ(ab->cacheCount(), static_cast<size_t>(kCount));
    auto unloaded = [&] {
        int n = 0;
        // Dereferences the cached entry, so it may be called only while the entries are still in
        // the cache. Unloaded packages stay there until the last batch is done.
        for (int i = 0; i < kCount; ++i) n += ab->cached("many/p" + std::to_string(i))->unloaded() ? 1 : 0;
        return n;
    };
    int calls = 0;
    ab->ClearAbCache([&] { ++calls; });
    // The first hundred go within the call itself, the second in the next frame. The frame after
    // that takes the remaining 50, empties the cache and calls back.
    EXPECT_EQ(unloaded(), 100);
    Step();
    EXPECT_EQ(unloaded(), 200);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ab->cacheCount(), 0u);
    // Further frames would reveal a callback that is repeated once the cache is empty.
    Step(3);
    EXPECT_EQ(calls, 1);
    for (const auto& node : made) EXPECT_FALSE(node);
}
