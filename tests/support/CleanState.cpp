#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/SkinUtil.h"
#include "data/TP.h"
#include "debug/LogHandler.h"
#include "engine/Clipboard.h"
#include "engine/Screen.h"
#include "engine/device/DeviceCamera.h"
#include "framework/ScreenDef.h"
#include "framework/SoundManager.h"
#include "framework/UICmnEventMachine.h"
#include "model/G.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIAlbumControl.h"
#include "screens/UISpecialControl.h"
#include "services/PemissionUtil.h"
#include "session/UIKickAnswerScreen.h"
#include "session/UIMainControl.h"
#include "stage/SocialConnectUtil.h"
#include "stage/Camera2Control.h"
#include "shop/UIShopControl.h"
#include "util/DateTime.h"

void ResetGameState() {
    G::ResetHub();
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::CUR_SAVEVAL.reset();
    PPList::ResetState();
    SoundManager::Reset();
    SkinUtil::Reset();
    LogHandler::Reset();
    TP::lang = Lang::JP;
    TP::jsonList.clear();
    TP::messageList.reset();
    TP::CLSLVL_FROM = 0;
    TP::CLSLVL_TO = 0;
    TP::ITEMID = GAD::ITID::none;
    TP::lastParseMessage.clear();
    UIMainControl::panel_list.clear();
    UIKickAnswerScreen::ReleaseAllCreations();
    UICmnEventMachine::m_ui_dic().clear();
    ScreenDef::_screenheight = 0.0f;
    ScreenDef::_screenwidth = 0.0f;
    ScreenDef::reference_width = 750.0f;
    ScreenDef::reference_height = 1334.0f;
    ScreenDef::reference_with_mask_width = 750.0f;
    ScreenDef::reference_with_mask_height = 1334.0f;
    ScreenDef::view_x = 0.0f;
    ScreenDef::view_y = 0.0f;
    ScreenDef::view_width = 1.0f;
    ScreenDef::view_height = 1.0f;
    ScreenDef::orthographicSize = 667.0f;
    ScreenDef::bHMask = false;
    ScreenDef::bVMask = false;
    ScreenDef::ui_cam = {};
    engine::Screen::Reset();
    DateTime::SetNowOverride(std::nullopt);
    // The device cameras, the photograph service's capture and the album's tab.
    engine::DeviceCameras::ClearStandIns();
    PemissionUtil::SetRefuseForTest(false);
    SocialConnectUtil::m_capture = {};
    SocialConnectUtil::m_cb = {};
    UIAlbumControl::m_type = LogicUtil::AlbumType::Parent;
    UIAlbumControl::m_need_ad = false;
    Camera2Control::s_freecam_focal = 0.0f;
    Camera2Control::s_hamcam_focal = 0.0f;
    UIShopControl::s_use_hotel_layout = DebugPrimary::USE_PETHOTELSHOW().m_use();
    UISpecialControl::s_banner_space = DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use();
    UIShopControl::s_pwd_iterations.reset();
    engine::Clipboard::Clear();
}

namespace {

// Runs the reset around every test, whatever its fixture.
class CleanStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGameState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetGameState(); }
};

[[maybe_unused]] const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStateListener);
    return true;
}();

}  // namespace
