/*
 * Lets the player replay events from a panel of tiles. Opening covers the screen, fills the tiles,
 * hides the stage animals and toggles the running script, then rests in S_WAIT_EVENT. A tile press
 * passes its event through G::album_request_event, waits for the event player and comes back by
 * S_SHOW; the exit button brings the animals and the script back, clears the tiles and shows an
 * advertisement if one is due. States that wait for an answer start the work on their first pass
 * and then poll a flag.
 */
#include "screens/UIAlbumControl.h"

#include <utility>

#include "behaviour/AnimalEventControl.h"
#include "behaviour/AnimalEventIniRead.h"
#include "behaviour/Move_CMD.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Button.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/SoundManager.h"
#include "model/G.h"
#include "screens/UICameraControl.h"
#include "services/AdMobInterstitialControl.h"
#include "session/TipsControl.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UIAlbumControl);

namespace {

// Climbs the parents from n. The root itself counts as inside, and a null n gives false.
bool Inside(const engine::Node* n, const engine::Node* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

}  // namespace

// ==== Creation ====

void UIAlbumControl::S_SETEVENT(bool) {
    engine::Node* panel = m_panel.get();
    m_org_button =
        engine::Ref<engine::Node>(panel ? HierarchyUtility::FindGameObject(panel, BUTTONITEMHEADERR) : nullptr);
    if (panel) {
        // The tile template stays unwired: a tile gets its wiring when it becomes pressable.
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) {
            if (m_org_button && Inside(b->node(), m_org_button.get())) continue;
            // Any name containing "Exit" gets the cancel sound, not just BUTTON_EXIT.
            if (b->node()->name().find("Exit") != std::string::npos)
                UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::CANCEL);
            else
                UGuiUtil::SetEventDefault(b, this, SoundManager::SE_KIND::ENTER_S);
        }
    }
    UIWindowParts::ListPanel(panel);
    GoNow(ST(S_0016));
}

void UIAlbumControl::S_0016(bool) {
    if (G::isSafeArea && m_panel) {
        UIUtil::SetSafeAreaUI(HierarchyUtility::FindGameObject(m_panel.get(), "Image_AlbumTop"), true);
        UIUtil::SetSafeAreaUI(HierarchyUtility::FindGameObject(m_panel.get(), "Image_AlbumBottom"), false);
    }
    GoNextFrame(ST(S_CREATE));
}

void UIAlbumControl::S_CREATE(bool) {
    AnimalEventIniRead::ReadListInfoAll(m_parentlist, m_childlist, m_familylist);
    // The album starts on the parent list; m_type also goes along when a play is recorded in
    // S_0004.
    m_type = AlbumType::Parent;
    MakeCurrent(m_type);
    GoNextFrame(WINDOW_ST(S_CREATE_DONE));
}

// ==== Opening ====

bool UIAlbumControl::Covered(bool bFirst) {
    // The fade starts only on the calling state's first pass, so the call can stand as a gate at
    // the top of every step. Without a fade object the answer is true at once, and the flow does
    // not hang.
    if (bFirst) Fade::FadeOut(Fade::DEFAILT_FADETIME);
    return !Fade::Find() || Fade::IsDoneFadeOut();
}

void UIAlbumControl::ShowStageAnimals(bool on) {
    G::set_main_animal_renders_onoff(on);
    G::set_child_animal_renders_onoff(on);
    G::set_baby_animal_renders_onoff(on);
}

// Sends the script the same request on opening and on leaving, with no direction given;
// m_bCmdpaused keeps the state it reports back. The flag is lowered before the request, so an
// answer that arrives within the call is not lost.
void UIAlbumControl::ToggleScript(bool UIAlbumControl::*flag) {
    this->*flag = false;
    // With no script there is nobody to answer, so the flag goes up here and the polling state can
    // move on.
    if (!Move_CMD::V) {
        m_bCmdpaused = false;
        this->*flag = true;
        return;
    }
    Move_CMD::V->PauseAndResume([self = engine::Ref<UIAlbumControl>(this), flag](bool paused) {
        // The answer may come after this screen is gone; the members are touched only while the
        // reference still holds.
        if (!self) return;
        self->m_bCmdpaused = paused;
        self.get()->*flag = true;
    });
}

