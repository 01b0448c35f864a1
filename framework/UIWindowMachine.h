#pragma once
// The chain of states every window shares: build the panel from its UI template (or take the
// ready-made "Panel_<template>" under the persistent root), bind its buttons, list the panel,
// report the creation, hide; then wait for m_kickcb, show, take the first event addressed to the
// window, hide and call m_kickcb once with the event's name. A window derives from this with its
// service-layer contract (UIWindowInterface.h), names its template, and inserts or replaces
// states where it differs:
//
//   class UIFooWinControl : public UIWindowMachine<UIKickInterface> {
//       HAM_WINDOW(UIFooWinControl)
//   protected:
//       const char* TemplateName() const override { return "FooWindow"; }
//   };
//   HAM_REGISTER_MACHINE(UIFooWinControl);
//
// Windows open with HAM_WINDOW instead of HAM_MACHINE: Start and IsEnd come from this base.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/MainStateEvent.h"
#include "framework/SoundManager.h"
#include "framework/StateManager.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "framework/MainEventMachine.h"

namespace engine {
class Camera;
}

// Class name, yes/no flag and branches of a window class; Start and IsEnd are the base's.
#define HAM_WINDOW(Class)                                                               \
public:                                                                                 \
    static constexpr const char* ClassName = #Class;                                    \
    const char* GetClassName() const override { return #Class; }                        \
    bool m_bYesNo = false;                                                              \
    void br_YES(const State& s) { if (!HasNextState() && m_bYesNo) SetNextState(s); }   \
    void br_NO(const State& s) { if (!HasNextState() && !m_bYesNo) SetNextState(s); }   \
                                                                                        \
private:

// One named node of a panel, searched once and kept.
class UIWindowNodeSave {
public:
    // The first node of that exact name under the parent, in pre-order; none when absent.
    UIWindowNodeSave(engine::Node* parent, const std::string& name);
    engine::Ref<engine::Node> obj;
    // The text of the node's own text component; nothing without the node or the component.
    void SetText(const std::string& s);
    // The node's local vertical scale, the other two axes kept.
    void SetScaleY(float y);
    // The kept node of a window's field, made on first use by a search under the panel; null
    // (and the field left unmade) while there is no panel yet.
    static UIWindowNodeSave* Get(std::optional<UIWindowNodeSave>& field, engine::Node* panel, const std::string& name);
};

// The window-independent steps of the chain, shared by every window class.
class UIWindowParts {
public:
    // The host of the machine (its parent), or null.
    static UICmnEventMachine* Host(const StateManager& sm);
    // The canvas of the named template from the screen host's template list; an error line in
    // the error dialog names a template that is not there.
    static engine::Canvas* LoadTemplate(const std::string& templateName);
    // The template's "Panel" copied under the shared UI canvas on the "UI" layer; null (with an
    // error line naming the template) when the template, its "Panel" or the canvas is missing.
    static engine::Node* CopyPanel(engine::Canvas* tmpl, engine::Canvas* canvas, const std::string& templateName);
    // Binds every button below the panel to the owner: CANCEL for node names that contain the
    // word (case-sensitive), ENTER_S for the others.
    static void SetEvent(engine::Node* panel, engine::Object* owner, const std::string& cancelWord);
    // Appends the panel to the main flow's panel list.
    static void ListPanel(engine::Node* panel);
    // Activates or deactivates the named node below the panel; nothing when absent.
    static void ShowNode(engine::Node* panel, const std::string& name, bool b);

    // Windows of these class names do not report their creation until released (a test's hold).
    static void HoldCreation(const std::string& className) { HeldCreations().insert(className); }
    static void ReleaseCreation(const std::string& className) { HeldCreations().erase(className); }
    static void ReleaseAllCreations() { HeldCreations().clear(); }
    static bool CreationHeld(const std::string& className) { return HeldCreations().count(className) != 0; }

private:
    static std::set<std::string>& HeldCreations();
};

template <class Contract>
class UIWindowMachine : public StateManager, public Contract {
public:
    // The event that closed the window; cleared when the window starts waiting for a press.
    std::shared_ptr<MainStateEvent> m_evt;

    void Start() override { m_nextfunc = ST(S_START); }
    // No state enters S_END: a window never ends.
    bool IsEnd() override { return CheckState(ST(S_END)); }

    void Kick(std::function<void(const std::string&)> cb) { this->m_kickcb = std::move(cb); }
    // Activates or deactivates the panel.
    virtual void show(bool b) {
        if (engine::Node* p = this->m_panel.get()) p->SetActive(b);
    }

    // The host and what it shares.
    UICmnEventMachine* m_uiCEM() const { return UIWindowParts::Host(*this); }
    engine::Canvas* m_canvas() const;
    engine::Camera* m_camera() const;
    engine::Canvas* m_template() const;
    void set_m_template(engine::Canvas* c);
    StateManager* m_uimainsm() const;

    // The template load with the window's template name.
    void load() { set_m_template(UIWindowParts::LoadTemplate(TemplateName())); }
    engine::Node* copy() { return UIWindowParts::CopyPanel(m_template(), m_canvas(), TemplateName()); }
    void set_event(engine::Node* panel) { UIWindowParts::SetEvent(panel, this, CancelWord()); }
    void send_creation_done();
    // Takes the event this frame exposes to the window, if any.
    bool wait_action();

    // The chain. States are virtual so that a window replaces the ones it runs differently.
    virtual void S_START(bool) { GoNow(ST(S_INIT)); }
    virtual void S_INIT(bool) {
        this->m_kickcb = nullptr;
        GoNow(ST(S_CHECK_EXIST));
    }
    virtual void S_CHECK_EXIST(bool);
    virtual void S_LOAD(bool) {
        load();
        GoNextFrame(ST(S_COPY));
    }
    virtual void S_COPY(bool) {
        this->m_panel = engine::Ref<engine::Node>(copy());
        GoNextFrame(ST(S_SETEVENT));
    }
    virtual void S_SETEVENT(bool) {
        set_event(this->m_panel.get());
        UIWindowParts::ListPanel(this->m_panel.get());
        GoNow(ST(S_CREATE_DONE));
    }
    virtual void S_CREATE_DONE(bool) {
        if (UIWindowParts::CreationHeld(GetClassName())) return;  // a test holds the report
        send_creation_done();
        GoNextFrame(ST(S_HIDE1));
    }
    virtual void S_HIDE1(bool) {
        show(false);
        GoNextFrame(ST(S_WAIT_KICK));
    }
    virtual void S_WAIT_KICK(bool) {
        if (!this->m_kickcb) return;
        GoNextFrame(AfterKick());
    }
    virtual void S_SHOW(bool) {
        show(true);
        GoNextFrame(ST(S_WAIT_EVENT));
    }
    virtual void S_WAIT_EVENT(bool bFirst) {
        if (bFirst) m_evt.reset();
        if (!wait_action()) return;
        GoNow(ST(S_HIDE_CB));
    }
    virtual void S_HIDE_CB(bool) {
        show(false);
        CallKick();
        GoNextFrame(ST(S_WAIT_KICK));
    }
    virtual void S_END(bool) {}

protected:
    virtual const char* TemplateName() const = 0;
    // Buttons whose node name contains this word play the cancel sound.
    virtual const char* CancelWord() const { return "Exit"; }
    // The state between the kick and the showing.
    virtual State AfterKick() { return ST(S_SHOW); }

    // Calls m_kickcb once with the event's name and then clears it, so a kick assigned inside
    // the callback is lost. The call goes through a copy: the callback may assign the field.
    void CallKick() {
        auto cb = this->m_kickcb;
        if (cb) cb(m_evt ? m_evt->name : std::string());
        this->m_kickcb = nullptr;
    }
};

// States a derived window names from its own states.
#define WINDOW_ST(fn) MakeStateRef(static_cast<Base*>(this), &Base::fn, #fn)

template <class Contract>
engine::Canvas* UIWindowMachine<Contract>::m_canvas() const {
    UICmnEventMachine* host = m_uiCEM();
    return host ? host->m_canvas() : nullptr;
}

template <class Contract>
engine::Camera* UIWindowMachine<Contract>::m_camera() const {
    UICmnEventMachine* host = m_uiCEM();
    return host ? host->m_camera() : nullptr;
}

template <class Contract>
engine::Canvas* UIWindowMachine<Contract>::m_template() const {
    UICmnEventMachine* host = m_uiCEM();
    return host ? host->m_template.get() : nullptr;
}

template <class Contract>
void UIWindowMachine<Contract>::set_m_template(engine::Canvas* c) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = engine::Ref<engine::Canvas>(c);
}

template <class Contract>
StateManager* UIWindowMachine<Contract>::m_uimainsm() const {
    return MainEventMachine::GetStateManager("UIMainControl");
}

template <class Contract>
void UIWindowMachine<Contract>::send_creation_done() {
    UICmnEventMachine* host = m_uiCEM();
    if (host && host->m_create_done_cb) host->m_create_done_cb();
}

template <class Contract>
bool UIWindowMachine<Contract>::wait_action() {
    EventManager* q = GetEventManager();
    if (!q || !q->CUR) return false;
    // Any event closes the window; only a UI event carries a name for the callback.
    m_evt = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
    return true;
}

template <class Contract>
void UIWindowMachine<Contract>::S_CHECK_EXIST(bool) {
    this->m_panel = engine::Ref<engine::Node>(UIUtil::checkUIPanel(TemplateName()));
    GoNow(this->m_panel ? ST(S_SETEVENT) : ST(S_LOAD));
}
