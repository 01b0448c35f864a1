// Pictures of the options screen as the program draws it, opened from the title (the home-only
// rows hidden) and from home, in English and Japanese; kept in the build's "pictures" folder for
// a person to look at. Each checks that the list closes up over the hidden rows and that the
// volume row shows its speaker.
#include <optional>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Fade.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "screens/UIOptionControl.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/ScreenPicture.h"
#include "util/HierarchyUtility.h"

namespace {

const engine::Color32 kInk{90, 58, 34, 255};       // the speaker
const engine::Color32 kCaramel{180, 80, 31, 255};  // its sound waves

class OptionPictures : public BootScreenWorld {
protected:
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    // The screen opened and waiting for a row, its fade-in over.
    UIOptionControl* Show(Lang lang, bool fromTitle) {
        G::set_language(lang);
        G::pp()->set_volume(Volume::v2);
        Fade::ShowImmediate();
        UICmnEventMachine* host = UIUtil::Create("UIOptionControl", nullptr);
        host->Kick();
        auto* opt = static_cast<UIOptionControl*>(host->m_statemachine);
        for (int i = 0; i < 30 && opt->GetStateName() != "S_WAIT_KICK"; ++i) Step();
        opt->m_fromTitleOrHome = fromTitle;
        opt->m_kickcb = [](const std::string&) {};
        for (int i = 0; i < 60 && opt->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
        Step(12);  // past the fade-in
        return opt;
    }
    static engine::Node* Find(UIOptionControl* opt, const std::string& name) {
        return HierarchyUtility::FindGameObject(opt->m_panel.get(), name);
    }
    // The node's screen rectangle (pixels from the bottom left); none when it is not drawn.
    static std::optional<std::vector<int>> Box(UIOptionControl* opt, const std::string& name) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Node* n = Find(opt, name);
        if (!n || !n->activeInHierarchy()) return std::nullopt;
        const auto corners = engine::ScreenCornersOf(*engine::RectOf(n));
        if (!corners) return std::nullopt;
        engine::Vec2 lo = corners->front(), hi = corners->front();
        for (const engine::Vec2& p : *corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
        return std::vector<int>{int(lo.x), int(lo.y), int(hi.x), int(hi.y)};
    }
    // The volume row's medium level: a speaker with two waves, the other levels hidden.
    static void ExpectMediumSpeaker(UIOptionControl* opt, const engine::Texture& shot) {
        for (const char* hidden : {"Image_VolumeIconMute", "Image_VolumeIconSmall", "Image_VolumeIconBig"})
            EXPECT_FALSE(Box(opt, hidden)) << hidden;
        const auto icon = Box(opt, "Image_VolumeIconMedium");
        ASSERT_TRUE(icon);
        const auto& b = *icon;
        EXPECT_GT(CountNear(shot, b[0], b[1], b[2], b[3], kInk, 30), 300) << "the speaker";
        EXPECT_GT(CountNear(shot, b[0], b[1], b[2], b[3], kCaramel, 30), 150) << "its waves";
    }
};

}  // namespace

TEST_F(OptionPictures, FromTheTitleTheHomeOnlyRowsAreHiddenAndTheListClosesUp) {
    struct Case {
        Lang lang;
        const char* name;
    };
    bool first = true;
    for (const Case& c : {Case{Lang::ENG, "en"}, Case{Lang::JP, "jp"}}) {
        SCOPED_TRACE(c.name);
        if (!first) {  // each language on a fresh boot
            TearDown();
            SetUp();
            ASSERT_FALSE(HasFatalFailure());
        }
        first = false;
        UIOptionControl* opt = Show(c.lang, true);
        const auto shot = SavedScreen(std::string("options_from_title_") + c.name);
        ASSERT_TRUE(shot);
        for (const std::string& area : UIOptionControl::HomeOnlyAreas()) EXPECT_FALSE(Box(opt, area)) << area;
        // Below the volume row comes the language row at once: the quality row is gone.
        const auto volume = Box(opt, "Image_VolumeArea"), language = Box(opt, "Image_LanguageArea");
        ASSERT_TRUE(volume && language);
        EXPECT_LT((*volume)[1] - (*language)[3], 30) << "no row's gap between them";
        ExpectMediumSpeaker(opt, *shot);
    }
}

TEST_F(OptionPictures, FromHomeEveryRowIsShown) {
    UIOptionControl* opt = Show(Lang::ENG, false);
    const auto shot = SavedScreen("options_from_home_en");
    ASSERT_TRUE(shot);
    for (const std::string& area : UIOptionControl::HomeOnlyAreas())
        EXPECT_TRUE(Find(opt, area)->activeInHierarchy()) << area;
    const auto volume = Box(opt, "Image_VolumeArea"), quality = Box(opt, "Image_GraphicArea");
    ASSERT_TRUE(volume && quality);
    EXPECT_LT((*volume)[1] - (*quality)[3], 30) << "the quality row right below the volume row";
    ExpectMediumSpeaker(opt, *shot);
}
