#pragma once
// The tutorial's sex choice. Least form: a request stores the stand-in sex of the packaged
// setting "SettingIni/tutogender.ini" (key "standin_sex", MALE or FEMALE; anything else, or no
// file, gives MALE) and is answered at the controller's next update. While a growth step of the
// child is due (the growth status holds false) the sex is the child's, otherwise the current
// hamster's; the choice itself comes with the tutorial.
//
//   TutoFlow_Gender_Control::V->m_reqcb = [this] { m_S_OPEN_SEX_DEFINITION = true; };
#include <functional>

#include "data/Sex.h"
#include "engine/Component.h"
#include "session/NextUpdateGate.h"

class TutoFlow_Gender_Control : public engine::Component {
public:
    static constexpr const char* SETTING_FILE = "tutogender.ini";
    static constexpr const char* SETTING_KEY = "standin_sex";

    // The live controller, set when it starts and cleared when it is destroyed.
    static inline TutoFlow_Gender_Control* V = nullptr;

    ~TutoFlow_Gender_Control() override;
    void Start() override;
    void Update() override;

    // The request; called once and cleared.
    std::function<void()> m_reqcb;

    // The sex the packaged setting names.
    static Sex StandInSex();

private:
    NextUpdateGate m_gate;
};
