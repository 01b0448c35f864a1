// The guided cafe tutorial's dialogs over the tutorial window: the texts of each mode in order,
// the background after, the touch guard of a dialog and the impossible mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "model/G.h"
#include "tests/tutorial/TutoScreenWorld.h"
#include "tutorial/TutoAdvControl.h"
#include "tutorial/UITutoWinControl.h"

namespace {

// Drives the dialog component frame by frame with simulated touches and reads what it shows from
// the tutorial window's panel. A request is a mode in G plus a callback in m_reqcb; the dialog
// then opens its texts one after another and calls back after the last. Tests ask, step until the
// box opens, let the guard frames pass, touch, and compare texts and the callback count. The mode
// and the touches are global state, so TearDown resets both.
class TutoAdv : public TutoScreenWorld {
protected:
    void SetUp() override {
        TutoScreenWorld::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the dialog would be built in a half-made world.
        if (HasFatalFailure()) return;
        TP::Lang(Lang::ENG);
        dlg = engine::Node::Create("TutoAdv")->AddComponent<TutoAdvControl>();
        Step(3);
        ASSERT_EQ(TutoAdvControl::V, dlg);
        // Exceptions are observed through the engine log, where the bad-mode test looks for them;
        // other log types are ignored.
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Exception) raised.push_back(m);
        });
    }
    void TearDown() override {
        engine::Input::Get().Clear();
        G::tutoadv_mode = TutoAdvMode::none;
        TutoScreenWorld::TearDown();
    }

    // Sets mode and callback with no frame between them, so the dialog sees both together. The
    // counter is not reset here; callers that ask repeatedly zero it themselves.
    void Ask(TutoAdvMode mode) {
        G::tutoadv_mode = mode;
        dlg->m_reqcb = [this] { ++answers; };
    }
    engine::Node* Panel() const { return win->m_panel.get(); }
    // Checks the panel as well as the box, because activeSelf tells nothing about a hidden parent.
    bool BoxShown() const {
        engine::Node* n = Node(Panel(), "Image_TutorialWindow");
        return n && n->activeSelf() && Panel()->activeSelf();
    }
    std::string Shown() const { return TextOf(Panel(), "Text_Tutorial"); }
    // Steps until the dialog box opens; whether it did.
    bool ToOpenBox(int n = 5) {
        for (int i = 0; i < n && !BoxShown(); ++i) Step();
        return BoxShown();
    }
    // One finger down for a frame, up the next.
    static void OneFinger() { engine::Input::Get().BeginTouch(1, engine::Vec2(100.0f, 100.0f)); }
    static void Lift() { engine::Input::Get().EndTouch(1); }
    // Reads every text of the step, each closed by a tap once its guard is over.
    std::vector<std::string> ReadAll(int maxDialogs = 5) {
        std::vector<std::string> texts;
        for (int d = 0; d < maxDialogs && answers == 0; ++d) {
            if (!ToOpenBox()) break;
            texts.push_back(Shown());
            // Lets the guard pass with no finger down, so the tap that follows lands on a frame
            // where the dialog accepts it.
            Step(TutoAdvControl::TOUCH_GUARD_FRAMES);
            OneFinger();
            Step();
            Lift();
            Step();
            // Gives the next text a further frame to open; once the callback has come, nothing is
            // left to wait for.
            if (answers == 0) Step();
        }
        return texts;
    }

    TutoAdvControl* dlg = nullptr;
    int answers = 0;
    std::vector<std::string> raised;
};

