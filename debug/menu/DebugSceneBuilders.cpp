/*
 * Puts each debug scene together from nodes and components. A builder creates a named root node,
 * adds the scene's tools to it and leaves the work to their own start-up. The tools find each
 * other through shared static pointers, through the node they sit on or through a screen's name,
 * so where a component is added matters as much as that it is added.
 */
#include "debug/menu/DebugSceneBuilders.h"

#include "debug/console/DebugTerminal.h"
#include "debug/menu/CloudSaveDbgMenu.h"
#include "debug/menu/DbgMenu.h"
#include "debug/menu/DbgMenu_test_ab.h"
#include "debug/panels/AdTest.h"
#include "debug/panels/CloudSave2Test.h"
#include "debug/panels/Crpt_test.h"
#include "debug/panels/MpdelTest.h"
#include "debug/panels/Social_Test.h"
#include "debug/panels/Test_MovePause.h"
#include "debug/panels/Test_Msgbox.h"
#include "debug/panels/Test_UIButton.h"
#include "debug/panels/Test_newArrival.h"
#include "debug/panels/UniFPSCounter.h"
#include "engine/Node.h"
#include "framework/UIUtil.h"
#include "services/AdMobControl.h"
#include "services/AdMobInitializer.h"
#include "services/AdmobBannerControl.h"
#include "stage/ABControl.h"
#include "stage/AnimalManager.h"

namespace {

// The advertisement start-up with its banner machine and rewarded player, found by the hub
// under this node name.
engine::Node* BuildAdvertisements() {
    engine::Node* ads = engine::Node::Create("AdMobInitializer");
    ads->AddComponent<AdMobInitializer>();
    ads->AddComponent<AdmobBannerControl>();
    ads->AddComponent<AdMobControl>();
    // Handed back so that a scene can add its own component to the same node, as the test screens
    // do with AdTest.
    return ads;
}

}  // namespace

void DebugSceneBuilders::BuildDbgMenu() {
    engine::Node* menu = engine::Node::Create("dbgmenu");
    menu->AddComponent<DbgMenu>();
    menu->AddComponent<CloudSaveDbgMenu>();
    // The package check's downloads are checked against the trusted list.
    menu->AddComponent<ABControl>();
    engine::Node::Create("test_ab", menu)->AddComponent<DbgMenu_test_ab>();
    BuildAdvertisements();
}

void DebugSceneBuilders::BuildTestScreens() {
    engine::Node* tests = engine::Node::Create("testscreens");
    tests->AddComponent<CloudSave2Test>();
    tests->AddComponent<Test_Msgbox>();
    tests->AddComponent<Test_newArrival>();
    tests->AddComponent<Test_UIButton>();
    tests->AddComponent<Test_MovePause>();
    tests->AddComponent<Crpt_test>();
    tests->AddComponent<Social_Test>();
    tests->AddComponent<DebugTerminal>();
    tests->AddComponent<UniFPSCounter>();
    // AdTest must share the node with AdMobInitializer: its banner button searches only its own
    // node for that component.
    BuildAdvertisements()->AddComponent<AdTest>();
    // The screens the test components open.
    UIUtil::Create("UINewArrivalControl", {});
    // Test_UIButton and Test_newArrival look their screens up under these two names and do nothing
    // if the lookup gives no screen.
    UIUtil::Create("UIHomeControl", {});
}

void DebugSceneBuilders::BuildModelTest() {
    engine::Node* scene = engine::Node::Create("modeltest");
    // A manager that is already there is used again, since MpdelTest and its machine reach it
    // through AnimalManager::V.
    if (!AnimalManager::V) scene->AddComponent<AnimalManager>();
    scene->AddComponent<MpdelTest>();
}
