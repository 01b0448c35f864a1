#pragma once
// The child's coat texture: on a request it provides the texture of the coat named in m_skin.
// Least form: it answers each request at its next update, with m_err empty or the error that
// m_fail_with holds; keeping and downloading the textures comes with the stage.
//
//   RemoteSkinSaveControl::V->m_reqmode = RemoteSkinSaveControl::REQMODE::get_koham_skin;
//   RemoteSkinSaveControl::V->m_skin = coat;
//   RemoteSkinSaveControl::V->m_reqcb = [this] { m_fetched = true; };
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Texture.h"
#include "session/NextUpdateGate.h"
#include "util/EnumInfo.h"

class RemoteSkinSaveControl : public engine::Component {
public:
#define REMOTESKINSAVECONTROL_REQMODE_VALUES(X) X(none, 0) X(get_koham_skin, 1)
    ENUM_CLASS(REQMODE, REMOTESKINSAVECONTROL_REQMODE_VALUES);

    // The live controller, set when it starts and cleared when it is destroyed.
    static inline RemoteSkinSaveControl* V = nullptr;

    ~RemoteSkinSaveControl() override;
    void Start() override;
    void Update() override;

    // The request: mode and coat name, then the callback, which is called once and cleared.
    REQMODE m_reqmode = REQMODE::none;
    std::string m_skin;
    std::function<void()> m_reqcb;
    // The answer: empty when it worked, else the error text; the texture (none in the least form).
    std::string m_err;
    std::shared_ptr<engine::Texture> m_tex;
    // The error the next answers give; none: they work.
    std::optional<std::string> m_fail_with;
    // The requests answered, in order: mode and coat name.
    std::vector<std::pair<REQMODE, std::string>> m_asked;

private:
    NextUpdateGate m_gate;
};

ENUM_INFO(RemoteSkinSaveControl::REQMODE, REMOTESKINSAVECONTROL_REQMODE_VALUES)
