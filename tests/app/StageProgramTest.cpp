// The stage seen from outside: a prepared save run to home, where the cage, its furniture and
// the hamster show their colours where their bounds project through the main camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/CageID.h"
#include "data/HAMSTERTYPE.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"

namespace {

// A piece as the run reports it: its screen rectangle (pixels from the bottom left) and the
// lowest point of its world box.
struct Projected {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float worldBottom = 0.0f;
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

std::map<std::string, Projected> ParseBounds(const std::string& output) {
    std::map<std::string, Projected> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string verb, name;
        Projected p;
        float wx0 = 0.0f, wz0 = 0.0f;
        if (in >> verb >> name >> p.x0 >> p.y0 >> p.x1 >> p.y1 >> wx0 >> p.worldBottom >> wz0 && verb == "bounds")
            out[name] = p;
    }
    return out;
}

// The pixels covered by UI that shows: every node active in its hierarchy with an image that is
// not fully clear or a text that is not empty, as the dump lists them (children indented).
std::vector<bool> UiCover(const std::string& dump, int width, int height) {
    std::vector<bool> cover(static_cast<size_t>(width) * static_cast<size_t>(height), false);
    std::vector<std::pair<size_t, bool>> hidden;  // indentation, hidden there
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        while (!hidden.empty() && hidden.back().first >= indent) hidden.pop_back();
        const bool off = line.find("(inactive)") != std::string::npos || (!hidden.empty() && hidden.back().second);
        hidden.emplace_back(indent, off);
        const size_t at = line.find("screen=(");
        int x = 0, y = 0, w = 0, h = 0;
        if (off || at == std::string::npos || std::sscanf(line.c_str() + at, "screen=(%d, %d, %dx%d)", &x, &y, &w, &h) != 4)
            continue;
        // "[Image ... color=#RRGGBBAA]" with AA not 00, or "[Text "..."]" with a text.
        const size_t image = line.find("[Image");
        const size_t colour = image == std::string::npos ? std::string::npos : line.find("color=#", image);
        const bool opaque = colour != std::string::npos && line.compare(colour + 13, 2, "00") != 0;
        const size_t text = line.find("[Text \"");
        const bool written = text != std::string::npos && line.compare(text + 7, 1, "\"") != 0;
        if (!opaque && !written) continue;
        for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx)
                cover[static_cast<size_t>(yy) * static_cast<size_t>(width) + static_cast<size_t>(xx)] = true;
    }
    return cover;
}

// Lit by a white light a surface keeps its hue: a pixel shows a material's colour when their
// shares of red, green and blue agree within the tolerance (and it is not near black).
bool ShowsColour(engine::Color32 p, engine::Color32 ref, float tolerance) {
    const float s = static_cast<float>(p.r + p.g + p.b), t = static_cast<float>(ref.r + ref.g + ref.b);
    if (s < 60.0f) return false;
    const float d = std::max({std::fabs(p.r / s - ref.r / t), std::fabs(p.g / s - ref.g / t), std::fabs(p.b / s - ref.b / t)});
    return d < tolerance;
}

// Pixels of a colour inside a piece's rectangle and elsewhere, counting only pixels no UI covers.
struct Coverage {
    int inside = 0, insideTotal = 0, outside = 0, outsideTotal = 0;
    double InsideShare() const { return insideTotal ? static_cast<double>(inside) / insideTotal : 0.0; }
    double OutsideShare() const { return outsideTotal ? static_cast<double>(outside) / outsideTotal : 0.0; }
};

Coverage Measure(const engine::Texture& png, const std::vector<bool>& cover, const Projected& box, engine::Color32 colour,
                 float tolerance) {
    Coverage c;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            if (cover[static_cast<size_t>(y) * static_cast<size_t>(png.width()) + static_cast<size_t>(x)]) continue;
            const bool shows = ShowsColour(png.GetPixel32(x, y), colour, tolerance);
            if (box.Holds(x, y)) {
                ++c.insideTotal;
                c.inside += shows;
            } else {
                ++c.outsideTotal;
                c.outside += shows;
            }
        }
    return c;
}

// A piece of the stand-in content and the colour its material is made with.
struct Piece {
    const char* node;
    engine::Color32 colour;
};

