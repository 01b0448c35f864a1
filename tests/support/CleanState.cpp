/*
 * Clears the static state of the program's modules, which outlives any engine. One function calls
 * each module's own reset, and a gtest listener registered before main runs it at the start and
 * end of each test. Fixtures also call it themselves before making an engine. A module that gains
 * static state which tests can change needs its reset added to the list, or the state leaks into
 * the next test.
 */
#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/SkinUtil.h"
#include "data/TP.h"
#include "debug/LogHandler.h"
#include "engine/Clipboard.h"
#include "engine/LocalPushPlugin.h"
#include "engine/SavedGames.h"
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
#include "services/AdBannerUtil.h"
#include "services/AdMobInterstitial2023.h"
#include "services/AdMobReward2023.h"
#include "services/FirebaseAnalytics.h"
#include "services/PemissionUtil.h"
#include "session/UIKickAnswerScreen.h"
#include "session/UIMainControl.h"
#include "stage/SocialConnectUtil.h"
#include "stage/Camera2Control.h"
#include "shop/UIShopControl.h"
#include "family/DebugPetHotel2Control.h"
#include "tutorial/TutoFlowControl.h"
#include "util/DateTime.h"

void ResetGameState() {
    G::ResetHub();
    engine::LocalPushPlugin::Instance().Reset();
    engine::SavedGames::SetCurrent(nullptr);
    PlayerPrefsUtil::ResetStatics();
    PPList::ResetState();
    SoundManager::Reset();
    SkinUtil::Reset();
    LogHandler::Reset();
    TP::ResetStatics();
    UIMainControl::ResetStatics();
    UIKickAnswerScreen::ReleaseAllCreations();
    UICmnEventMachine::ResetStatics();
    ScreenDef::ResetStatics();
    engine::Screen::Reset();
    // Drops a time fixed by a test, which would otherwise still hold in the next one.
    DateTime::SetNowOverride(std::nullopt);
    // The device cameras, the photograph service's capture and the album's tab.
    engine::DeviceCameras::ClearStandIns();
    PemissionUtil::SetRefuseForTest(false);
    SocialConnectUtil::ResetStatics();
    UIAlbumControl::ResetStatics();
    Camera2Control::ResetStatics();
    UIShopControl::ResetStatics();
    DebugPetHotel2Control::ResetStatics();
    TutoFlowControl::ResetStatics();
    UISpecialControl::ResetStatics();
    engine::Clipboard::Clear();
    AdBannerUtil::ResetStatics();
    AdMobInterstitial2023::ResetStatics();
    AdMobReward2023::ResetStatics();
    FirebaseAnalytics::ClearLines();
}

namespace {

// Runs the reset around every test, whatever its fixture.
class CleanStateListener : public ::testing::EmptyTestEventListener {
    // gtest calls this before it constructs the fixture, and OnTestEnd after it has destroyed it.
    // A TestWorld's engine exists at neither moment, so the resets must work without one.
    void OnTestStart(const ::testing::TestInfo&) override { ResetGameState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetGameState(); }
};

// Initialising this constant registers the listener, so no test program has to do it in its main.
// Append hands the listener to gtest, which deletes it.
[[maybe_unused]] const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStateListener);
    return true;
}();

}  // namespace
