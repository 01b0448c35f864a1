/*
 * Runs the birth screen as a chain of states, from building the panel to handing the result back.
 * The chain rests in S_WAIT_KICK1 until m_kickcb is set, and S_HIDE_CB empties it again before
 * returning there. Story and details share the page helpers, each with its own TextPageRun, and
 * bEndText decides whether a set goes on or is left. The 3D scene is asked for through
 * birth_event_start, and the states poll m_birthevent_done for its answer. The coat fetch runs
 * beside the chain as a routine of its own.
 */
#include "family/UIBirthControl.h"

#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "family/AnimalGrowthControl.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UIMainControl.h"
#include "stage/RemoteSkinSaveControl.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UIBirthControl);

UIBirthControl::~UIBirthControl() = default;

UICmnEventMachine* UIBirthControl::m_uiCEM() const { return static_cast<UICmnEventMachine*>(m_parent); }

void UIBirthControl::show(bool b) {
    if (engine::Node* panel = m_panel.get()) panel->SetActive(b);
}

void UIBirthControl::SetActive(const char* node, bool on) {
    // A missing panel is passed over silently; a panel without the node is logged, since that
    // means the template and the names here disagree.
    engine::Node* n = m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), node) : nullptr;
    if (n)
        n->SetActive(on);
    else if (m_panel)
        Debug::LogError(std::string("UIBirthControl: no node ") + node + " in " + TEMPLATE_NAME);
}

// ---- Pages

void UIBirthControl::FirstPage(bool isDetails) {
    // Clears bEndText as well, because the story leaves it true when the details begin.
    Pages(isDetails).Restart();
    bEndText = false;
    ShowPage(isDetails);
}

void UIBirthControl::NextPage(bool isDetails) {
    // With two pages, the first step from page 1 shows page 2 and leaves bEndText false; the next
    // step finds the last page on show and sets it.
    TextPageRun& run = Pages(isDetails);
    run.Next();
    bEndText = run.Ended();
    ShowPage(isDetails);
}

void UIBirthControl::PrevPage(bool isDetails) {
    Pages(isDetails).Back();
    ShowPage(isDetails);
}

void UIBirthControl::ShowPage(bool isDetails) {
    TextPageRun& run = Pages(isDetails);
    run.Go(run.Page());
    m_msg_id = run.Page();
    UGuiUtil::SetText(m_panel.get(), run.Text(), std::string(isDetails ? TEXT_DETAILS : TEXT_STORY));
}

void UIBirthControl::ShowAboutWindow(bool on) {
    engine::Node* w = m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), WINDOW_ABOUT) : nullptr;
    if (!w) {
        if (m_panel) Debug::LogError(std::string("UIBirthControl: no node ") + WINDOW_ABOUT + " in " + TEMPLATE_NAME);
        return;
    }
    // The texts go in before the window is activated, so it does not appear with the template's
    // wording. Hiding leaves them as they are.
    if (on) {
        UGuiUtil::SetText(w, TP::Get(TID::birth_details), std::string("Text_BirthAbout"));
        UGuiUtil::SetText(w, TP::Get(TID::g_yes), std::string("Text_YES"));
        UGuiUtil::SetText(w, TP::Get(TID::g_no), std::string("Text_NO"));
    }
    w->SetActive(on);
}

// Accepts an event named a, or b when b is given, and keeps it in m_evt, where S_HIDE_CB later
// reads the name for the callback. Other events leave m_evt untouched.
std::shared_ptr<MainStateEvent> UIBirthControl::TakeButton(const char* a, const char* b) {
    auto evt = std::dynamic_pointer_cast<MainStateEvent>(GetEventManager() ? GetEventManager()->CUR : nullptr);
    if (!evt || (evt->name != a && (!b || evt->name != b))) return nullptr;
    m_evt = evt;
    return evt;
}

// ---- The growth and birth scene, and the coat fetch

void UIBirthControl::birth_event_start(bool entry) {
    // The direction is set and the flag lowered before the request is assigned: the player acts on
    // m_reqcb, and a flag left true from the previous call would let the waiting state pass at
    // once.
    AnimalGrowthControl::SetEntry(entry);
    m_birthevent_done = false;
    // Without the scene player there is nothing to wait for.
    if (!AnimalGrowthControl::V) {
        m_birthevent_done = true;
        return;
    }
    AnimalGrowthControl::V->m_reqcb = RaiseFlag(this, &UIBirthControl::m_birthevent_done);
}

void UIBirthControl::check_birth(std::function<void(std::optional<bool>)> answer) {
    m_birth_err.clear();
    // The routine runs on G::mono and not on this screen, so it can outlive the screen; hence the
    // Ref instead of a plain pointer.
    if (G::mono) G::mono->StartRoutine(CheckBirth(engine::Ref<UIBirthControl>(this), std::move(answer)));
}

