/*
 * Checks how two asset version lists, one local and one remote, are parsed, fetched and merged
 * into one map keyed by name. Lists reach the manager either directly through addInfos() or
 * through the readVersionInfos() routine, which advances only as the test steps the engine.
 * getVersionInfos() then tells for a name which version won and which side it came from. The web
 * timeouts are static, so the fixture shortens them for its tests and puts longer values back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/Node.h"
#include "stage/ABVersionManager.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"
#include "util/WebRequestUtil.h"

namespace {

using Info = ABVersionManager::ABVersionInfo;
using Type = ABVersionManager::Type;

class VersionLists : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        manager = engine::Node::Create("versions")->AddComponent<ABVersionManager>();
        // Half a second lets a request that gets no answer give up well inside the three seconds
        // the reading test waits.
        WebRequestUtil::m_connectTimeoutSec = 0.5;
        WebRequestUtil::m_timeoutSec = 0.5;
    }
    void TearDown() override {
        WebRequestUtil::m_connectTimeoutSec = 10.0;
        WebRequestUtil::m_timeoutSec = 30.0;
        TestWorld::TearDown();
    }
    static Info List(std::initializer_list<std::pair<const char*, std::uint32_t>> entries) {
        Info info;
        // Size and md5 are constant fillers, since the merge cases differ only in name and
        // version.
        for (const auto& [name, version] : entries) info.elements.push_back({name, 1, "", version});
        return info;
    }
    ABVersionManager* manager = nullptr;
};

}  // namespace

TEST_F(VersionLists, TheHigherVersionWinsAndTheLocalCopyATie) {
    manager->addInfos(List({{"a", 2}, {"b", 2}, {"c", 3}}), Type::REMOTE);
    // Seven entries fall into four names: a goes 2 against 1 to the remote side, c goes 3 against
    // 4 to the local one, d exists only locally, and b ties at 2. The tie is checked with the
    // local list added second.
    manager->addInfos(List({{"a", 1}, {"b", 2}, {"c", 4}, {"d", 1}}), Type::LOCAL);
    const auto merged = manager->getVersionInfos();
    struct Case {
        const char* name;
        std::uint32_t version;
        Type type;
    };
    for (const Case& c : {Case{"a", 2, Type::REMOTE}, Case{"b", 2, Type::LOCAL}, Case{"c", 4, Type::LOCAL},
                          Case{"d", 1, Type::LOCAL}}) {
        SCOPED_TRACE(c.name);
        // An ASSERT, because at() below would throw on a missing name.
        ASSERT_TRUE(merged.count(c.name));
        EXPECT_EQ(merged.at(c.name).element.version, c.version);
        EXPECT_EQ(merged.at(c.name).type, c.type);
    }
    EXPECT_EQ(merged.size(), 4u);
}

TEST_F(VersionLists, TheReaderTakesTheFieldsByNameAndRefusesWrongTypes) {
    const auto info = Info::FromJson(
        R"({"version": 7, "elements": [{"name": "ham_bg_model/cage_a.fbx", "size": 1024, "md5": "abc", "version": 2},
            {"name": "x"}]})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, 7u);
    ASSERT_EQ(info->elements.size(), 2u);
    EXPECT_EQ(info->elements[0].name, "ham_bg_model/cage_a.fbx");
    EXPECT_EQ(info->elements[0].size, 1024u);
    EXPECT_EQ(info->elements[0].md5, "abc");
    // Missing fields are no error: an element with only a name is accepted and gets version 0.
    EXPECT_EQ(info->elements[1].version, 0u);
    // One bad value refuses the whole text. The two numbers lie just outside an unsigned 32-bit
    // range: -1 below it and 4294967296, which is 2^32, above it. The last text lacks its closing
    // brace.
    for (const char* bad : {"", "[]", "{\"version\": -1}", "{\"version\": 4294967296}", "{\"elements\": {}}",
                            "{\"elements\": [{\"name\": 3}]}", "{\"version\": 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Info::FromJson(bad));
    }
    EXPECT_EQ(ABVersionManager::combineUrl("http://h/v", "version_info.json"), "http://h/v/version_info.json");
    EXPECT_EQ(ABVersionManager::combineUrl("http://h/v/", "version_info.json"), "http://h/v/version_info.json");
}

TEST_F(VersionLists, BothListsAreReadAndMergedAndAFailedOneStaysEmpty) {
    const std::string local = TempDir("local");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the routine reads it.
    std::ofstream(local + "/version_info.json") << R"({"version": 1, "elements": [{"name": "p", "version": 3}]})";
    struct Case {
        const char* name;
        std::string response;
        size_t remoteCount;
    };
    // Both cases use the same manager, so the second also shows that a new read replaces the old
    // lists: the remote count falls from 2 to 0 and the local one stays 1.
    for (const Case& c :
         {Case{"answered",
               LoopbackHttpServer::Response(
                   "200 OK", R"({"version": 2, "elements": [{"name": "p", "version": 4}, {"name": "q"}]})"),
               2},
          Case{"missing", LoopbackHttpServer::Response("404 Not Found", ""), 0}}) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(c.response);
        ASSERT_TRUE(server.ok());
        const engine::RoutineHandle h = manager->StartRoutine(manager->readVersionInfos(local, server.url("/v")));
        const auto start = std::chrono::steady_clock::now();
        while (!h.IsDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) Step();
        // Ready means that both reads have ended, not that both succeeded: it holds after the 404
        // as well.
        ASSERT_TRUE(manager->isVersionInfosReady());
        EXPECT_EQ(server.lastPath(), "/v/version_info.json");
        EXPECT_EQ(manager->remoteVersionInfos.elements.size(), c.remoteCount);
        EXPECT_EQ(manager->localVersionInfos.elements.size(), 1u);
        const auto merged = manager->getVersionInfos();
        // The local p has version 3. The answered case brings version 4 and wins; without an
        // answer the local entry is all there is.
        EXPECT_EQ(merged.at("p").type, c.remoteCount ? Type::REMOTE : Type::LOCAL);
        EXPECT_EQ(merged.count("q"), c.remoteCount ? 1u : 0u);
    }
}
