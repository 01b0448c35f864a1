// Every sprite that the game asks for by name has a picture in the UI atlas: the names in the
// packaged templates and in the error dialog built in code, the names the screens compose from
// fixed prefixes, and the icons of the item tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/GAD.h"
#include "data/GADItems.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/JsonFile.h"
#include "engine/ui/Sprite.h"
#include "framework/ErrorDlg.h"
#include "framework/UINumber.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"

namespace {

namespace fs = std::filesystem;

void CollectSprites(const nlohmann::json& node, std::set<std::string>& out) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.contains("sprite") && c["sprite"].is_string() && !c["sprite"].get<std::string>().empty())
            out.insert(c["sprite"].get<std::string>());
    for (const auto& child : node.value("children", nlohmann::json::array())) CollectSprites(child, out);
}

// The sprites of the packaged screen templates (the test fixtures among them left out).
std::set<std::string> TemplateSprites() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(HAMSTER_RESOURCES_DIR) / "UI")) {
        const std::string file = e.path().filename().string();
        if (e.path().extension() != ".json" || file.rfind("Test_", 0) == 0) continue;
        CollectSprites(engine::LoadJsonResource("UI/" + e.path().stem().string()), out);
    }
    return out;
}

void CollectImages(engine::Node* n, std::set<std::string>& out) {
    if (auto* img = n->GetComponent<engine::Image>(); img && img->sprite) out.insert(img->spriteName());
    for (int i = 0; i < n->childCount(); ++i) CollectImages(n->GetChild(i), out);
}

// The names the screens build from a prefix and the name of a value.
std::set<std::string> ComposedSprites() {
    std::set<std::string> out{"homeshop_btn_use", "homeshop_btn_buy", "item_takumi_bg", "item_kiwami_bg", "uketori", "Mi_uketori",
                              "icon_complete", "icon_food", "icon_oyatsu", "icon_water", "icon_sinmitsu", "icon_heart",
                              "icon_fureai", "icon_ss", "icon_medicine", "icon_cage", "btn_yes", "btn_no",
                              "subcage_bg", "subcage_djan_bg"};
    for (GAD::PGroup g : {GAD::PGroup::free, GAD::PGroup::coin, GAD::PGroup::ticket})
        out.insert("foodshop_pricebar_" + EnumUtil::ToString(g));
    for (GAD::HIcon i : {GAD::HIcon::sick, GAD::HIcon::bad, GAD::HIcon::good}) {
        out.insert("home_healthicon_" + EnumUtil::ToString(i));
        out.insert("home_healthicon_djan_" + EnumUtil::ToString(i));
    }
    for (int d = 0; d <= 9; ++d) out.insert(std::string(UINumber::NAME_DAY) + "0" + std::to_string(d));
    for (const std::string& g : EnumUtil::GetNames<GAD::RGroup>())
        if (g != "none") out.insert("home_heart_" + g);
    return out;
}

// A shop shows an item by its id, and a list by the id without "_coin".
std::string WithoutCoin(std::string id) {
    if (const size_t at = id.find("_coin"); at != std::string::npos) id.erase(at, 5);
    return id;
}

template <size_t N>
void AddItems(const std::array<GAD::item_data, N>& table, std::set<std::string>& out) {
    for (const GAD::item_data& row : table) {
        const std::string id = EnumUtil::ToString(row.item_name_01);
        out.insert(id);
        out.insert(WithoutCoin(id));
    }
}

std::set<std::string> ItemSprites() {
    std::set<std::string> out;
    AddItems(GAD::m_dining, out);
    AddItems(GAD::m_water, out);
    AddItems(GAD::m_snack, out);
    AddItems(GAD::m_medichine, out);
    AddItems(GAD::m_cage, out);
    AddItems(GAD::m_ticketgoods, out);
    return out;
}

class SpriteSet : public TestWorld {
protected:
    // The names without a picture in the atlas.
    static std::vector<std::string> Missing(const std::set<std::string>& names) {
        std::vector<std::string> out;
        for (const std::string& n : names) {
            const engine::SpriteRef s = engine::SpriteRegistry::Get().Find(n);
            if (!s || s->texturePath.empty() || s->rect.width <= 0.0f || s->rect.height <= 0.0f) out.push_back(n);
        }
        return out;
    }
};

} // namespace

TEST_F(SpriteSet, EveryNameTheGameAsksForHasAPicture) {
    struct Source {
        const char* what;
        std::function<std::set<std::string>()> names;
    };
    const std::vector<Source> sources = {
        {"the screen templates", TemplateSprites},
        {"the error dialog",
         [] {
             std::set<std::string> out;
             engine::Node* root = engine::Node::Create("Static");
             CollectImages(ErrorDlg::CreateWithSceneData(root)->node(), out);
             return out;
         }},
        {"names composed from prefixes", ComposedSprites},
        {"the item tables", ItemSprites},
    };
    for (const Source& s : sources) {
        const std::set<std::string> names = s.names();
        EXPECT_FALSE(names.empty()) << s.what;
        EXPECT_EQ(Missing(names), std::vector<std::string>{}) << s.what;
    }
}

TEST_F(SpriteSet, AMissingNameIsReported) {
    // The check itself: a name nobody drew is caught, a drawn one is not.
    EXPECT_EQ(Missing({"window_frame", "no_such_sprite_anywhere"}), std::vector<std::string>{"no_such_sprite_anywhere"});
}

TEST_F(SpriteSet, NineSlicedSpritesKeepTheirBordersInside) {
    const engine::SpriteRegistry& r = engine::SpriteRegistry::Get();
    int sliced = 0;
    for (const std::string& n : r.names()) {
        const engine::SpriteRef s = r.Find(n);
        if (s->texturePath.empty() || s->border == engine::Vec4(0.0f)) continue;
        ++sliced;
        EXPECT_LT(s->border.x + s->border.z, s->rect.width) << n;
        EXPECT_LT(s->border.y + s->border.w, s->rect.height) << n;
    }
    EXPECT_GT(sliced, 0);
}