engine::Routine UIBirthControl::CheckBirth(engine::Ref<UIBirthControl> self,
                                           std::function<void(std::optional<bool>)> answer) {
    co_await engine::WaitSeconds{CHECK_BIRTH_DELAY};
    auto done = std::make_shared<bool>(false);
    auto tex = std::make_shared<std::shared_ptr<engine::Texture>>();
    // Starts as a failure, so a fetcher that is absent, or goes away before answering, ends in
    // answer(false). An empty string means success. The three values are shared because the
    // callback may run after this routine has stopped waiting.
    auto err = std::make_shared<std::string>("no coat fetcher");
    if (RemoteSkinSaveControl* r = RemoteSkinSaveControl::V) {
        r->m_reqmode = RemoteSkinSaveControl::REQMODE::get_koham_skin;
        r->m_skin = G::pp() ? G::pp()->cur_koham_skin() : std::string();
        // The answer is read inside the callback: the fields belong to the next request after it.
        r->m_reqcb = [done, tex, err] {
            *tex = RemoteSkinSaveControl::V ? RemoteSkinSaveControl::V->m_tex : nullptr;
            *err = RemoteSkinSaveControl::V ? RemoteSkinSaveControl::V->m_err : std::string("no coat fetcher");
            *done = true;
        };
        while (!*done && RemoteSkinSaveControl::V) co_await engine::NextFrame{};
    }
    // Looked up only after the waits, as the screen may have gone meanwhile. The answer is given
    // either way.
    UIBirthControl* s = self.get();
    if (err->empty()) {
        // A static member, so the coat is stored even when the screen no longer exists.
        m_child_tex = *tex;
        if (answer) answer(true);
        co_return;
    }
    Debug::Log(*err);
    if (s) s->m_birth_err = BIRTH_ERR;
    if (answer) answer(false);
}

// ---- Creation

void UIBirthControl::S_START(bool) { GoNow(ST(S_INIT)); }

void UIBirthControl::S_INIT(bool) {
    m_kickcb = nullptr;
    GoNow(ST(S_CHECK_EXIST));
}

void UIBirthControl::S_CHECK_EXIST(bool) {
    // A panel already in the scene is used as it is, which skips loading and cloning the template.
    m_panel = UIUtil::checkUIPanel(TEMPLATE_NAME);
    GoNow(m_panel ? ST(S_SETEVENT) : ST(S_LOAD));
}

void UIBirthControl::S_LOAD(bool) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    GoNextFrame(ST(S_COPY));
}

// While the clone fails the machine stays here and tries again on each call, but the error is
// logged on the first one only.
void UIBirthControl::S_COPY(bool bFirst) {
    UICmnEventMachine* host = m_uiCEM();
    engine::Canvas* tpl = host ? host->m_template.get() : nullptr;
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    if (tpl && canvas) m_panel = UGuiUtil::FindAndClone(tpl->node(), "Panel", canvas->node());
    // Without the template's panel there is nothing to show, and no later state may run.
    if (!m_panel) {
        if (bFirst) Debug::LogError(std::string("UIBirthControl: no panel in the template ") + TEMPLATE_NAME);
        return;
    }
    GoNextFrame(ST(S_SETEVENT));
}

void UIBirthControl::S_SETEVENT(bool) {
    // True takes in inactive buttons too, so those of windows still hidden get their events. A
    // name containing "Exit" gets the cancel sound.
    for (engine::Button* b : m_panel->GetComponentsInChildren<engine::Button>(true)) {
        const bool exit = b->node()->name().find("Exit") != std::string::npos;
        UGuiUtil::SetEvent(b, this, exit ? SoundManager::SE_KIND::CANCEL : SoundManager::SE_KIND::ENTER_S);
    }
    UIMainControl::panel_list.emplace_back(m_panel.get());
    GoNow(ST(S_CREATE_DONE));
}

void UIBirthControl::S_CREATE_DONE(bool) {
    // The host hears of the creation while the panel is still active; S_HIDE1 hides it a frame
    // later.
    if (UICmnEventMachine* host = m_uiCEM(); host && host->m_create_done_cb) host->m_create_done_cb();
    GoNextFrame(ST(S_HIDE1));
}

void UIBirthControl::S_HIDE1(bool) {
    show(false);
    GoNextFrame(ST(S_WAIT_KICK1));
}

// ---- Opening

void UIBirthControl::S_WAIT_KICK1(bool) {
    if (!m_kickcb) return;  // nothing to do yet
    GoNextFrame(ST(S_FADEOUT));
}

// The fade starts once and is then polled. Everything up to S_FADEIN happens behind the closed
// cover.
void UIBirthControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOutSmooth();
    if (!Fade::IsDoneFadeOut()) return;  // the cover closes
    Fade3D::Show();
    GoNextFrame(ST(S_HOME_OFF));
}

