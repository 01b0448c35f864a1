#pragma once
// The camera-overlay (AR) screen layer: a preparation picture, a marker hint and a close button.
// Created at start-up like every screen and never opened: it rests waiting for its kick with its
// three nodes hidden; its panel is hidden by the main flow's hide-all after creation.
#include "framework/UIWindowMachine.h"

class UIARControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIARControl)
    using Base = UIWindowMachine<UIKickInterface>;

public:
    static constexpr const char* TEMPLATE_NAME = "ARUI";

    engine::Ref<engine::Node> m_preobj;
    engine::Ref<engine::Node> m_touchtxt;
    engine::Ref<engine::Node> m_exitobj;

    void show_pre(bool b) {
        if (m_preobj) m_preobj->SetActive(b);
    }
    void show_txt(bool b) {
        if (m_touchtxt) m_touchtxt->SetActive(b);
    }

    // Every creation state takes its own frame.
    void S_START(bool bFirst) override;
    void S_INIT(bool bFirst) override;
    void S_CHECK_EXIST(bool bFirst) override;
    void S_SETEVENT(bool bFirst) override;
    void S_GET_OBJS1(bool bFirst);
    void S_CREATE_DONE(bool bFirst) override;
    void S_SHOW(bool bFirst) override;
    void S_WAIT_EVENT(bool bFirst) override;
    void S_CHECKKEY(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
};
