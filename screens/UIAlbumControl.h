#pragma once
// The album ("albumUI_Group"): three tabs, one per event list (the parent's, the child's, the
// family's), each with its unlocked count, and a tile per event valid for the animal raised:
// locked, new or played (with its thumbnail). Pressing an unlocked tile plays its event on the
// stage under the camera overlay; the first play is stamped and earns closeness. While it is
// open the home hamsters are hidden and their script is paused. Leaving after a shared picture,
// once the ad-free date has passed, shows a notice and a muted interstitial.
//
//   G::current_ui_push("UIAlbumControl");
//   album->m_kickcb = [this](const std::string&) { m_bAlbum_done = true; };
//
// Chains (UIAlbumControl.cpp opening and leaving, UIAlbumControlTiles.cpp the tabs and tiles):
//   creation: S_START > S_INIT > S_CHECK_EXIST > (S_LOAD > S_COPY >) S_SETEVENT > S_0016 > S_CREATE >
//             S_CREATE_DONE > S_HIDE1 > S_WAIT_KICK
//   opening:  S_WAIT_KICK > S_RESET_FLAGS > S_FADE3D > S_SETTEXT > S_SET_BUTTONS > S_MAIN_ANIMAL_RENDER_OFF >
//             S_SHOW1 > S_FADE3D1 > S_SHOWTIPS > S_WAIT_EVENT
//   tab:      S_WAIT_EVENT > S_ALBUMTYPE1 | S_ALBUMTYPE2 | S_ALBUMTYPE3 > S_SET_BUTTONS1 > S_WAIT_EVENT
//   play:     S_WAIT_EVENT > S_WARMING1 (> S_WARMING) > S_FADE3D4 > S_HIDE_CB1 > S_SET_REQEVENT1 >
//             S_SHOW_UICAMERA > S_KICK_UICAMERA > S_FADE3D5 > S_0002 > S_0004 > S_UPDATE_BUTTON > S_0003 >
//             S_SHOW > S_WAIT_EVENT
//   leaving:  S_WAIT_EVENT > S_MAIN_ANIMAL_RENDER_ON > S_FADE3D3 > S_CLEAR_BUTTONS > S_CHECK_AD >
//             (S_CHECKADLIMIT > S_MSG > S_SHOWAD | S_SKIP) > S_HIDE_CB > S_FADE3D6 > S_BACKTO_WAIT > S_WAIT_KICK
#include <optional>
#include <string>
#include <vector>

#include "behaviour/EventGetTimiingItem.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "framework/UIWindowMachine.h"
#include "model/LogicUtil.h"

class UIAlbumControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIAlbumControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;
    using AlbumType = LogicUtil::AlbumType;
    static constexpr const char* TEMPLATE_NAME = "albumUI_Group";
    static constexpr const char* BUTTONITEMHEADERR = "Button_MovieItem";
    static constexpr const char* COPY_HEADER = "Button_MovieItem_copy @";
    static constexpr const char* BUTTON_EXIT = "Button_Exit";
    static constexpr const char* ERR_NO_FLAGS = "{16B8A304-B44E-407F-8D25-82D363497E66}";
    static constexpr const char* ERR_NO_TILE = "{A1C141DE-27BF-4434-9214-D477F5ED6D75}";

    // The tab in use, kept across visits; the album camera's drag reads it.
    static constexpr AlbumType kDefaultType = AlbumType::Parent;
    static inline AlbumType m_type = kDefaultType;
    // A picture was shared during a playback of this visit; the event player sets it.
    static constexpr bool kDefaultNeedAd = false;
    static inline bool m_need_ad = kDefaultNeedAd;
    static void ResetStatics() {
        m_type = kDefaultType;
        m_need_ad = kDefaultNeedAd;
    }

    std::vector<EventGetTimiingItem> m_parentlist, m_childlist, m_familylist;
    engine::Ref<engine::Node> m_org_button;
    std::vector<engine::Ref<engine::Node>> m_copy_buttons;
    bool m_interst_done = false;
    float m_vol = 0.0f;
    bool m_bEvDone = false;
    bool m_bS_MAIN_ANIMAL_RENDER_OFF = false;
    bool m_bS_MAIN_ANIMAL_RENDER_ON = false;
    bool m_bCmdpaused = false;
    bool m_S_MSG = false;
    bool m_S_SHOWAD = false;
    bool m_S_SHOWTIPS = false;
    bool m_S_WARMING = false;
    float m_S_SKIPMSG = 0.0f;
    // The first-play warning was shown in this visit.
    bool m_arwarn = false;

    // The event's title in the player's language from the list; the name itself without a record.
    static std::string EventTitle(const std::vector<EventGetTimiingItem>& list, const std::string& motion);
    // The thumbnail of a played event: "event_<e>" for the golden hamster, else "event_djan_<e>",
    // or "event_" where the sprite set lacks that one.
    static std::string ThumbnailSprite(const std::string& motion);
    // The tab counts, "unlocked/total", of the three lists.
    void SetCounts();
    // Rebuilds the tiles of the tab in use.
    void MakeTiles();
    // The completed look of the tile of that event; false when it has no tile.
    bool MarkPlayed(const std::string& motion);

    // Creation.
    void S_SETEVENT(bool bFirst) override;
    void S_0016(bool bFirst);
    void S_CREATE(bool bFirst);
    // Opening.
    void S_RESET_FLAGS(bool bFirst);
    void S_FADE3D(bool bFirst);
    void S_SETTEXT(bool bFirst);
    void S_SET_BUTTONS(bool bFirst);
    void S_MAIN_ANIMAL_RENDER_OFF(bool bFirst);
    void S_SHOW1(bool bFirst);
    void S_FADE3D1(bool bFirst);
    void S_SHOWTIPS(bool bFirst);
    void S_WAIT_EVENT(bool bFirst) override;
    // Tabs.
    void S_ALBUMTYPE1(bool bFirst);
    void S_ALBUMTYPE2(bool bFirst);
    void S_ALBUMTYPE3(bool bFirst);
    void S_SET_BUTTONS1(bool bFirst);
    // A play.
    void S_WARMING1(bool bFirst);
    void S_WARMING(bool bFirst);
    void S_FADE3D4(bool bFirst);
    void S_HIDE_CB1(bool bFirst);
    void S_SET_REQEVENT1(bool bFirst);
    void S_SHOW_UICAMERA(bool bFirst);
    void S_KICK_UICAMERA(bool bFirst);
    void S_FADE3D5(bool bFirst);
    void S_0002(bool bFirst);
    void S_0004(bool bFirst);
    void S_UPDATE_BUTTON(bool bFirst);
    void S_0003(bool bFirst);
    void S_SHOW(bool bFirst) override;
    // Leaving.
    void S_MAIN_ANIMAL_RENDER_ON(bool bFirst);
    void S_FADE3D3(bool bFirst);
    void S_CLEAR_BUTTONS(bool bFirst);
    void S_CHECK_AD(bool bFirst);
    void S_CHECKADLIMIT(bool bFirst);
    void S_MSG(bool bFirst);
    void S_SHOWAD(bool bFirst);
    void S_SKIP(bool bFirst);
    void S_HIDE_CB(bool bFirst) override;
    void S_FADE3D6(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    State AfterKick() override { return ST(S_RESET_FLAGS); }

private:
    // The list of an album type; the list of that type made current for the album functions.
    std::vector<EventGetTimiingItem>& ListOf(AlbumType type);
    void MakeCurrent(AlbumType type);
    void SelectTab(AlbumType type);
    void ClearTiles();
    // Covers with the default fade; true once covered (at once without a fade).
    static bool Covered(bool bFirst);
    static void ShowStageAnimals(bool on);
    // Pauses or resumes the script and raises the flag with its answer.
    void ToggleScript(bool UIAlbumControl::*flag);
    static engine::Routine WaitInterstitial(engine::Ref<UIAlbumControl> self, float volume);

    std::string m_pressed;
};
