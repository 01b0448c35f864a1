/*
 * Covers walks and searches over node trees: by name, fragment, wildcard path, distance and
 * component, then upward walks, helper nodes, a walk spread over frames and the wildcard matcher.
 * Several trees hold equal names at different depths, so the expected node also pins down the
 * visiting order. The tests of the walk over frames have their own fixture, which first steps the
 * world once so that G::mono is set. They count Step calls to fix the frame in which the
 * completion callback runs.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "model/G.h"
#include "tests/support/TestWorld.h"
#include "util/GameObjectUtil.h"
#include "util/HierarchyUtility.h"
#include "util/StaticObj.h"
#include "util/StringUtil.h"
#include "tests/support/Numbered.h"

using engine::Node;
using Hierarchy = TestWorld;

namespace {
// panel ─┬─ a ── Text (1)
//        ├─ Text (2)
//        └─ b ── c
Node* MakePanel(Node*& first, Node*& second) {
    Node* panel = Node::Create("Panel");
    Node* a = Node::Create("a", panel);
    first = Node::Create("Text", a);
    second = Node::Create("Text", panel);
    Node* b = Node::Create("b", panel);
    Node::Create("c", b);
    return panel;
}
} // namespace

TEST_F(Hierarchy, FindGameObjectIsPreOrderAndCaseSensitive) {
    Node *first, *second;
    Node* panel = MakePanel(first, second);
    // The match under a comes before the panel's direct child, since a's subtree is finished
    // before its siblings are looked at. A level-by-level search would return second.
    EXPECT_EQ(HierarchyUtility::FindGameObject(panel, "Text"), first);
    EXPECT_EQ(HierarchyUtility::FindGameObject(panel, "text"), nullptr);
    EXPECT_EQ(HierarchyUtility::FindGameObject(panel, "text", true), first);
    EXPECT_EQ(HierarchyUtility::FindGameObject(panel, "Panel"), panel);
    // With a null root the search covers the scene, so c is found without a start node.
    EXPECT_EQ(HierarchyUtility::FindGameObject(nullptr, "c")->name(), "c");
    EXPECT_EQ(HierarchyUtility::FindGameObject(panel, "zzz"), nullptr);
}

TEST_F(Hierarchy, ContainsSearchesAndRenames) {
    Node *first, *second;
    Node* panel = MakePanel(first, second);
    EXPECT_EQ(HierarchyUtility::FindGameObjectContains(panel, "ex"), first);
    EXPECT_EQ(HierarchyUtility::CollectGameObjectContains(panel, "Text"), (std::vector<Node*>{first, second}));
    EXPECT_EQ(HierarchyUtility::FindGameObjectParentRecursiveContains(first, "Pan"), panel);
    // first is itself named "Text", so null shows that the climb begins at the parent.
    EXPECT_EQ(HierarchyUtility::FindGameObjectParentRecursiveContains(first, "Text"), nullptr);
    EXPECT_EQ(HierarchyUtility::RenameAll(panel, "Text", "Label"), 2);
    EXPECT_EQ(HierarchyUtility::RenameAll(panel, "Text", "Label"), 0);
    EXPECT_EQ(first->name(), "Label");
}

TEST_F(Hierarchy, NearestSearchKeepsTheEarlierNodeOnATie) {
    Node *first, *second;
    Node* panel = MakePanel(first, second);
    first->SetPosition({1, 0, 0});
    second->SetPosition({-1, 0, 0});
    // Both lie 1 away from the origin, so the earlier one in the walk wins. From x = -0.5 the
    // distances are 1.5 and 0.5, and second wins.
    EXPECT_EQ(HierarchyUtility::FindNearestGameObjectContains(panel, {0, 0, 0}, "Text"), first);
    EXPECT_EQ(HierarchyUtility::FindNearestGameObjectContains(panel, {-0.5f, 0, 0}, "Text"), second);
}

TEST_F(Hierarchy, PathSearchComparesUpwardFromEachNode) {
    Node* social = Node::Create("Image_SocialCapBg");
    Node* bottom = Node::Create("Image_SocialCapBottom", social);
    Node* anchor = Node::Create("Text_ImageAnchor", bottom);
    Node* stray = Node::Create("Text_ImageAnchor", social);
    const std::string path = "Image_SocialCapBg/Image_SocialCapBottom/Text_ImageAnchor";
    // Both Text_ImageAnchor nodes fit the last part of the path. stray drops out one step up,
    // because its parent is Image_SocialCapBg where the path wants Image_SocialCapBottom.
    EXPECT_EQ(HierarchyUtility::FindGameObjectByUncPath(social, path), anchor);
    EXPECT_NE(HierarchyUtility::FindGameObjectByUncPath(social, path), stray);

    Node* canvas = Node::Create("Canvas");
    Node* panel = Node::Create("Panel", canvas);
    EXPECT_EQ(HierarchyUtility::FindGameObjectByUncPath(canvas, "Canvas/Panel"), panel);
    EXPECT_EQ(HierarchyUtility::FindGameObjectByUncPath(canvas, "Can*/Pa?el"), panel);
    // A leading "/" asks for an ancestor with an empty name.
    EXPECT_EQ(HierarchyUtility::FindGameObjectByUncPath(canvas, "/Panel"), nullptr);
    // Panel fits the last part, so the comparison moves up to a part with two '*', which the
    // matcher refuses.
    EXPECT_THROW(HierarchyUtility::FindGameObjectByUncPath(canvas, "C*a*s/Panel"), std::runtime_error);
}

