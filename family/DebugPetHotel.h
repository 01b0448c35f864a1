#pragma once
// The field set through which the online pet hotel exchanges a claim id and password with its
// entry panel. This system draws no panel for it: its step does nothing, and a caller writes
// and reads the fields.
#include <functional>
#include <string>

#include "engine/Component.h"

class DebugPetHotel : public engine::Component {
public:
    // The running instance, set when the component first runs and cleared when it is destroyed.
    static inline DebugPetHotel* V = nullptr;

    ~DebugPetHotel() override;
    void Start() override;
    void Update() override;

    // Whether the panel is showing.
    bool m_displaying() const { return m_displaying_; }
    void set_m_displaying(bool b) { m_displaying_ = b; }

    std::string m_id;
    std::string m_pwd;
    std::string m_pwd2;
    bool m_cancel = false;
    bool m_save_load = false;
    std::function<void()> m_input_id_pwd;

private:
    bool m_displaying_ = false;
};