void UIAlbumControl::S_RESET_FLAGS(bool) {
    // The AR warning is due again at each opening; after that m_arwarn limits it to the first
    // play.
    m_arwarn = false;
    m_need_ad = false;
    GoNextFrame(ST(S_FADE3D));
}

void UIAlbumControl::S_FADE3D(bool bFirst) {
    if (!Covered(bFirst)) return;
    GoNextFrame(ST(S_SETTEXT));
}

void UIAlbumControl::S_SETTEXT(bool) {
    UIUtil::FindAndSetText(m_panel.get(), "Text_AlbumTitle", TP::Get(TID::album_title));
    GoNextFrame(ST(S_SET_BUTTONS));
}

void UIAlbumControl::S_SET_BUTTONS(bool) {
    SetCounts();
    MakeTiles();
    GoNextFrame(ST(S_MAIN_ANIMAL_RENDER_OFF));
}

void UIAlbumControl::S_MAIN_ANIMAL_RENDER_OFF(bool bFirst) {
    if (bFirst) {
        // The events play copies of the hamsters in the same cage.
        ShowStageAnimals(false);
        ToggleScript(&UIAlbumControl::m_bS_MAIN_ANIMAL_RENDER_OFF);
    }
    if (!m_bS_MAIN_ANIMAL_RENDER_OFF) return;  // the script has not answered yet
    GoNextFrame(ST(S_SHOW1));
}

void UIAlbumControl::S_SHOW1(bool) {
    show(true);
    // Pushes and pops must stay paired: S_HIDE_CB1 pops before a play, S_SHOW pushes after it, and
    // S_HIDE_CB pops on leaving.
    G::current_ui_push(ClassName);
    GoNextFrame(ST(S_FADE3D1));
}

void UIAlbumControl::S_FADE3D1(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_SHOWTIPS));
}

void UIAlbumControl::S_SHOWTIPS(bool bFirst) {
    if (bFirst) {
        m_S_SHOWTIPS = false;
        // Without the tips control no callback would ever raise the flag, so it is raised
        // directly.
        if (TipsControl::V)
            TipsControl::V->m_reqcb = RaiseFlag(this, &UIAlbumControl::m_S_SHOWTIPS);
        else
            m_S_SHOWTIPS = true;
    }
    if (!m_S_SHOWTIPS) return;
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIAlbumControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!wait_action()) return;
    // The name is copied because it is needed several frames later, when S_SET_REQEVENT1 cuts the
    // event out of it.
    m_pressed = m_evt ? m_evt->name : std::string();
    // The pressed tile's title goes with the event, for the share text.
    if (m_pressed.rfind(BUTTONITEMHEADERR, 0) == 0) {
        if (engine::Node* tile = HierarchyUtility::FindGameObject(m_panel.get(), m_pressed)) {
            engine::Node* title = HierarchyUtility::FindGameObject(tile, "Text_MovieTitle");
            if (auto* t = title ? title->GetComponent<engine::Text>() : nullptr)
                G::album_request_event_localizedtext = t->text;
        }
    }
    struct Branch {
        const char* name;
        State next;
    };
    const Branch branches[] = {{BUTTON_EXIT, ST(S_MAIN_ANIMAL_RENDER_ON)},
                               {"Button_ParentMovie", ST(S_ALBUMTYPE1)},
                               {"Button_ChildMovie", ST(S_ALBUMTYPE2)},
                               {"Button_FamilyMovie", ST(S_ALBUMTYPE3)}};
    for (const Branch& b : branches) {
        if (m_pressed != b.name) continue;
        GoNextFrame(b.next);
        return;
    }
    // A tile names its event after the "@"; any other name is no tile.
    if (m_pressed.find('@') == std::string::npos) {
        // The state is not left here, so the reset under bFirst will not run again; the ignored
        // event has to be cleared by hand before the next wait.
        m_evt.reset();
        return;
    }
    GoNextFrame(ST(S_WARMING1));
}

