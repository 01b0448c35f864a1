/*
 * Runs three home-screen components on plain nodes, without the main flow, and compares what they
 * do frame by frame. The tests put a request, flag or camera mode straight into a public field,
 * step the fake clock, then read the result from the component or its node. Order matters: a
 * request is taken up only in a later step, so each change is followed by at least one frame
 * before the check. The blink settings come from a copied resource folder, which has to be in
 * place before the mail component starts.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "behaviour/MoveCmdEventControl.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "stage/Camera2Control.h"
#include "model/G.h"
#include "session/UIHomeMail.h"
#include "session/UIHomeUpdateControl.h"
#include "session/UIZoomButtonOnOff.h"
#include "tests/support/TestWorld.h"

namespace {

// The home screen's button components on plain nodes, one frame at a time.
class HomeButtons : public TestWorld {
protected:
    // Resources whose "mailblink.ini" holds the given text, the rest packaged.
    void MailblinkSettings(const std::string& text) {
        // The resource root is replaced as a whole, so the packaged files are copied first;
        // otherwise every other lookup under the new root would miss. The temporary stream closes
        // at the end of its statement, so the text is on disk before SetRoot runs.
        const std::string root = TempDir("res");
        std::filesystem::copy(HAMSTER_RESOURCES_DIR, root, std::filesystem::copy_options::recursive);
        std::ofstream(root + "/SettingIni/mailblink.ini") << text;
        engine().resources().SetRoot(root);
    }
    engine::Node* Button(const char* name) {
        engine::Node* n = engine::Node::Create(name);
        // Three different channel values, none of them 0 or 1, let a test tell a kept colour from
        // one that was reset while the alpha changed.
        n->AddComponent<engine::Image>()->color = engine::Vec4(0.2f, 0.4f, 0.6f, 1.0f);
        n->AddComponent<engine::Button>();
        return n;
    }
    // The mail's alpha at each of the next frames.
    std::vector<float> Alphas(UIHomeMail* m, int frames) {
        // Each value is read before its step, so element 0 is the state at the call and element i
        // the state after i frames.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            out.push_back(m->m_a);
            Step();
        }
        return out;
    }
};

TEST_F(HomeButtons, WithoutSettingsTheMailFadesInSixStepsAndStaysFiveFrames) {
    MailblinkSettings("; nothing set\n");
    engine::Node* n = Button("Button_Mail");
    // The component is added while the node is off, so the blink starts with the activation below
    // and the first recorded value is the very start of the cycle.
    n->SetActive(false);
    auto* mail = n->AddComponent<UIHomeMail>();
    n->SetActive(true);
    const std::vector<float> want = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f,        // fade in
                                     1.0f, 1.0f, 1.0f, 1.0f, 1.0f,              // shown
                                     1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f,        // fade out
                                     0.0f, 0.2f};                               // and in again
    const std::vector<float> got = Alphas(mail, static_cast<int>(want.size()));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "frame " << i;
    // The kept colour with the current alpha.
    const engine::Vec4 c = n->GetComponent<engine::Image>()->color;
    EXPECT_NEAR(c.x, 0.2f, 1e-6);
    EXPECT_NEAR(c.w, mail->m_a, 1e-6);
}

TEST_F(HomeButtons, HidingTheMailMidFadeAndShowingItRestartsFromInvisible) {
    MailblinkSettings("");
    engine::Node* n = Button("Button_Lucky");
    auto* mail = n->AddComponent<UIHomeMail>();
    // Three frames into the fade the alpha is partly up; the check after them makes sure that the
    // later 0.0 comes from a restart and not from a fade that never began.
    Step(3);
    ASSERT_GT(mail->m_a, 0.0f);
    n->SetActive(false);
    Step(2);
    n->SetActive(true);
    const std::vector<float> got = Alphas(mail, 3);
    EXPECT_NEAR(got[0], 0.0f, 1e-6);
    EXPECT_NEAR(got[1], 0.2f, 1e-6);
    EXPECT_NEAR(got[2], 0.4f, 1e-6);
}

// Text that is no number and a blank value give the default of 5. A number out of range is instead
// moved to the nearest limit: a fade of 0 becomes 1 and an interval of -4 becomes 0.
TEST_F(HomeButtons, TheBlinkSettingsFallBackToTheDefaults) {
    struct Case {
        const char* text;
        int fadenum;
        int interval;
    };
    for (const Case& c : {Case{"fadenum=3\ninterval=2\n", 3, 2}, Case{"fadenum=many\ninterval=\n", 5, 5},
                          Case{"fadenum=0\ninterval=-4\n", 1, 0}}) {
        SCOPED_TRACE(c.text);
        MailblinkSettings(c.text);
        // The expected values change from case to case within one test, so both readers have to
        // follow the resource root that was set just before.
        EXPECT_EQ(UIHomeMail::FadeNum(), c.fadenum);
        EXPECT_EQ(UIHomeMail::Interval(), c.interval);
    }
}

class UpdateButton : public HomeButtons {
protected:
    void SetUp() override {
        HomeButtons::SetUp();
        n = Button("Button_ShowUpdate");
        ctl = n->AddComponent<UIHomeUpdateControl>();
        Step(3);
        ASSERT_FALSE(ctl->IsShown());
    }
    // The request is only a field; the component's own machine takes it in a following frame and
    // puts it back to none, whether or not the button was allowed to appear.
    void Show() {
        ctl->m_reqmode = UIHomeUpdateControl::mode::Show;
        Step(3);
    }
    engine::Node* n = nullptr;
    UIHomeUpdateControl* ctl = nullptr;
};

TEST_F(UpdateButton, ItShowsSixtySecondsOnlyWithTheGameStartsFlag) {
    Show();
    EXPECT_FALSE(ctl->IsShown());
    EXPECT_EQ(ctl->m_reqmode, UIHomeUpdateControl::mode::none);
    G::updateshow_btn_on = true;
    Show();
    ASSERT_TRUE(ctl->IsShown());
    EXPECT_FALSE(G::updateshow_btn_on);
    EXPECT_TRUE(n->activeSelf());
    // The limit is a point on the engine's clock, not a remaining duration, so it is compared with
    // time() directly. A frame exactly on the limit still shows the button.
    const double limit = ctl->m_limit;
    while (engine().time() <= limit) {
        ASSERT_TRUE(ctl->IsShown()) << engine().time();
        Step();
    }
    // The first frame past the limit: the machine's step in it hides the button.
    Step();
    EXPECT_FALSE(ctl->IsShown());
    // A limit of -1 stands for no running display.
    EXPECT_EQ(ctl->m_limit, -1.0);
}

TEST_F(UpdateButton, AShowWithoutTheFlagKeepsTheRunningLimit) {
    G::updateshow_btn_on = true;
    Show();
    const double limit = ctl->m_limit;
    // Half a minute's worth is not needed: a few frames move the clock on, so a limit calculated
    // anew by the second Show() would differ from the stored one.
    Step(30);
    Show();
    EXPECT_EQ(ctl->m_limit, limit);
    // With the flag set again a Show() during the display starts the time over, which moves the
    // limit later.
    G::updateshow_btn_on = true;
    Show();
    EXPECT_GT(ctl->m_limit, limit);
}

class ZoomButtons : public HomeButtons {
protected:
    void SetUp() override {
        HomeButtons::SetUp();
        engine::Node* stage = engine::Node::Create("stage");
        cam = stage->AddComponent<Camera2Control>();
        events = stage->AddComponent<MoveCmdEventControl>();
        zoomIn = engine::Node::Create("Button_ZoomInCamera");
        zoomOut = engine::Node::Create("Button_ZoomOutCamera");
        onoff = engine::Node::Create("zoom")->AddComponent<UIZoomButtonOnOff>();
        onoff->m_ui_zoominbutton = zoomIn;
        onoff->m_ui_zoomoutbutton = zoomOut;
    }
    // Shown and Hidden are not opposites: with one button on and the other off both are false, so
    // a pair switched by halves fails either expectation.
    bool Shown() const { return zoomIn->activeSelf() && zoomOut->activeSelf(); }
    bool Hidden() const { return !zoomIn->activeSelf() && !zoomOut->activeSelf(); }
    Camera2Control* cam = nullptr;
    MoveCmdEventControl* events = nullptr;
    engine::Node* zoomIn = nullptr;
    engine::Node* zoomOut = nullptr;
    UIZoomButtonOnOff* onoff = nullptr;
};

TEST_F(ZoomButtons, TheyFollowTheCameraModeOnceEnabled) {
    EXPECT_EQ(UIZoomButtonOnOff::V, onoff);
    cam->m_mode = Camera2Control::MODE::NESTCAM;
    Step(2);
    EXPECT_TRUE(Shown());  // disabled until the main flow enables it
    onoff->SetEnabled(true);
    struct Case {
        Camera2Control::MODE mode;
        bool request;
        bool shown;
    };
    // The cases run on one component, so each starts from the result before it; the second, third
    // and fourth must each flip both buttons. The last two use modes that show the buttons
    // otherwise, which proves that a pending request alone hides them.
    for (const Case& c : {Case{Camera2Control::MODE::FREECAM, false, true}, Case{Camera2Control::MODE::NESTCAM, false, false},
                          Case{Camera2Control::MODE::HAMCAM, false, true}, Case{Camera2Control::MODE::NONE, false, false},
                          Case{Camera2Control::MODE::FREECAM, true, false}, Case{Camera2Control::MODE::HAMCAM, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        cam->m_mode = c.mode;
        // A pending motion event: the player is held so the request stays pending.
        events->SetEnabled(!c.request);
        // An empty function converts to false, which is how the field says that nothing is
        // pending.
        events->m_reqcb = c.request ? std::function<void()>([] {}) : std::function<void()>();
        Step();
        EXPECT_TRUE(c.shown ? Shown() : Hidden());
    }
}

}  // namespace
