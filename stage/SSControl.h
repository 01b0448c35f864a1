#pragma once
// The photograph service of the stage: one request at a time it hides the UI (unless asked to
// keep it), gives the shutter effect and, when the caller set m_soc, captures the screen and
// shares it with m_soc_msg and m_soc_url; then it restores the UI and calls back.
//
//   SSControl::V->m_soc = true;                 // only to share
//   SSControl::V->m_soc_msg = text;
//   SSControl::V->m_soc_url = "";
//   SSControl::V->Shot([this] { m_bShotDone = true; });
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "framework/StateStepper.h"

class SSControl : public engine::Component, public StateStepper<SSControl> {
public:
    using StateOwner = SSControl;

    static constexpr const char* ERR_SHOT_PENDING = "{33566CC4-E816-4C9D-A3EE-C368DB46992A}";
    static constexpr const char* ERR_SHOT_WGUI_PENDING = "{03997070-E647-4F5D-8F3C-A64ED519C213}";
    // The store page shared by default; callers that share set their own link.
    static inline std::string STORE_URL = "https://hamster.example/store";

    static inline SSControl* V = nullptr;

    std::function<void()> m_reqcb;
    bool m_wGui = false;
    bool m_soc = false;
    std::string m_soc_msg = "to be set";
    std::string m_soc_url = STORE_URL;
    bool m_cap_and_upload_done = false;
    std::optional<std::string> m_cap_and_upload_err;
    bool m_S_SHOWMSG = false;
    // The requests taken so far (refused ones not counted).
    int m_shot_count = 0;

    ~SSControl() override;
    void Start() override;
    void Update() override;

    // A photograph with the UI hidden; refused (logged, answered next frame) while one is pending.
    void Shot(std::function<void()> cb);
    // The same with the UI kept in the picture.
    void Shot_wgui(std::function<void()> cb);

    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &SSControl::S_END; }

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_SE(bool bFirst);
    void S_HIDE_UI(bool bFirst);
    void S_IS_SOC(bool bFirst);
    void S_CAPTURE(bool bFirst);
    void S_HIDE(bool bFirst);
    void S_SHOW_UI(bool bFirst);
    void S_SHOW_UI1(bool bFirst);
    void S_CAPTURE2(bool bFirst);
    void S_SHOWMSG(bool bFirst);
    void S_SHOW_UI5(bool bFirst);
    void S_SHOW_UI4(bool bFirst);
    void S_PASS(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAITREQ(bool bFirst);
    void S_END(bool bFirst);

private:
    bool Request(std::function<void()> cb, bool wGui, const char* refusal);
    engine::Routine AnswerRefused(std::function<void()> cb);
};
