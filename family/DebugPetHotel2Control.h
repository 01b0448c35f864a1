#pragma once
// The pet hotel's input dialog: the check-in form (id and password typed twice), the copy form
// (the dialog text and a button that puts it on the clipboard) and the check-out form (a day
// button, id, password, paste, and the pasted text). PetHotel2Control drives it by fields:
// it writes m_mode and the prefilled fields, then m_reqcb; the completion comes once the form
// is answered, and m_ok_cancel, the fields and m_copy_text hold the answer.
//
//   wait:  S_START → S_INIT → S_WAIT_REQ → S_GUI_CHECKIN | S_GUI_CHECKIN1 | S_GUI_CHECKOUT |
//          S_ERR_MODE → S_REQCB → S_BACKTO_WAIT → S_WAIT_REQ
//
// Each form is a model first: Elements() lists what it shows, top to bottom, and Press() is a
// button's operation, so tests drive the forms without drawing. Builds with the immediate-mode
// layer draw the same list (OnGUI), only while the build switch shows the hotel (s_show) and
// never in the debug menu scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

class DebugPetHotel2Control : public engine::Component, public StateStepper<DebugPetHotel2Control> {
public:
    using StateOwner = DebugPetHotel2Control;
    using State = StateStepper<DebugPetHotel2Control>::State;

#define DEBUGPETHOTEL2CONTROL_MODE_VALUES(X) X(none, 0) X(checkin, 1) X(checkin2, 2) X(checkout, 3)
    ENUM_CLASS(MODE, DEBUGPETHOTEL2CONTROL_MODE_VALUES);

    // One element of a form.
    enum class Kind { Label, TextField, PasswordField, TextArea, Button, Gap };
    struct Element {
        Kind kind = Kind::Label;
        // A label's or button's text; empty for fields, text areas and gaps.
        std::string text;
        // The text a field or text area edits (a read-only area shows it); null otherwise.
        std::string* field = nullptr;
        bool editable = true;
        // A gap's height in pixels.
        float gap = 0.0f;
    };

    static constexpr float GAP = 20.0f;
    // The check-out form's scroll view is this much lower than the screen.
    static constexpr float SCROLL_MARGIN = 50.0f;

    // The running instance, set in S_INIT and cleared when it is destroyed.
    static inline DebugPetHotel2Control* V = nullptr;
    // Whether the dialog may draw: the build switch (tests set it; the switch is its default).
    static bool s_show;
    static void ResetStatics();

    ~DebugPetHotel2Control() override;
    void Start() override;
    void Update() override;

    // The open form's elements, top to bottom; none while no form is open.
    std::vector<Element> Elements();
    // Presses the open form's button of that text (byte for byte); false when it has none or
    // the form has answered already.
    bool Press(const std::string& button);
    // Whether a pass of the immediate-mode GUI would draw the open form.
    bool Drawn() const;
    // The check-out form's scroll view: the screen's width, 50 pixels less than its height.
    static engine::Vec2 ScrollViewSize();
    // One pass of the immediate-mode GUI (nothing in builds without it): the skin first, then
    // the open form while it is drawn.
    void OnGUI();

    std::function<void()> m_reqcb;
    MODE m_mode = MODE::none;
    std::string m_pethotel_id;
    std::string m_pethotel_pwd;
    std::string m_pethotel_pwd_confirm;
    // The copy form's text, and the check-out form's pasted text.
    std::string m_copy_text;
    // True when the form was answered with OK.
    bool m_ok_cancel = false;
    std::vector<int> m_days_option{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int m_days = 0;
    engine::Vec2 m_scpos{0.0f, 0.0f};
    // The form being drawn; none when no form is open.
    MODE m_guiact = MODE::none;
    // The open form's answer; cleared once it has answered, so later presses do nothing.
    std::function<void()> m_cb;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_ERR_MODE(bool bFirst);
    void S_GUI_CHECKIN(bool bFirst);
    void S_GUI_CHECKIN1(bool bFirst);
    void S_GUI_CHECKOUT(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);

private:
    // Opens a form and waits for its answer; then closes it.
    void ShowForm(bool bFirst, MODE form);
    // The form's answer: OK or cancel where it has both.
    void Answer(bool ok);
    // The day button's label: "\n", the day count, "\n".
    std::string DaysLabel() const;
    void NextDays();

    // The dialog's panel on the immediate-mode layer, while the component lives.
    void AddGuiPanel();
    void RemoveGuiPanel();

    bool m_answered = false;
    int m_guiPanel = 0;
};

ENUM_INFO(DebugPetHotel2Control::MODE, DEBUGPETHOTEL2CONTROL_MODE_VALUES)
