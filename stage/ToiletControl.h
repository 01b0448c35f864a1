#pragma once
// The droppings marks of the cage. Least form: it serves the mark requests on the saved list of
// occupied places (SettingsSaves::TOILETSINPOS) and its place table, answering each request on
// the frame after it was written; the mark objects, their animation and the taps come with the
// stage.
//
//   ToiletControl::V->m_mode = ToiletControl::Mode::add;
//   ToiletControl::V->m_reqcb = [this] { m_bAdded = true; };
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "session/NextUpdateGate.h"
#include "util/EnumInfo.h"

class ToiletControl : public engine::Component {
public:
#define TOILETCONTROL_MODE_VALUES(X) X(none, 0) X(resume, 1) X(add, 2) X(destroy, 3)
    ENUM_CLASS(Mode, TOILETCONTROL_MODE_VALUES);

    // The warning logged when an add request finds every place taken.
    static constexpr const char* kNoMorePosition = "No more signboard position";

    // The live controller, set when it starts and cleared when it is destroyed.
    static inline ToiletControl* V = nullptr;

    ~ToiletControl() override;
    void Start() override;
    void Update() override;

    // The number of saved occupied places; 0 when none are stored.
    static int GetSaveNum();
    // The places of a settings text in the form of "toilet.ini": section "inf", key "size", and
    // section "pos", keys "a0", "a1", ... as "x,y,z" ((0,0,0) for a missing key).
    static std::vector<engine::Vec3> ReadPositions(const std::string& iniText);

    // The request: acted on once the callback is set; m_mode returns to none after the answer.
    Mode m_mode = Mode::none;
    std::function<void()> m_reqcb;
    // The places, read from the packaged "toilet.ini" when the controller starts.
    std::vector<engine::Vec3> m_poslist;

    // Shows or hides the root of all marks; scenes that take over the stage hide them meanwhile.
    // The least form has no mark objects yet and keeps only the flag.
    void Show(bool b) { m_shown = b; }
    bool m_shown = true;

private:
    void Serve();
    // Takes one free place at random and stores the list; false when every place is taken.
    bool AddOne();

    NextUpdateGate m_gate;
};

ENUM_INFO(ToiletControl::Mode, TOILETCONTROL_MODE_VALUES)
