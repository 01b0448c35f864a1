/*
 * Runs the tutorial screen's state machine and switches the parts of its panel. After S_INIT the
 * window's own states lead to S_SETEVENT and S_ADJUST; from then on the machine circles from
 * waiting for a kick to waiting for a press to answering it. Node lookups share m_panel, and
 * m_kickcb is what opens a round. Until the panel exists Find gives null, and show_parts throws.
 */
#include "tutorial/UITutoControl.h"

#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UITutoControl);

UITutoControl::~UITutoControl() {
    // V is cleared only while it still names this screen; a newer one that has set V in its own
    // S_INIT stays reachable.
    if (V == this) V = nullptr;
}

engine::Node* UITutoControl::Find(const std::string& name) const {
    engine::Node* panel = m_panel.get();
    return panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
}

void UITutoControl::show_parts(const std::string& name, bool b) {
    engine::Node* n = Find(name);
    if (!n) throw std::runtime_error(kMissingPart + name);
    n->SetActive(b);
}

const std::vector<std::string>& UITutoControl::AllParts() {
    static const std::vector<std::string> parts = {
        "Image_ExplanationBG",        "Image_TutorialBG",          "Image_NamingBG",        "Image_AgreeBG",
        "Image_TutorialEpisode",      "Image_TutorialWindowTap",   "Image_LanguageBG",      "Image_ButtonTutorialWindowBG",
        kMarkerParent,                "Image_TutorialWindowButton", "Image_GuidWindow",     "Image_TypeSelectBG",
        "Image_TypeDecideBG",         "Image_TransBG",             "Image_WhiteBG",         "Image_GenderSelectBG",
        "Image_GenderDecideBG",       "Image_StartSelectBG"};
    return parts;
}

void UITutoControl::hide_all() {
    // A part the panel lacks throws here, and the parts after it in the list are left as they
    // were.
    for (const std::string& part : AllParts()) show_parts(part, false);
}

void UITutoControl::move_serifwindow(float x, float y, float z) {
    engine::Node* w = Find("Image_TutorialWindowTap");
    if (!w) return;
    w->SetPosition(engine::Vec3(x, y, z));
    // The rectangle follows, or the next layout pass would put the window back.
    if (engine::RectTransform* r = engine::RectOf(w)) r->SetLocalPivotPosition(engine::Vec2(w->localPosition()));
}

SoundManager::SE_KIND UITutoControl::SoundOf(const std::string& buttonName) {
    // Case-sensitive and in this order: "Button_TutorialTextNo…" would cancel before it pages.
    if (buttonName.find("NO") != std::string::npos) return SoundManager::SE_KIND::CANCEL;
    if (buttonName.find("Next") != std::string::npos || buttonName.find("Back") != std::string::npos)
        return SoundManager::SE_KIND::NONE;
    return SoundManager::SE_KIND::ENTER_S;
}

// ==== The machine ====

void UITutoControl::S_INIT(bool) {
    V = this;
    // A callback assigned before this state is dropped, so kick only after initialisation.
    m_kickcb = nullptr;
    GoNow(WINDOW_ST(S_CHECK_EXIST));
}

void UITutoControl::S_SETEVENT(bool) {
    if (engine::Node* panel = m_panel.get())
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true))
            UGuiUtil::SetEvent(b, this, SoundOf(b->node()->name()));
    // Adds a listener to the naming field on each call, so this state is meant to run once per
    // panel.
    LimitNameField();
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(ST(S_ADJUST));
}

void UITutoControl::S_ADJUST(bool) {
    // The markers at the header hang below the banner the home screen makes room for.
    if (engine::Node* top = Find("ImageTutorialMakerTop")) {
        engine::Vec3 p = top->localPosition();
        // A relative shift: with a banner height of 50, a y of 300 becomes 250, and running the
        // state again would lower it to 200. The rectangle gets the same shift.
        p.y -= G::ad_banner_height;
        top->SetLocalPosition(p);
        if (engine::RectTransform* r = engine::RectOf(top)) r->anchoredPosition.y -= G::ad_banner_height;
    }
    GoNow(WINDOW_ST(S_CREATE_DONE));
}

void UITutoControl::S_WAIT_KICK(bool) {
    if (!m_kickcb) return;  // nothing to do yet
    GoNow(ST(S_SETUPMODE));
}

void UITutoControl::S_SETUPMODE(bool) { GoNow(ST(S_WAIT_EVENT)); }

void UITutoControl::S_WAIT_EVENT(bool bFirst) {
    // Forgets the press of the round before, which would otherwise be taken for this round's
    // answer.
    if (bFirst) m_evt.reset();
    if (!wait_action()) return;  // nothing to do yet
    if (m_evt) Debug::Log(m_evt->name);
    GoNow(ST(S_RETURN_CB));
}

void UITutoControl::S_RETURN_CB(bool) {
    // The panel stays as the flows left it: they alone show and hide it.
    CallKick();
    // The step to the next frame keeps an answer and the following round out of the same frame.
    GoNextFrame(ST(S_WAIT_KICK));
}
