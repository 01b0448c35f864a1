#pragma once
// The global hub of the session: the persistent root, the routine host, the current-UI stack
// and the error display. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "data/CageID.h"
#include "data/FriendList.h"
#include "data/Lang.h"
#include "data/PlayMode.h"
#include "model/PPList.h"

class GP;
class Mission;
class PP;
class SP;

class G {
public:
    // The persistent root node "Static"; set by StaticObj when it starts.
    static inline engine::Ref<engine::Node> static_obj;
    // The first scene component on static_obj: host of routines that have no host of their own.
    static inline engine::Ref<engine::Component> mono;
    // The release version, three numbers joined by points, and the same followed by the fixed
    // build suffix; written from the packaged build settings.
    static inline std::optional<std::string> releaseVersion;
    static inline std::optional<std::string> buildVersionWithSvnRev;

    // The last name of the current-UI stack, or none when it is empty.
    static std::optional<std::string> current_ui();
    static void current_ui_push(const std::string& p) { s_current_ui.push_back(p); }
    static void current_ui_pop() { if (!s_current_ui.empty()) s_current_ui.pop_back(); }
    static const std::vector<std::string>& current_ui_list() { return s_current_ui; }

    // The user-interface language. The stored setting and the switch of the message lists join
    // it with the key store.
    static Lang language() { return s_language; }
    static void set_language(Lang l) { s_language = l; }

    // The registered partners, owned here; screens change it in place and then call
    // FriendList::Save. Absent until loaded or created.
    static inline std::optional<std::vector<FriendList::Item>> friend_list;
    // The number of friends the screens allow.
    static inline int friend_list_max = 10;

    // The current cage, read from its stored name (SettingsSaves::CAGENAME); a when the name is
    // missing or names no cage. Setting it stores the cage's name.
    static CageID cage_id();
    static void set_cage_id(CageID id);

    // The record of the hamster being raised (PP::current); null before a record exists.
    static PP* pp();
    // The stored records of the two animal types, entry 0 the golden hamster and entry 1 the
    // djungarian (an entry may be empty); absent until loaded or first exchanged.
    static inline std::optional<std::vector<std::shared_ptr<PPList::Item>>> pplist;
    // Whether the current animal type is in its tutorial or in play (SettingsSaves::PLAYMODE);
    // TUTORIAL when nothing is stored.
    static PlayMode play_mode();
    static void set_play_mode(PlayMode m);

    // The values derived from the current record, the sub-cage roster and the missions: one each,
    // made on first use and kept for the run.
    static GP& gp();
    static SP& sp();
    static Mission& mission();
    // Set when a hamster's breed and coat disagreed and the breed was reset; the main flow clears
    // it and tells the player.
    static inline bool error_hamtype_skin1 = false;

    // The UI camera: the screen host's camera (UIManager::V->m_camera); null without a manager.
    static engine::Camera* ui_cam();
    // The device's safe area: whether an unsafe margin is in force, the safe area's position and
    // size in pixels, and the device flag that grows bars by half the margin instead of a third.
    // Nothing sets them, so every safe-area adjustment stays off.
    static inline bool isSafeArea = false;
    static inline engine::Vec2 safeAreaPos{0.0f};
    static inline engine::Vec2 safeAreaScale{0.0f};
    static inline bool isXR = false;

    // Shows the text in the error dialog, unless it contains "Screen position out of view".
    static void Error(const std::string& s);

private:
    static inline std::vector<std::string> s_current_ui;
    static inline Lang s_language = Lang::JP;
};
