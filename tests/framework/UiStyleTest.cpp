// The UI style's palette (resources/UI/Style/palette.json, documented in docs/ui-style.md):
// every text colour is readable on the background it is used on (a contrast of at least
// 4.5 : 1), and the window templates write their texts only in the palette's text colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Channels scaled to 0..1, still gamma-encoded; Luminance makes them linear.
struct Rgb {
    double r, g, b;
};

// "#RRGGBB" or "#RRGGBBAA" (the alpha is not part of the contrast).
Rgb ParseHex(const std::string& hex) {
    // A wrong length is reported but does not stop the parsing, so a text that is too short still
    // throws in substr or stoi.
    EXPECT_TRUE(hex.size() == 7 || hex.size() == 9) << hex;
    // Reads two hex digits from the given position; 0 is the '#', so the channels start at 1, 3
    // and 5. "#777777" gives 119 / 255 = 0.467 for each.
    auto channel = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
    return Rgb{channel(1), channel(3), channel(5)};
}

// Relative luminance of an sRGB colour.
double Luminance(const Rgb& c) {
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so a grey has the luminance of its single linear channel: 0.467
    // becomes about 0.184.
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The order of the arguments does not matter, as the lighter colour is always divided by the
// darker. The added 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A missing or malformed file makes parse throw, which fails the calling test.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return nlohmann::json::parse(in);
}

nlohmann::json Palette() { return ReadJson(fs::path(HAMSTER_RESOURCES_DIR) / "UI/Style/palette.json"); }

std::string Upper(std::string s) {
    // Taken as unsigned char because toupper is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Walks the node tree depth first and notes each text's colour under "file: node", so that a
// failure can name the place. Nodes without components or children are fine, and a Text without a
// colour is passed over.
void CollectTextColours(const nlohmann::json& node, const std::string& file, std::map<std::string, std::string>& out) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Text" && c.contains("color"))
            out[file + ": " + node.value("name", "?")] = Upper(c["color"].get<std::string>().substr(0, 7));
    for (const auto& child : node.value("children", nlohmann::json::array())) CollectTextColours(child, file, out);
}

} // namespace

TEST(UiStyleContrast, TheFormulaGivesTheKnownRatios) {
    struct Case {
        const char* a;
        const char* b;
        double want;
    };
    // Grey on white is 1.05 / 0.234 = 4.48, just under the 4.5 the palette must reach.
    for (const Case& c : {Case{"#000000", "#FFFFFF", 21.0}, Case{"#777777", "#777777", 1.0}, Case{"#FFFFFF", "#777777", 4.48}})
        EXPECT_NEAR(Contrast(ParseHex(c.a), ParseHex(c.b)), c.want, 0.01) << c.a << " on " << c.b;
}

TEST(UiStyleContrast, EveryTextColourIsReadableOnItsBackground) {
    const nlohmann::json palette = Palette();
    const auto& colours = palette.at("colors");
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(palette.at("text").empty());
    for (const auto& pair : palette.at("text")) {
        const std::string text = pair.at("text"), on = pair.at("on");
        // Both names must exist before the lookups below: operator[] on a const json requires the
        // key to be there.
        ASSERT_TRUE(colours.contains(text)) << text;
        ASSERT_TRUE(colours.contains(on)) << on;
        EXPECT_GE(Contrast(ParseHex(colours[text]), ParseHex(colours[on])), 4.5)
            << text << " on " << on << " (" << pair.value("use", "") << ")";
    }
}

TEST(UiStyleContrast, WindowTemplatesWriteOnlyInThePalettesTextColours) {
    const nlohmann::json palette = Palette();
    std::set<std::string> textColours;
    for (const auto& pair : palette.at("text")) textColours.insert(Upper(palette["colors"][pair.at("text").get<std::string>()]));
    std::map<std::string, std::string> used;
    // The iterator does not enter subfolders, so Style/palette.json is not read as a template.
    for (const auto& e : fs::directory_iterator(fs::path(HAMSTER_RESOURCES_DIR) / "UI")) {
        const std::string file = e.path().filename().string();
        if (e.path().extension() != ".json" || file.rfind("Test_", 0) == 0) continue;
        CollectTextColours(ReadJson(e.path()), file, used);
    }
    ASSERT_FALSE(used.empty());
    for (const auto& [where, colour] : used) EXPECT_TRUE(textColours.count(colour)) << where << " writes in " << colour;
}
