#include "screens/UIAlbumControl.h"

#include <utility>

#include "behaviour/AnimalEventControl.h"
#include "behaviour/Move_CMD.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "screens/UICameraControl.h"
#include "util/HierarchyUtility.h"

HAM_REGISTER_MACHINE(UIAlbumControl);

std::string UIAlbumControl::EventTitle(const std::string& motion) {
    const AnimalEventControl* player = AnimalEventControl::V;
    if (!player || !player->m_gtitems) return motion;
    for (const EventGetTimiingItem& it : *player->m_gtitems) {
        if (it.motion != motion) continue;
        switch (G::language()) {
        case Lang::JP: return it.event_j;
        case Lang::ENG: return it.event_e;
        case Lang::SC: return it.event_sc;
        case Lang::TC: return it.event_tc;
        case Lang::K: return it.event_k;
        default: return motion;
        }
    }
    return motion;
}

void UIAlbumControl::BuildPanel() {
    auto* host = UIWindowParts::Host(*this);
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    if (!canvas) return;
    engine::Node* panel = UIWindowParts::CopyPanel(UIWindowParts::LoadTemplate(TEMPLATE_NAME), canvas, TEMPLATE_NAME);
    if (!panel) return;
    panel->SetName(std::string("Panel_") + TEMPLATE_NAME);
    m_panel = engine::Ref<engine::Node>(panel);
    m_org_button = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(panel, BUTTONITEMHEADERR));
    if (engine::Node* exit = HierarchyUtility::FindGameObject(panel, BUTTON_EXIT)) {
        if (auto* b = exit->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { m_pressed.emplace_back(BUTTON_EXIT); });
    }
    if (engine::Node* org = m_org_button.get()) org->SetActive(false);
    UIWindowParts::ListPanel(panel);
}

void UIAlbumControl::MakeTiles() {
    for (auto& tile : m_copy_buttons)
        if (engine::Node* n = tile.get()) engine::Node::DestroyImmediate(n);
    m_copy_buttons.clear();
    engine::Node* org = m_org_button.get();
    const AnimalEventControl* player = AnimalEventControl::V;
    if (!org || !player || !player->m_gtitems) return;
    for (const EventGetTimiingItem& it : *player->m_gtitems) {
        engine::Node* tile = engine::Node::Instantiate(org, org->parent(), false);
        tile->SetName(COPY_HEADER + it.motion);
        tile->SetActive(true);
        if (engine::Node* t = HierarchyUtility::FindGameObject(tile, "Text_MovieTitle"))
            if (auto* text = t->GetComponent<engine::Text>()) text->text = EventTitle(it.motion);
        UIWindowParts::ShowNode(tile, "Image_SIIcon", it.si);
        if (auto* b = tile->GetComponent<engine::Button>())
            b->onClick.AddListener([this, name = tile->name()] { m_pressed.push_back(name); });
        m_copy_buttons.emplace_back(tile);
    }
}

void UIAlbumControl::S_START(bool) {
    BuildPanel();
    GoNextFrame(ST(S_CREATE_DONE));
    NoWait();
}

void UIAlbumControl::S_CREATE_DONE(bool) {
    if (auto* host = UIWindowParts::Host(*this); host && host->m_create_done_cb) host->m_create_done_cb();
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    GoNextFrame(ST(S_WAIT_KICK));
}

void UIAlbumControl::S_WAIT_KICK(bool) {
    if (!m_kickcb) return;
    ++m_kick_count;
    MakeTiles();
    // While the album is open the stage's hamsters are hidden and stand still: the events play
    // copies of them in the same cage.
    ShowStageAnimals(false);
    if (Move_CMD::V) Move_CMD::V->PauseAndResume([](bool) {});
    if (engine::Node* p = m_panel.get()) p->SetActive(true);
    m_pressed.clear();
    GoNextFrame(ST(S_WAIT_BUTTON));
}

void UIAlbumControl::ShowStageAnimals(bool on) {
    G::set_main_animal_renders_onoff(on);
    G::set_child_animal_renders_onoff(on);
    G::set_baby_animal_renders_onoff(on);
}

void UIAlbumControl::S_WAIT_BUTTON(bool) {
    if (m_pressed.empty()) return;
    const std::string name = m_pressed.front();
    m_pressed.clear();
    if (name == BUTTON_EXIT) {
        GoNextFrame(ST(S_EXIT));
        return;
    }
    const size_t at = name.find('@');
    if (at == std::string::npos) return;
    m_event = name.substr(at + 1);
    GoNextFrame(ST(S_EVENT_COVER));
}

void UIAlbumControl::S_EVENT_COVER(bool) {
    Fade::Hide();
    GoNextFrame(ST(S_EVENT_REQ));
}

void UIAlbumControl::S_EVENT_REQ(bool) {
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    G::album_request_event = m_event;
    G::album_request_event_localizedtext = EventTitle(m_event);
    if (UICameraControl* cam = UICameraControl::V) {
        cam->Show(true);
        cam->ShowSwitch(G::IsSI_event(m_event));
    }
    Fade3D::FadeIn();
    m_bEventDone = false;
    if (AnimalEventControl* player = AnimalEventControl::V) {
        player->m_reqcb = RaiseFlag(this, &UIAlbumControl::m_bEventDone);
    } else {
        m_bEventDone = true;
    }
    GoNextFrame(ST(S_EVENT_WAIT));
}

void UIAlbumControl::S_EVENT_WAIT(bool) {
    if (!m_bEventDone) return;
    LogicUtil::Set_event_played_makeplayed_dic(m_event, m_type);
    if (UICameraControl* cam = UICameraControl::V) cam->Show(false);
    MakeTiles();
    if (engine::Node* p = m_panel.get()) p->SetActive(true);
    m_pressed.clear();
    GoNextFrame(ST(S_WAIT_BUTTON));
}

void UIAlbumControl::S_EXIT(bool) {
    ShowStageAnimals(true);
    if (Move_CMD::V) Move_CMD::V->PauseAndResume([](bool) {});
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    auto cb = std::exchange(m_kickcb, nullptr);
    if (cb) cb(BUTTON_EXIT);
    GoNextFrame(ST(S_WAIT_KICK));
}

void UIAlbumControl::S_END(bool) {}