TEST_F(Hierarchy, ComponentSearchesLookAtDirectChildrenOrAncestors) {
    struct Marker : engine::Component {};
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node* deep = Node::Create("deep", a);
    deep->AddComponent<Marker>();
    // The Marker on deep is two levels below root and is not found: the search goes one level
    // down.
    EXPECT_EQ(HierarchyUtility::FindComponentInChildren<Marker>(root), nullptr);
    Node* b = Node::Create("b", root);
    auto* mb = b->AddComponent<Marker>();
    EXPECT_EQ(HierarchyUtility::FindComponentInChildren<Marker>(root), mb);
    auto* mr = root->AddComponent<Marker>();
    EXPECT_EQ(HierarchyUtility::FindInParents<Marker>(a), mr);
    // deep finds its own Marker, so this climb starts at the node itself, unlike the upward search
    // by name.
    EXPECT_EQ(HierarchyUtility::FindInParents<Marker>(deep), deep->GetComponent<Marker>());
}

TEST_F(Hierarchy, AbsolutePathKeepsTheLowest200NamesAndDepthCountsToTheTop) {
    Node* top = Node::Create("Canvas");
    EXPECT_EQ(HierarchyUtility::GetAbsoluteNodePath(top), "/Canvas");
    EXPECT_EQ(HierarchyUtility::CountDepth(top), 1);
    EXPECT_EQ(HierarchyUtility::CountDepth(nullptr), 0);
    Node* n = top;
    // The finished chain holds 250 names, Canvas and n1 to n249. Keeping the lowest 200 drops the
    // top 50, Canvas to n49, so the path starts at n50.
    for (int i = 1; i < 250; ++i) n = Node::Create(Numbered("n", i), n);
    EXPECT_EQ(HierarchyUtility::CountDepth(n), 250);
    const std::string path = HierarchyUtility::GetAbsoluteNodePath(n);
    EXPECT_EQ(path.rfind("/n50/n51/", 0), 0u) << path.substr(0, 40);
    EXPECT_TRUE(path.ends_with("/n249"));
    EXPECT_EQ(std::count(path.begin(), path.end(), '/'), 200);
}

TEST_F(Hierarchy, TraverseParentStopsAtTheTopAndFailsAtTenThousandSteps) {
    Node* n = Node::Create("n0");
    // n0 to n9999 make a chain of 10,000 nodes. The walk calls back for each of them and then
    // throws, so a caller has already acted on the nodes when the failure comes. Starting one node
    // higher leaves 9,999, which gets through.
    for (int i = 1; i < 10000; ++i) n = Node::Create(Numbered("n", i), n);
    int seen = 0;
    try {
        HierarchyUtility::TraverseParent(n, [&](Node*) { ++seen; });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "{E5D6003F-6F13-442C-89F1-2044761F08A6}");
    }
    EXPECT_EQ(seen, 10000);
    seen = 0;
    HierarchyUtility::TraverseParent(n->parent(), [&](Node*) { ++seen; });
    EXPECT_EQ(seen, 9999);
}

TEST_F(Hierarchy, WalkReadsTheChildCountBeforeEachChild) {
    Node* root = Node::Create("root");
    Node::Create("a", root);
    std::vector<std::string> order;
    HierarchyUtility::TraverseGameObject(root, [&](Node* n) {
        order.push_back(n->name());
        // The child is added inside root's own callback, before the walk goes down, and is still
        // visited. A child count taken before the callback would miss "added".
        if (n->name() == "root") Node::Create("added", root);
    });
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "added"}));
}