TEST_F(TutoAdv, EachModeShowsItsTextsInOrderAndLeavesTheBackgroundAsItSays) {
    struct Case {
        TutoAdvMode mode;
        std::vector<TID> texts;
        bool backgroundAfter;
    };
    const Case cases[] = {
        {TutoAdvMode::GO_CAFE_FROM_HOME, {TID::cft_nowopen}, true},
        {TutoAdvMode::GO_FRIEND_LIST_W_1STMSG, {TID::cft_reenter}, true},
        {TutoAdvMode::GO_FRIEND_LIST, {TID::cft_500coin, TID::cft_officeham, TID::cft_selectlist}, false},
        {TutoAdvMode::CAFE_TURO_DONE, {TID::cft_tutoend1, TID::cft_tutoend2, TID::cft_tutoend3}, false},
        {TutoAdvMode::ABORT_TUTO, {TID::cft_notdone}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // ReadAll stops as soon as answers is not 0, so a count left from the previous case would
        // make it read nothing.
        answers = 0;
        // The first two cases leave the panel shown; hiding it makes the background check depend
        // on this case alone.
        win->show(false);
        Ask(c.mode);
        std::vector<std::string> want;
        for (TID t : c.texts) want.push_back(TP::Get(t));
        EXPECT_EQ(ReadAll(), want);
        // Extra frames after the callback would expose a second call or a panel that changes late.
        Step(3);
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(dlg->m_reqcb);
        EXPECT_EQ(Panel()->activeSelf(), c.backgroundAfter);
        EXPECT_FALSE(Node(Panel(), "Image_TutorialWindow")->activeSelf()) << "no dialog box is left up";
        EXPECT_EQ(G::tutoadv_mode, c.mode) << "the dialog leaves the mode to its callers";
    }
}

TEST_F(TutoAdv, ATouchInTheGuardedFramesIsIgnoredAndTheNextOneFingerFrameCloses) {
    Ask(TutoAdvMode::GO_FRIEND_LIST);
    ASSERT_TRUE(ToOpenBox());
    // A finger held from the opening frame through all 20 guarded frames closes nothing ...
    OneFinger();
    // Starting at 1 gives 19 steps, which with the opening frame make up the 20 guarded frames.
    for (int i = 1; i < TutoAdvControl::TOUCH_GUARD_FRAMES; ++i) {
        Step();
        ASSERT_EQ(Shown(), TP::Get(TID::cft_500coin)) << "frame " << i;
    }
    EXPECT_TRUE(BoxShown());
    // ... and the first frame after them closes the dialog; the next opens with the same finger down.
    Step();
    Step();
    EXPECT_EQ(Shown(), TP::Get(TID::cft_officeham));
    // The held finger closes the second dialog as soon as its own 20 frames are over.
    Step(TutoAdvControl::TOUCH_GUARD_FRAMES - 1);
    EXPECT_EQ(Shown(), TP::Get(TID::cft_officeham));
    Step(2);
    EXPECT_EQ(Shown(), TP::Get(TID::cft_selectlist));
    Lift();
    // 30 frames outlast the 20-frame guard, so with no finger down the third text stays because it
    // lacks a touch, not because it is still guarded.
    Step(30);
    EXPECT_TRUE(BoxShown()) << "each text needs its own touch";
    EXPECT_EQ(answers, 0);
}

TEST_F(TutoAdv, TwoFingersNeverCloseADialog) {
    Ask(TutoAdvMode::GO_CAFE_FROM_HOME);
    ASSERT_TRUE(ToOpenBox());
    engine::Input::Get().BeginTouch(1, engine::Vec2(100.0f, 100.0f));
    engine::Input::Get().BeginTouch(2, engine::Vec2(300.0f, 100.0f));
    // 60 frames are three times the guard, so it is the finger count that keeps the box open here.
    Step(60);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(answers, 0);
    // The remaining finger went down long before. It still closes the dialog, so what counts is
    // one finger being down, not a fresh press.
    engine::Input::Get().EndTouch(2);
    Step(3);
    EXPECT_EQ(answers, 1) << "one finger left on the screen closes it";
}

TEST_F(TutoAdv, TheModeIsReadOnceWhenTheRequestIsSeen) {
    Ask(TutoAdvMode::GO_CAFE_FROM_HOME);
    ASSERT_TRUE(ToOpenBox());
    // Changes the mode while the dialog is open. Were it read again, one touch could not finish
    // the three texts of the new mode and answers would stay 0.
    G::tutoadv_mode = TutoAdvMode::CAFE_TURO_DONE;
    Step(TutoAdvControl::TOUCH_GUARD_FRAMES);
    OneFinger();
    Step(3);
    Lift();
    Step(3);
    EXPECT_EQ(answers, 1) << "the one text of mode 1, not the three of mode 4";
    EXPECT_EQ(dlg->m_shown_mode, TutoAdvMode::GO_CAFE_FROM_HOME);
    EXPECT_TRUE(Panel()->activeSelf());
}

TEST_F(TutoAdv, AModeOutsideOneToFiveRaisesTheSiteErrorOnceAndServesNoMore) {
    for (TutoAdvMode bad : {TutoAdvMode::none, static_cast<TutoAdvMode>(6)}) {
        SCOPED_TRACE(static_cast<int>(bad));
        // After the error a dialog serves no further request, so each bad mode needs a new
        // component.
        engine::Component::Destroy(dlg);
        dlg = engine::Node::Create("TutoAdv")->AddComponent<TutoAdvControl>();
        Step(3);
        raised.clear();
        answers = 0;
        Ask(bad);
        Step(5);
        EXPECT_EQ(raised, std::vector<std::string>{TutoAdvControl::ERR_MODE});
        // A valid request after the error: 40 frames would be enough to open the box and pass its
        // guard, so the touch below would bring a callback if the request were served.
        Ask(TutoAdvMode::GO_CAFE_FROM_HOME);
        Step(40);
        OneFinger();
        Step(3);
        Lift();
        Step(3);
        EXPECT_EQ(answers, 0);
        EXPECT_EQ(raised.size(), 1u);
    }
}

}  // namespace