class StageProgram : public ProgramWorld {
protected:
    ProgramResult Run(const std::string& script, const std::string& extra = "") {
        return RunScript(script, extra);
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs to home, takes the picture named `shot` under the build's pictures and checks that
    // each piece's colour lies where its bounds project: in its rectangle, far more often than
    // anywhere else on the uncovered screen.
    void ExpectPiecesWhereTheyProject(const std::string& shot, const std::vector<Piece>& pieces, float tolerance,
                                      const std::string& hamster, const std::string& view = "") {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/stage";
        std::filesystem::create_directories(dir);
        const std::string picture = dir + "/" + shot, dump = TempDir("dump") + "/ui.txt";
        std::filesystem::remove(picture);
        std::string script = "waitfor Image_HomeTop 600\nwait 150\n" + view + "screenshot " + picture + "\ndump " + dump + "\n";
        for (const Piece& p : pieces) script += std::string("bounds ") + p.node + "\n";
        // A fixed seed keeps the hamster's walk, and so its place in the picture, the same.
        const ProgramResult r = Run(Script(script + "bounds " + hamster + "\nquit\n"), "--seed 7");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto png = Load(picture);
        ASSERT_TRUE(png) << r.output;
        const std::vector<bool> cover = UiCover(Read(dump), png->width(), png->height());
        const std::map<std::string, Projected> bounds = ParseBounds(r.output);
        for (const Piece& p : pieces) {
            ASSERT_EQ(bounds.count(p.node), 1u) << p.node << "\n" << r.output;
            const Coverage c = Measure(*png, cover, bounds.at(p.node), p.colour, tolerance);
            EXPECT_GT(c.inside, 1000) << p.node;
            EXPECT_GT(c.InsideShare(), 5.0 * c.OutsideShare()) << p.node << ": " << c.inside << " of " << c.insideTotal
                                                               << " inside, " << c.outside << " of " << c.outsideTotal
                                                               << " outside";
        }
        // The hamster stands on the floor, whose top is at height 1.
        ASSERT_EQ(bounds.count(hamster), 1u) << r.output;
        EXPECT_NEAR(bounds.at(hamster).worldBottom, 1.0f, 0.05f);
    }
};

// The stand-in content's colours: the wooden floor, the cream wallpaper, the plastic of the
// wheel, the golden coat. The house stands in the right back corner, out of the play view (the
// nest view below looks at it). The water bottle hangs on the left wall mostly out of view, in
// the walls' blue, so it is left out; the sand pit sits at the lower right edge of the play
// view, mostly outside the picture, in the wheel's plastic, so its share cannot stand out from
// the wheel's and it is left out too.
TEST_F(StageProgram, HomeShowsTheCageAndTheHamsterWhereTheirBoundsProject) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const engine::Color32 plastic{120, 190, 230, 255};
    ExpectPiecesWhereTheyProject("cage.png",
                                 {{"bg_a_floor", {214, 170, 112, 255}},
                                  {"bg_a_wall", {246, 240, 220, 255}},
                                  {"obj_wheel", plastic},
                                  {"ham_gold_a", {232, 150, 62, 255}}},
                                 0.03f, "ham_gold_a");
}

// The view button's first press turns to the nest view, which takes the roof away and looks
// down into the house: its walls' light wood lies where the house projects. The wallpaper is
// near that colour, so the tolerance is tighter.
TEST_F(StageProgram, TheNestViewLooksIntoTheHouse) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    ExpectPiecesWhereTheyProject("nest.png", {{"obj_house", {236, 214, 170, 255}}}, 0.02f, "ham_gold_a",
                                 "tap Button_Focus\nwait 60\n");
}

// A djungarian lives in cage c with its own house, which the nest view shows from above: the
// dome's top in the pink the view's light gives it. The floor of that cage is a near pink, so
// the tolerance is tight.
TEST_F(StageProgram, ADjungarianInCageCShowsItsHouseColour) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    G::pp()->set_animal_type(AnimalType::JUNGARIAN);
    G::pp()->set_ham_type(HAMSTERTYPE::DJAN_NORMAL);
    G::set_cage_id(CageID::c);
    PlayerPrefsUtil::Save();
    ExpectPiecesWhereTheyProject("cage_c.png", {{"obj_house", {228, 167, 191, 255}}}, 0.01f, "ham_jungarian",
                                 "tap Button_Focus\nwait 60\n");
}

// The everyday motion script walks the hamster about: of home pictures taken 150 frames apart,
// consecutive ones differ on the cage floor (left of the screen buttons, between the header and
// the message line). The script also idles for seconds at a time, so three pairs are taken and
// the liveliest must show the walk.
TEST_F(StageProgram, TheEverydayScriptMovesTheHamsterAcrossTheFloor) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/stage";
    std::filesystem::create_directories(dir);
    std::string script = "waitfor Image_HomeTop 600\nwait 300\n";
    std::vector<std::string> shots;
    for (int i = 0; i < 4; ++i) {
        shots.push_back(dir + "/walk_" + std::to_string(i) + ".png");
        script += (i ? "wait 150\n" : "") + std::string("screenshot ") + shots.back() + "\n";
    }
    const ProgramResult r = Run(Script(script + "quit\n"), "--seed 7");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int liveliest = 0;
    for (size_t i = 1; i < shots.size(); ++i) {
        const auto a = Load(shots[i - 1]), b = Load(shots[i]);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->width(), b->width());
        int differing = 0;
        for (int y = 440; y < 850; ++y)  // rows from the bottom
            for (int x = 0; x < 600; ++x) {
                const engine::Color32 p = a->GetPixel32(x, y), q = b->GetPixel32(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++differing;
            }
        liveliest = std::max(liveliest, differing);
    }
    EXPECT_GT(liveliest, 500);
}

}  // namespace
