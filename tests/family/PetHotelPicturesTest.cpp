// The pet hotel's forms drawn through the immediate-mode layer (builds with the debug tools):
// what a pass lists, the masked password, nothing with the switch off, and the pictures.
#if HAMSTER_DEBUG_TOOLS
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/ImmediateGui.h"
#include "family/DebugPetHotel2Control.h"
#include "tests/session/NoticeWorld.h"
#include "tests/support/ScreenPicture.h"

namespace {

using Kind = engine::ImmediateElement::Kind;
using MODE = DebugPetHotel2Control::MODE;

// Each test gets its own dialog on a fresh node under root. Open picks the form in place of the
// hotel, and gui() reads back what the last pass listed.
class PetHotelPictures : public NoticeWorld {
protected:
    void SetUp() override {
        NoticeWorld::SetUp();
        // The switch is static and one test turns it off, so it is set again before each test.
        DebugPetHotel2Control::s_show = true;
        dlg = engine::Node::Create("PetHotel", root)->AddComponent<DebugPetHotel2Control>();
        Step(2);
    }
    // The wait stops after 10 frames without failing, so the assertions after it have to catch a
    // form that did not open.
    void Open(MODE form) {
        dlg->m_mode = form;
        dlg->m_reqcb = [this] { ++answers; };
        for (int i = 0; i < 10 && dlg->m_guiact != form; ++i) Step();
        Step(2);  // a pass with the form
    }
    engine::ImmediateGui& gui() { return engine::ImmediateGui::Get(); }

    DebugPetHotel2Control* dlg = nullptr;
    int answers = 0;
};

// A text in the layout of the copy form: a notice line, a DATA= line and a body between two @@@
// marks. It is only drawn here, never read back.
const std::string kText =
    "変更しないでください。\nDATA=@@@\nk3q2Vx9Lb0RmT8yH4sWn7cJ1uP6aZ5eG0iO3fD8hK2lM9jN4bV\nX7cQ1wE5rT==\n@@@";

TEST_F(PetHotelPictures, TheCheckInFormListsItsElementsWithThePasswordMasked) {
    Open(MODE::checkin);
    dlg->m_pethotel_id = "HAMPICTURE";
    dlg->m_pethotel_pwd = "secret9";
    // The fields were filled after the form opened, so a new pass has to list them.
    Step(2);
    EXPECT_EQ(gui().Captions(Kind::Label),
              (std::vector<std::string>{"\nPET HOTEL ID", "\nPET HOTE PWD", "\nPET HOTE PWD/ CONFIRM"}));
    EXPECT_EQ(gui().Captions(Kind::Button), (std::vector<std::string>{"\nOK\n", "\nCancel\n"}));
    const engine::ImmediateElement* pwd = gui().FindElement("pwd", Kind::PasswordField);
    ASSERT_NE(pwd, nullptr);
    // One asterisk for each of the seven characters of "secret9".
    EXPECT_EQ(pwd->text, "*******");
    SavedScreen("pethotel_checkin");
    // A tap on OK answers through the form's own operation.
    ASSERT_TRUE(gui().PressButton("\nOK\n"));
    Step(4);
    EXPECT_TRUE(dlg->m_ok_cancel);
    EXPECT_EQ(answers, 1);
}

TEST_F(PetHotelPictures, TheCopyAndCheckOutFormsAreDrawnWithTheirTexts) {
    dlg->m_copy_text = kText;
    Open(MODE::checkin2);
    EXPECT_EQ(gui().Captions(Kind::Label), std::vector<std::string>{"クリップボード用テキスト"});
    EXPECT_NE(gui().FindElement(kText, Kind::Box), nullptr);
    SavedScreen("pethotel_copy");
    // The copy form is answered before the next one is asked for.
    dlg->Press("\nOK\n");
    Step(4);
    Open(MODE::checkout);
    const engine::ImmediateElement* area = gui().FindElement("pethotel", Kind::Area);
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->rect.width, DebugPetHotel2Control::ScrollViewSize().x);
    EXPECT_FLOAT_EQ(area->rect.height, DebugPetHotel2Control::ScrollViewSize().y);
    // The first button's caption is the day count, still 0 here.
    EXPECT_EQ(gui().Captions(Kind::Button), (std::vector<std::string>{"\n0\n", "\nPASTE\n", "\nOK\n", "\nCancel\n"}));
    SavedScreen("pethotel_checkout");
}

TEST_F(PetHotelPictures, NothingIsDrawnWithTheSwitchOff) {
    DebugPetHotel2Control::s_show = false;
    Open(MODE::checkin);
    // The first test finds these captions with the switch on.
    EXPECT_EQ(gui().FindElement("\nPET HOTEL ID"), nullptr);
    EXPECT_FALSE(gui().PressButton("\nOK\n"));
}

}  // namespace
#endif