void UIBirthControl::S_HOME_OFF(bool) {
    UIUtil::HomeShow(false);
    GoNextFrame(ST(S_SHOW_BUTTON1));
}

// Restores the story layout on every opening, since a visit that read the details left the story
// image and the tap button off.
void UIBirthControl::S_SHOW_BUTTON1(bool) {
    SetActive(IMAGE_STORY, true);
    SetActive(IMAGE_DETAILS, false);
    SetActive(BUTTON_TAP, true);
    GoNextFrame(ST(S_SHOW));
}

void UIBirthControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_CALL_GROWTH_EVENT2));
}

// Holds the cover closed until the scene has called back, so the fade in does not reveal a
// half-built scene.
void UIBirthControl::S_CALL_GROWTH_EVENT2(bool bFirst) {
    if (bFirst) birth_event_start(true);
    if (!m_birthevent_done) return;  // the birth scene is built
    GoNextFrame(ST(S_SET_FIRST_TEST));
}

void UIBirthControl::S_SET_FIRST_TEST(bool) {
    FirstPage(false);
    GoNextFrame(ST(S_FADEIN));
}

void UIBirthControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // the cover opens
    GoNextFrame(ST(S_WAIT_EVENT2));
}

// ---- The story and the question

void UIBirthControl::S_WAIT_EVENT2(bool bFirst) {
    // Drops the event of an earlier step, so m_evt holds only what is pressed from here on.
    if (bFirst) m_evt = nullptr;
    if (!TakeButton(BUTTON_TAP)) return;  // the player reads
    GoNow(ST(S_NEXT_TEXT));
}

void UIBirthControl::S_NEXT_TEXT(bool) {
    NextPage(false);
    // bEndText is fresh from NextPage: the tap made on the last page opens the question instead of
    // turning a page.
    GoNextFrame(bEndText ? ST(S_SHOW_WINDOW) : ST(S_WAIT_EVENT2));
}

void UIBirthControl::S_SHOW_WINDOW(bool) {
    ShowAboutWindow(true);
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UIBirthControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt = nullptr;
    const auto evt = TakeButton(BUTTON_YES, BUTTON_NO);
    if (!evt) return;  // the player decides
    // Yes leads to the details, No straight to the closing; the window is hidden on both ways.
    GoNow(evt->name == BUTTON_YES ? ST(S_HIDE_BUTTON) : ST(S_SHOW_WINDOW1));
}

// ---- The details

void UIBirthControl::S_HIDE_BUTTON(bool) {
    ShowAboutWindow(false);
    SetActive(IMAGE_STORY, false);
    SetActive(IMAGE_DETAILS, true);
    SetActive(BUTTON_TAP, false);
    FirstPage(true);
    GoNextFrame(ST(S_WAIT_EVENT1));
}

void UIBirthControl::S_WAIT_EVENT1(bool bFirst) {
    if (bFirst) m_evt = nullptr;
    const auto evt = TakeButton(BUTTON_NEXT, BUTTON_BACK);
    if (!evt) return;  // the player reads
    GoNow(evt->name == BUTTON_NEXT ? ST(S_NEXT_TEXT1) : ST(S_BACK_TEXT));
}

void UIBirthControl::S_NEXT_TEXT1(bool) {
    NextPage(true);
    GoNextFrame(bEndText ? ST(S_CALL_GROWTH_EVENT1) : ST(S_WAIT_EVENT1));
}

void UIBirthControl::S_BACK_TEXT(bool) {
    // bEndText needs no reset here: it is still false, as a true value would have sent
    // S_NEXT_TEXT1 to the closing.
    PrevPage(true);
    GoNextFrame(ST(S_WAIT_EVENT1));
}

// ---- Closing

void UIBirthControl::S_SHOW_WINDOW1(bool) {
    ShowAboutWindow(false);
    GoNextFrame(ST(S_CALL_GROWTH_EVENT1));
}

// Both ways out meet here, the No and the end of the details. The panel stays up until the scene
// has answered.
void UIBirthControl::S_CALL_GROWTH_EVENT1(bool bFirst) {
    if (bFirst) birth_event_start(false);
    if (!m_birthevent_done) return;  // the birth scene goes, under the cover
    GoNextFrame(ST(S_PANEL_OFF));
}

void UIBirthControl::S_PANEL_OFF(bool) {
    show(false);
    UIUtil::HomeShow(true);
    GoNextFrame(ST(S_HIDE_CB));
}

void UIBirthControl::S_HIDE_CB(bool) {
    show(false);
    // Cleared after the call: a kick written from inside the callback is lost.
    if (m_kickcb) m_kickcb(m_evt ? m_evt->name : std::string());
    m_kickcb = nullptr;
    GoNextFrame(ST(S_WAIT_KICK1));
}

void UIBirthControl::S_END(bool) {}
