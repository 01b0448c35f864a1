#pragma once
// The pet hotel's keep and return requests. Least form: ReturnPet is answered at the
// controller's next update with m_status = m_answer, which stays 0 (nothing came back) unless a
// test sets it; the hotel itself comes with the pet-hotel task. Only the tutorial's pickup offer
// asks, and only under the build switch that shows the hotel.
//
//   PetHotel2Control::V->ReturnPet([this] { m_bPethotelDone = true; });
//   ... PetHotel2Control::V->m_status == PetHotel2Control::STATUS_RETURNED
#include <functional>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"

class PetHotel2Control : public engine::Component {
public:
    // m_status after a return: a hamster came back.
    static constexpr int STATUS_RETURNED = 1;

    // The live controller, set when it starts and cleared when it is destroyed.
    static inline PetHotel2Control* V = nullptr;

    ~PetHotel2Control() override;
    void Start() override;
    void Update() override;

    // Asks for a hamster back; the callback comes once, with m_status set.
    void ReturnPet(std::function<void()> cb);

    int m_status = 0;
    // The status the next request ends with.
    int m_answer = 0;
    // Return requests answered so far.
    int m_returns = 0;

private:
    std::function<void()> m_reqcb;
    NextUpdateGate m_gate;
};
