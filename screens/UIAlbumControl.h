#pragma once
// The album, in its least form: the tab in use, one tile per event of the list in use, and the
// event request that plays a pressed tile's event on the stage under the camera screen. Opened
// by a kick; "Button_Exit" closes it and answers the kick.
//
//   album->m_kickcb = [this](const std::string& closedBy) { m_bAlbumDone = true; };
#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/StateManager.h"
#include "framework/UIWindowInterface.h"
#include "model/LogicUtil.h"

class UIAlbumControl : public StateManager, public UIKickInterface {
    HAM_MACHINE(UIAlbumControl)
public:
    static constexpr const char* TEMPLATE_NAME = "albumUI";
    static constexpr const char* BUTTONITEMHEADERR = "Button_MovieItem";
    static constexpr const char* COPY_HEADER = "Button_MovieItem_copy @";
    static constexpr const char* BUTTON_EXIT = "Button_Exit";

    // The album tab in use: Parent, Child or Family.
    static constexpr LogicUtil::AlbumType kDefaultType = LogicUtil::AlbumType::Parent;
    static inline LogicUtil::AlbumType m_type = kDefaultType;
    // Set after a shared album capture: the album shows an advertisement on leaving.
    static constexpr bool kDefaultNeedAd = false;
    static inline bool m_need_ad = kDefaultNeedAd;
    static void ResetStatics() {
        m_type = kDefaultType;
        m_need_ad = kDefaultNeedAd;
    }

    // The kicks taken since the screen was made.
    int m_kick_count = 0;
    engine::Ref<engine::Node> m_org_button;
    std::vector<engine::Ref<engine::Node>> m_copy_buttons;

    // The title of an event in the player's language; the name itself without a record.
    static std::string EventTitle(const std::string& motion);
    // Rebuilds the tiles from the event list in use.
    void MakeTiles();

    void S_START(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_WAIT_KICK(bool bFirst);
    void S_WAIT_BUTTON(bool bFirst);
    void S_EVENT_COVER(bool bFirst);
    void S_EVENT_REQ(bool bFirst);
    void S_EVENT_WAIT(bool bFirst);
    void S_EXIT(bool bFirst);
    void S_END(bool bFirst);

private:
    void BuildPanel();
    static void ShowStageAnimals(bool on);
    std::vector<std::string> m_pressed;
    std::string m_event;
    bool m_bEventDone = false;
};