// ==== A play ====

void UIAlbumControl::S_WARMING1(bool) { GoNextFrame(m_arwarn ? ST(S_FADE3D4) : ST(S_WARMING)); }

void UIAlbumControl::S_WARMING(bool bFirst) {
    if (bFirst) {
        m_S_WARMING = false;
        UIUtil::ShowMsgwin(TP::Get(TID::ar_warning_1), RaiseFlag(this, &UIAlbumControl::m_S_WARMING));
    }
    if (!m_S_WARMING) return;
    // Set once the message has been answered; later plays then go from S_WARMING1 directly to the
    // fade.
    m_arwarn = true;
    GoNextFrame(ST(S_FADE3D4));
}

void UIAlbumControl::S_FADE3D4(bool bFirst) {
    if (!Covered(bFirst)) return;
    GoNextFrame(ST(S_HIDE_CB1));
}

void UIAlbumControl::S_HIDE_CB1(bool) {
    show(false);
    G::current_ui_pop();
    GoNextFrame(ST(S_SET_REQEVENT1));
}

void UIAlbumControl::S_SET_REQEVENT1(bool) {
    // Takes what follows the first "@": "Tile@abc" gives "abc". S_WAIT_EVENT lets only names with
    // an "@" come this far; without one, npos + 1 would wrap to 0 and the whole name would be
    // taken.
    G::album_request_event = m_pressed.substr(m_pressed.find('@') + 1);
    GoNextFrame(ST(S_SHOW_UICAMERA));
}

void UIAlbumControl::S_SHOW_UICAMERA(bool) {
    if (UICameraControl* cam = UICameraControl::V) {
        cam->Show(true);
        cam->ShowSwitch(G::IsSI_event(G::album_request_event.value_or("")));
    }
    GoNextFrame(ST(S_KICK_UICAMERA));
}

// Does no work of its own; GoNow runs S_FADE3D5 in the same frame.
void UIAlbumControl::S_KICK_UICAMERA(bool) { GoNow(ST(S_FADE3D5)); }

void UIAlbumControl::S_FADE3D5(bool) {
    Fade3D::FadeIn();
    GoNextFrame(ST(S_0002));
}

void UIAlbumControl::S_0002(bool bFirst) {
    if (bFirst) {
        m_bEvDone = false;
        // The flag is lowered before the callback is handed over. With no event player it goes up
        // at once, and the flow passes on to S_0004.
        if (AnimalEventControl* player = AnimalEventControl::V)
            player->m_reqcb = RaiseFlag(this, &UIAlbumControl::m_bEvDone);
        else
            m_bEvDone = true;
    }
    if (!m_bEvDone) return;  // the event plays
    GoNextFrame(ST(S_0004));
}

void UIAlbumControl::S_0004(bool) {
    LogicUtil::Set_event_played_makeplayed_dic(G::album_request_event.value_or(""), m_type);
    // From here to S_SHOW the states are chained by GoNow, so recording the play, updating its
    // tile, hiding the camera layer and showing the album again fall in one frame.
    GoNow(ST(S_UPDATE_BUTTON));
}

void UIAlbumControl::S_UPDATE_BUTTON(bool) {
    // An event without a tile is only logged; the album still comes back.
    if (!MarkPlayed(G::album_request_event.value_or(""))) Debug::LogError(ERR_NO_TILE);
    GoNow(ST(S_0003));
}

void UIAlbumControl::S_0003(bool) {
    if (UICameraControl* cam = UICameraControl::V) cam->Show(false);
    GoNow(WINDOW_ST(S_SHOW));
}