TEST_F(Hierarchy, AuxiliaryNodes) {
    Node* n = Node::Create("model");
    n->SetPosition({1, 2, 3});
    Node* p = GameObjectUtil::CreateParent(n, "holder");
    EXPECT_EQ(n->parent(), p);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(n->position(), engine::Vec3(1, 2, 3));
    Node* c = GameObjectUtil::CreateChild(p, "child");
    EXPECT_EQ(c->localPosition(), engine::Vec3(0));
    EXPECT_EQ(GameObjectUtil::GetInfo(n), "ap:(1.00, 2.00, 3.00),lr:(0.00, 0.00, 0.00, 1.00),ls:(1.00, 1.00, 1.00),L:0,/holder/model");
    GameObjectUtil::DeleteAllChirdren(p);
    EXPECT_EQ(p->childCount(), 0);
}

class AsyncWalk : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Node* holder = Node::Create("Static");
        holder->AddComponent<StaticObj>();
        Step();  // StaticObj starts: G::mono is set
        // A fatal failure here keeps the test body from running, so no walk is started without
        // G::mono.
        ASSERT_TRUE(G::mono);
    }
};

TEST_F(AsyncWalk, OneNodePerFrameCompletesInTheNthFrame) {
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node::Create("a1", a);
    Node::Create("b", root);
    struct Order : HierarchyUtility::TraverseGameObjectAsync {
        std::vector<std::string>* log;
        engine::Routine Work(Node* n) override {
            log->push_back(n->name());
            // The wait ends the frame's work after one node. With the four nodes root, a, a1 and
            // b, the walk takes four frames.
            co_await engine::NextFrame{};
        }
    };
    std::vector<std::string> worked;
    auto walk = std::make_shared<Order>();
    walk->log = &worked;
    bool done = false;
    struct Host : engine::Component {};
    Host* host = Node::Create("host")->AddComponent<Host>();
    walk->Run(root, host, [&] { done = true; });
    walk.reset();  // the running walk keeps itself alive
    int frames = 0;
    // The cap turns a walk that does not complete into a failed check instead of an endless loop.
    while (!done && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(worked, (std::vector<std::string>{"root", "a", "a1", "b"}));
}

TEST_F(AsyncWalk, SingleNodeCompletesInTheFrameAfterRunAndNeverWhenTheHostDies) {
    struct Host : engine::Component {};
    Host* host = Node::Create("host")->AddComponent<Host>();
    bool done = false;
    auto walk = std::make_shared<HierarchyUtility::TraverseGameObjectAsync>();
    walk->Run(Node::Create("leaf"), host, [&] { done = true; });
    // Even for one node the callback waits for the next frame, so the caller gets control back
    // from Run before it fires.
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);

    Host* doomed = Node::Create("doomed")->AddComponent<Host>();
    bool done2 = false;
    auto walk2 = std::make_shared<HierarchyUtility::TraverseGameObjectAsync>();
    Node* tree = Node::Create("tree");
    Node::Create("x", tree);
    walk2->Run(tree, doomed, [&] { done2 = true; });
    // The host carries the walk: once it is gone, ten more steps do not finish a tree of two
    // nodes, and the callback stays uncalled.
    Node::DestroyImmediate(doomed->node());
    Step(10);
    EXPECT_FALSE(done2);
}

TEST(Wildcard, MatchesTable) {
    struct Case { const char* text; const char* pattern; bool ignoreCase; bool match; };
    // Blanks around the text are ignored. A '*' splits the pattern into a start and an end that
    // may overlap: "aba" fits "ab*ba" with one b serving both. In "*a*" the second '*' is an
    // ordinary character, so the text has to end in "a*": "ba*" fits and "ba" does not.
    const Case cases[] = {
        {"Canvas", "Can*", false, true},   {"Canvas", "*vas", false, true},   {"Canvas", "Ca?vas", false, true},
        {"Canvas", "canvas", false, false}, {"Canvas", "canvas", true, true}, {" Canvas ", "Canvas", false, true},
        {"aba", "ab*ba", false, true},     {"abba", "ab*ba", false, true},    {"abxba", "ab*bx", false, false},
        {"x", "*", false, true},           {"", "*", false, true},            {"ba*", "*a*", false, true},
        {"ba", "*a*", false, false},       {"Can", "Canvas*", false, false},  {"Ca", "C?", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::CheckWildcard(c.text, c.pattern, c.ignoreCase), c.match) << c.text << " ~ " << c.pattern;
    try {
        // Unlike in "*a*" above, a second '*' after a start part is refused with an exception.
        StringUtil::CheckWildcard("abc", "a*b*c", false);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Use A '*' in the string.");
    }
}
