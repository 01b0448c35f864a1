// The in-game camera seen from outside: a prepared save run to home, where the view button goes
// round the nest, hamster and free views, a drag on the empty stage and a pinch move the free
// camera, and the view last chosen is the one the next start opens in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"

namespace {

class CameraProgram : public ProgramWorld {
protected:
    ProgramResult Run(const std::string& script) {
        return RunScript(script, "--seed 7");
    }
    // Pixels of the stage between the header and the message line that differ clearly.
    static int Differing(const std::string& fa, const std::string& fb) {
        const auto a = Load(fa), b = Load(fb);
        if (!a || !b || a->width() != b->width() || a->height() != b->height()) return -1;
        int n = 0;
        for (int y = 440; y < 1050; y += 2)  // rows from the bottom
            for (int x = 0; x < 620; x += 2) {
                const engine::Color32 p = a->GetPixel32(x, y), q = b->GetPixel32(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40) ++n;
            }
        return n;
    }
    static std::string Dir() {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/camera";
        std::filesystem::create_directories(dir);
        return dir;
    }
};

// A view change redraws most of the stage; the hamster's own walk changes only a little of it.
constexpr int kViewChange = 4000;

TEST_F(CameraProgram, TheViewButtonDragAndPinchChangeThePictureAndTheViewIsKept) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string dir = Dir();
    const char* names[] = {"home", "nest", "hamster", "free", "dragged", "pinched", "nest_again"};
    std::vector<std::string> shots;
    for (const char* n : names) {
        shots.push_back(dir + "/" + n + ".png");
        std::filesystem::remove(shots.back());
    }
    const std::string settle = "wait 20\n";
    const std::string script = "waitfor Image_HomeTop 600\nwait 300\nscreenshot " + shots[0] + "\n" +
                               "tap Button_Focus\n" + settle + "screenshot " + shots[1] + "\n" +
                               "tap Button_Focus\n" + settle + "screenshot " + shots[2] + "\n" +
                               "tap Button_Focus\n" + settle + "screenshot " + shots[3] + "\n" +
                               "drag 120 700 420 760 30\n" + settle + "screenshot " + shots[4] + "\n" +
                               "pinch 300 700 400 120 20\n" + settle + "screenshot " + shots[5] + "\n" +
                               "tap Button_Focus\n" + settle + "screenshot " + shots[6] + "\nquit\n";
    const ProgramResult r = Run(Script(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& s : shots) ASSERT_TRUE(std::filesystem::exists(s)) << s << "\n" << r.output;
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(Differing(shots[i - 1], shots[i]), kViewChange) << names[i - 1] << " -> " << names[i];

    // The next start opens in the nest view it was left in.
    const std::string reopened = dir + "/reopened_nest.png";
    std::filesystem::remove(reopened);
    const ProgramResult again = Run(Script("waitfor Image_HomeTop 600\nwait 300\nscreenshot " + reopened + "\nquit\n"));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // The message line and the caption differ between the runs; the view does not.
    const int fromNest = Differing(shots[6], reopened), fromFree = Differing(shots[0], reopened);
    EXPECT_GT(fromFree, kViewChange);
    EXPECT_LT(fromNest * 3, fromFree) << fromNest << " " << fromFree;
}

}  // namespace
