#pragma once
// The guided cafe tutorial's dialog. Least form: a request (m_reqcb, with G::tutoadv_mode set
// before it) is answered at the controller's next update; the dialog itself comes with the
// tutorial.
//
//   G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
//   TutoAdvControl::V->m_reqcb = [this] { m_S_TUTOWIN = true; };
#include <functional>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"
#include "tutorial/TutoAdvMode.h"

class TutoAdvControl : public engine::Component {
public:
    // The live controller, set when it starts and cleared when it is destroyed.
    static inline TutoAdvControl* V = nullptr;

    ~TutoAdvControl() override;
    void Start() override;
    void Update() override;

    // The request; called once and cleared.
    std::function<void()> m_reqcb;
    // The mode of the last request answered.
    TutoAdvMode m_shown_mode = TutoAdvMode::none;

private:
    NextUpdateGate m_gate;
};
