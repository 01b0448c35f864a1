#pragma once
// The tutorial's name entry. Least form: a request stores the stand-in name of the packaged
// setting "SettingIni/tutonaming.ini" (key "standin_name"; a missing file, key or empty value
// gives DEFAULT_NAME, a longer one is cut to the name cap) and is answered at the controller's
// next update. While a growth step of the child is due (the growth status holds false) the name
// is the child's, otherwise the current hamster's; the entry itself comes with the tutorial.
//
//   TutoFlow_Naming_Control::V->m_reqcb = RaiseFlag(this, &UIFooControl::m_naming_done);
#include <functional>
#include <string>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"

class TutoFlow_Naming_Control : public engine::Component {
public:
    static constexpr const char* SETTING_FILE = "tutonaming.ini";
    static constexpr const char* SETTING_KEY = "standin_name";
    static constexpr const char* DEFAULT_NAME = "Kinako";

    // The live controller, set when it starts and cleared when it is destroyed.
    static inline TutoFlow_Naming_Control* V = nullptr;

    ~TutoFlow_Naming_Control() override;
    void Start() override;
    void Update() override;

    // The request; called once and cleared.
    std::function<void()> m_reqcb;

    // The name the packaged setting names.
    static std::string StandInName();

private:
    NextUpdateGate m_gate;
};