void UIAlbumControl::S_SHOW(bool) {
    // The way back from a play keeps the existing tiles and skips the script request and the tips
    // of the first opening.
    show(true);
    G::current_ui_push(ClassName);
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

// ==== Leaving ====

void UIAlbumControl::S_MAIN_ANIMAL_RENDER_ON(bool bFirst) {
    if (bFirst) {
        // Undoes S_MAIN_ANIMAL_RENDER_OFF by showing the animals and sending the script its second
        // request.
        ShowStageAnimals(true);
        ToggleScript(&UIAlbumControl::m_bS_MAIN_ANIMAL_RENDER_ON);
    }
    if (!m_bS_MAIN_ANIMAL_RENDER_ON) return;
    GoNextFrame(ST(S_FADE3D3));
}

void UIAlbumControl::S_FADE3D3(bool bFirst) {
    if (!Covered(bFirst)) return;
    GoNextFrame(ST(S_CLEAR_BUTTONS));
}

void UIAlbumControl::S_CLEAR_BUTTONS(bool) {
    ClearTiles();
    GoNextFrame(ST(S_CHECK_AD));
}

void UIAlbumControl::S_CHECK_AD(bool) { GoNextFrame(m_need_ad ? ST(S_CHECKADLIMIT) : ST(S_SKIP)); }

void UIAlbumControl::S_CHECKADLIMIT(bool) {
    // Reached only when m_need_ad is set; while the limit has not expired, the album closes
    // without an advertisement.
    GoNextFrame(G::bAdvertisementLimitExpired() ? ST(S_MSG) : WINDOW_ST(S_HIDE_CB));
}

void UIAlbumControl::S_MSG(bool bFirst) {
    if (bFirst) {
        // The screen is still covered since S_FADE3D3, so the fade is lifted for the message.
        Fade::FadeIn();
        show(false);
        m_S_MSG = false;
        UIUtil::ShowMsgwin(TP::Get(TID::album_add_msg), RaiseFlag(this, &UIAlbumControl::m_S_MSG));
    }
    if (!m_S_MSG) return;
    GoNextFrame(ST(S_SHOWAD));
}

// Restores the volume even if the screen disappears while the advertisement runs: the level is
// passed by value, and only the final flag needs self.
engine::Routine UIAlbumControl::WaitInterstitial(engine::Ref<UIAlbumControl> self, float volume) {
    while (self && !self->m_interst_done) co_await engine::NextFrame{};
    SoundManager::SetMasterVolume(volume);
    if (self) self->m_S_SHOWAD = true;
}

void UIAlbumControl::S_SHOWAD(bool bFirst) {
    if (bFirst) {
        m_S_SHOWAD = false;
        m_interst_done = false;
        // The level must be read before muting, or silence would be what gets restored.
        m_vol = SoundManager::m_masterVolume;
        SoundManager::SetMasterVolume(0.0f);
        if (AdMobInterstitialControl* ad = AdMobInterstitialControl::V) {
            ad->m_req = AdMobInterstitialControl::REQ::play;
            ad->m_reqcb = RaiseFlag(this, &UIAlbumControl::m_interst_done);
        } else {
            m_interst_done = true;
        }
        // The routine runs on another component than this screen. With no host at all, the volume
        // is restored at once and the state does not wait.
        engine::Component* host = G::mono ? G::mono.get() : static_cast<engine::Component*>(m_uiCEM());
        if (host)
            host->StartRoutine(WaitInterstitial(engine::Ref<UIAlbumControl>(this), m_vol));
        else {
            SoundManager::SetMasterVolume(m_vol);
            m_S_SHOWAD = true;
        }
    }
    if (!m_S_SHOWAD) return;
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

void UIAlbumControl::S_SKIP(bool) { GoNextFrame(WINDOW_ST(S_HIDE_CB)); }

void UIAlbumControl::S_HIDE_CB(bool) {
    // All ways out of the album meet here. After S_MSG the panel is hidden already, but the name
    // pushed for it is still to be popped.
    show(false);
    G::current_ui_pop();
    CallKick();
    GoNextFrame(ST(S_FADE3D6));
}

void UIAlbumControl::S_FADE3D6(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_BACKTO_WAIT));
}

void UIAlbumControl::S_BACKTO_WAIT(bool) { GoNow(WINDOW_ST(S_WAIT_KICK)); }
