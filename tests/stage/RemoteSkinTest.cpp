/*
 * Checks how skins are chosen from a list of paths and how a coat is put on a node. The first
 * group mostly sets RemoteSkin::m_lines to a small list and asks for the set of a pair of parents,
 * a random line or a path by name; resetting m_lines brings the packaged list back. The second
 * group puts a texture on one node and checks that neither the shared material nor a child's
 * renderer changes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "model/JungSkinTable.h"
#include "stage/RemoteSkin.h"
#include "tests/support/TestWorld.h"

namespace {

using H = HAMSTERTYPE;

// m_lines is static, so the teardown resets it to keep one test's list from reaching the next.
class CoatSets : public TestWorld {
protected:
    void TearDown() override {
        RemoteSkin::m_lines.reset();
        TestWorld::TearDown();
    }
    // Keeps the order of the set, so the comparisons below check order as well as content.
    static std::vector<std::string> Names(const RemoteSkin::FileAndPathSet& set) {
        std::vector<std::string> out;
        for (const auto& [name, line] : set) out.push_back(name);
        return out;
    }
};

}  // namespace

TEST_F(CoatSets, TheSetsFollowThePackagedListByTheParentsInitials) {
    struct Case {
        H father, mother;
        std::vector<std::string> names;
    };
    // The father's letter comes first: ALBINO with GOLDEN takes ag_ names, while the reverse looks
    // for ga_ and finds none. Two parents of one breed also take special sp_ names.
    const std::vector<Case> cases = {
        {H::ALBINO, H::GOLDEN, {"ag_calico"}},  {H::GOLDEN, H::ALBINO, {}},
        {H::GOLDEN, H::TRICOLOR, {"gt_t0008"}}, {H::BANDED, H::KINKUMA, {"bk_mask"}},
        {H::GOLDEN, H::GOLDEN, {"sp_t0001"}},   {H::BANDED, H::BANDED, {"sp_t0008"}},
    };
    for (const Case& c : cases) {
        // Father and mother are shown as one number, so values 1 and 2 read as 12.
        SCOPED_TRACE(static_cast<int>(c.father) * 10 + static_cast<int>(c.mother));
        EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(c.father, c.mother)), c.names);
    }
    const auto set = RemoteSkin::GetFileAndPathSet(H::ALBINO, H::GOLDEN);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].second, "skin/golden/ag_calico.png");
}

TEST_F(CoatSets, ANameListedTwiceIsKeptOnce) {
    // The first path wins for a repeated name, so gg_one keeps folder a. The name gp_x belongs to
    // another pair and is left out.
    RemoteSkin::m_lines = std::vector<std::string>{"a/gg_one.png", "", "b/gg_one.png", "c/gg_two.png", "gp_x.png"};
    EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(H::GOLDEN, H::GOLDEN)),
              (std::vector<std::string>{"gg_one", "gg_two"}));
    EXPECT_EQ(RemoteSkin::GetFileAndPathSet(H::GOLDEN, H::GOLDEN)[0].second, "a/gg_one.png");
}

TEST_F(CoatSets, ARandomLineIsNeverAnEmptyOne) {
    RemoteSkin::m_lines = std::vector<std::string>{"", "x/one.png", "", "y/two.png"};
    std::set<std::string> seen;
    // With two usable lines drawn about evenly, 200 draws practically cannot miss one of them.
    for (int i = 0; i < 200; ++i) {
        const auto line = RemoteSkin::GetSkinPathRandom();
        ASSERT_TRUE(line);
        seen.insert(*line);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"x/one.png", "y/two.png"}));
    // With no usable line the call has to return nullopt instead of drawing on for one.
    RemoteSkin::m_lines = std::vector<std::string>{"", "", ""};
    EXPECT_EQ(RemoteSkin::GetSkinPathRandom(), std::nullopt);
    RemoteSkin::m_lines = std::vector<std::string>{};
    EXPECT_EQ(RemoteSkin::GetSkinPathRandom(), std::nullopt);
}

TEST_F(CoatSets, SameBreedParentsGetTheirOwnSpecialSetAndOthersNone) {
    // The letter for AMBROWS is u, since a belongs to ALBINO, so ug_x is found for it and ag_y is
    // not. sp_t0001b counts with sp_t0001 because the special names match by their beginning.
    RemoteSkin::m_lines = std::vector<std::string>{"s/gg_a.png",    "s/gg_b.png",      "s/sp_t0001.png", "s/sp_t0001b.png",
                                                   "s/sp_t0004.png", "s/kp_one.png",   "s/pk_two.png",   "s/ug_x.png",
                                                   "s/ag_y.png",     "s/sp_t0002.png"};
    EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(H::GOLDEN, H::GOLDEN)),
              (std::vector<std::string>{"gg_a", "gg_b", "sp_t0001", "sp_t0001b"}));
    EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(H::PANDA, H::PANDA)), (std::vector<std::string>{"sp_t0004"}));
    EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(H::KINKUMA, H::PANDA)), (std::vector<std::string>{"kp_one"}));
    EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(H::AMBROWS, H::GOLDEN)), (std::vector<std::string>{"ug_x"}));
}

TEST_F(CoatSets, ANoneParentGivesDifferingSetsOverRepeatedCalls) {
    RemoteSkin::m_lines.reset();
    std::set<std::vector<std::string>> seen;
    // The choice is random, so the loop stops at the second distinct set; a fixed choice would
    // leave just one after 200 calls.
    for (int i = 0; i < 200 && seen.size() < 2; ++i) seen.insert(Names(RemoteSkin::GetFileAndPathSet(H::NONE, H::NONE)));
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(CoatSets, ACrLfListYieldsEverySkinAndLookUpsTakeExactNames) {
    RemoteSkin::m_lines = RemoteSkin::SplitLines("s/sp_t0001.png\r\ns/gg_one.png\r\nhd/hd_ham_gold-a.png\r\n");
    // Each CR and each LF ends a line by itself. Six of them cut the text into 7 pieces: three
    // paths and four empty lines.
    EXPECT_EQ(RemoteSkin::m_lines->size(), 7u);
    for (int i = 0; i < 300; ++i) {
        const auto line = RemoteSkin::GetSkinPathRandom();
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->empty());
    }
    // A look-up takes the whole name without folder and extension; a beginning, a name with its
    // extension or an empty name finds nothing.
    EXPECT_EQ(RemoteSkin::GetSkinPath("gg_one"), std::optional<std::string>("s/gg_one.png"));
    EXPECT_EQ(RemoteSkin::GetSkinPath("sp_t000"), std::nullopt);
    EXPECT_EQ(RemoteSkin::GetSkinPath("gg_one.png"), std::nullopt);
    EXPECT_EQ(RemoteSkin::GetSkinPath(""), std::nullopt);
    EXPECT_TRUE(RemoteSkin::HasFileInSkinList("hd_ham_gold-a"));
    EXPECT_FALSE(RemoteSkin::HasFileInSkinList("hd_ham_gold"));
    // The set follows the order of the list, so the special name comes first here.
    EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(H::GOLDEN, H::GOLDEN)),
              (std::vector<std::string>{"sp_t0001", "gg_one"}));

    // Four line ends make five lines, all of them empty.
    RemoteSkin::m_lines = RemoteSkin::SplitLines("\r\n\n\r");
    EXPECT_EQ(RemoteSkin::GetSkinPathRandom(), std::nullopt);
}

TEST_F(CoatSets, ThePackagedListHasUniqueNamesAndEveryDjungarianCoatOfTheTable) {
    RemoteSkin::m_lines.reset();
    std::set<std::string> names;
    for (const std::string& line : RemoteSkin::lines()) {
        if (line.empty()) continue;
        // The insert reports false for a name already seen, which would make a look-up by name
        // ambiguous.
        EXPECT_TRUE(names.insert(RemoteSkin::NameOf(line)).second) << line;
    }
    for (int row = 0; row < JungSkinTable::kColours; ++row)
        for (int col = 0; col < JungSkinTable::kColours; ++col)
            EXPECT_TRUE(names.count(JungSkinTable::TextureOf(row, col))) << JungSkinTable::TextureOf(row, col);
}

namespace {

class NodeCoat : public TestWorld {};

}  // namespace

TEST_F(NodeCoat, TheCoatGoesOnTheNodesOwnMaterialAndNowhereElse) {
    const auto coat = engine::Texture::Solid(engine::Color32{200, 120, 40, 255});
    const auto old = engine::Texture::Solid(engine::Color32{10, 10, 10, 255});
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    shared->SetMainTexture(old);
    engine::Node* body = engine::Node::Create("ham_gold_body");
    auto* r = body->AddComponent<engine::MeshRenderer>();
    // Body and eye use one material object, so painting it directly would also recolour the eye.
    r->SetSharedMaterials({shared});
    engine::Node* eye = engine::Node::Create("ham_gold_eye_L", body);
    auto* eyeR = eye->AddComponent<engine::MeshRenderer>();
    eyeR->SetSharedMaterials({shared});

    RemoteSkin::SetHamsterTextureThis(body, coat);
    EXPECT_EQ(r->material()->GetTexture(engine::Material::kMainTex), coat);
    EXPECT_EQ(shared->mainTexture(), old) << "the shared material stays as it was";
    EXPECT_EQ(eyeR->material()->mainTexture(), old) << "a child's renderer is not the node's own";

    // A node without a renderer, and no node: nothing happens.
    engine::Node* bare = engine::Node::Create("bare");
    // The child has a renderer and its parent has none, so a search down the tree would be
    // noticed.
    engine::Node::Create("child", bare)->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({shared});
    RemoteSkin::SetHamsterTextureThis(bare, coat);
    EXPECT_EQ(bare->GetChild(0)->GetComponent<engine::MeshRenderer>()->material()->mainTexture(), old);
    RemoteSkin::SetHamsterTextureThis(nullptr, coat);
}
