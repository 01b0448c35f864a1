#pragma once
// The food shop: the player picks a food, water, snack or medicine, pays for it in coins (or takes
// it free), the item's effect reaches the pet record and the save, and a double of the hamster
// eats or drinks it on the stage while the home header shows the new gauges. Built once from the
// template "foodshopUI" and opened by a kick; the kick's callback runs once when the screen
// closes (with an empty text: what happened is in the pet record).
//
//   UIFoodControl* food = ...;                         // registered as "UIFoodControl"
//   food->m_kickcb = [this](const std::string&) { m_foodDone = true; };
//
// The body lives in three files: UIFoodControl.cpp (the screen's flow), UIFoodControlList.cpp
// (lists, detail dialog and use rules) and UIFoodControlScene.cpp (the eating scene).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/GAD.h"
#include "data/GADItems.h"
#include "data/HamsterGrowth.h"
#include "data/PItem.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "framework/MainStateEvent.h"
#include "framework/StateManager.h"
#include "framework/UIWindowInterface.h"
#include "util/EnumInfo.h"
#include "util/TimeUtil.h"

namespace engine {
class Animation;
}

class UIFoodControl : public StateManager, public UIKickInterface {
    HAM_MACHINE(UIFoodControl)
public:
#define UIFOODCONTROL_FOODTAG_VALUES(X) X(FOOD, 0) X(WATER, 1) X(OYATU, 2) X(DRUG, 3)
    ENUM_CLASS(FOODTAG, UIFOODCONTROL_FOODTAG_VALUES);

    static constexpr const char* TEMPLATE_NAME = "foodshopUI";
    static constexpr const char* ITEM_PATTERN = "Button_FoodItem";
    static constexpr const char* ITEM_PREFIX = "Button_FoodItem@";
    static constexpr const char* DETAIL_DIALOG = "Image_FoodDetailsTransBG";
    static constexpr const char* CONTENT = "Content_FoodList";
    // Error texts of the lists and of the eating scene.
    static constexpr const char* kNoPattern = "Unexpected! {C99460EB-69C9-4B4F-AB09-DA8C09319F20}";
    static constexpr const char* kNoCatalogueRow = "{C8F665C5-7142-4268-9A4D-55F11959EFBB} ";
    static constexpr const char* kNoFoodObj = "{04388F1E-4DA9-44A4-8B68-5FCBEDC36675}";
    static constexpr const char* kNoWeaponBone = "{F17450D5-6F22-4F05-A71A-C2678377776D}";
    static constexpr const char* kNoDishTexture = "{76DA073B-0DC0-49E8-9738-E60CCD226044}";
    static constexpr const char* kNoDishNode = "{E68442D2-3870-4E29-8531-D971F246BF09}";
    static constexpr const char* kNoDishRenderer = "{10112118-D1AF-488E-BBFC-553452B67826}";
    // The scroll-in: frames, start offset below the rest position, and the sum of the frame steps.
    static constexpr int SCROLL_FRAMES = 15;
    static constexpr float SCROLL_FROM = 360.0f;
    static constexpr float SCROLL_TOTAL = 120.0f;
    // Hours left at which the time-left question is asked.
    static constexpr int TIMELEFT_WARNING_HOURS = 7;
    // The scene's waits: before the message line comes back, then before the fade-out.
    static constexpr float PLAY_CROSSFADE = 0.2f;
    static constexpr float MSG_ON_DELAY = 1.0f;
    static constexpr float SCENE_HOLD = 5.0f;

    ~UIFoodControl() override;

    // Opens the screen (the same as assigning m_kickcb).
    void Kick(std::function<void(const std::string&)> cb) { m_kickcb = std::move(cb); }

    // --- Flow fields.
    FOODTAG m_target = FOODTAG::FOOD;
    std::string selectedItemName;
    GAD::ITID m_itemId = GAD::ITID::none;
    bool isDetailBuySelected = false;
    std::shared_ptr<MainStateEvent> m_evt;
    int m_time_left = 0;
    std::optional<bool> m_show_ow_ret;
    std::optional<bool> m_S_DISP_WARNING2;
    TimeUtil::WaitSet m_wait_banner;
    bool m_bS_MOVE_CMD_PAUSE = false;
    bool m_bS_MOVE_CMD_RESUME = false;
    bool m_S_MSG_EFFECT = false;
    bool m_S_SHOWTIPS = false;

    // --- List fields.
    engine::Ref<engine::Node> m_item_template;
    std::vector<engine::Ref<engine::Node>> m_items;
    std::vector<std::string> m_detail_item_names;
    std::map<std::string, GAD::item_data> itemdataDic;
    engine::Ref<engine::Node> parent;
    engine::Vec3 INIT_POS{0.0f};
    // INIT_POS holds a recorded place: the rectangle's rest position may well be zero.
    bool m_init_pos_recorded = false;
    engine::Ref<engine::Node> effectObj, pbObj, btnObj;

    // --- Scene fields.
    engine::Vec3 CAM_pos{0.0f}, CAM_rot{0.0f};
    float CAM_fov = 0.0f;
    static inline const engine::Vec3 CAM_pos1{0.0f, 5.76f, 9.83f};
    static inline const engine::Vec3 CAM_rot1{23.12f, 180.0f, 0.0f};
    static constexpr float CAM_fov1 = 8.58f;
    engine::Vec3 ANML_pos{0.0f}, ANML_rot{0.0f};
    static inline const engine::Vec3 ANML_pos1{0.0f};
    static inline const engine::Vec3 ANML_rot1{0.0f};
    float adjust_posZ = 0.03f;
    HamsterGrowth m_growth = HamsterGrowth::parent;
    std::string m_motion;
    std::vector<PItem> m_pitems;
    std::optional<PItem> m_pi;
    engine::Ref<engine::Animation> sa;
    bool m_get_foodobj_done = false;
    bool m_return_foodobj_done = false;
    bool m_get_dish_tex_done = false;
    TimeUtil::WaitSet m_limit;
    // The first animation component under each event hamster, looked up once.
    engine::Animation* m_sa();
    engine::Animation* m_sa_child();
    engine::Animation* m_sa_baby();

    // --- Lists and use rules.
    // List position and first tab of an opening.
    void initFoodAll();
    // Rebuilds the list of the open tab.
    void setup_items();
    // Starts the list's scroll-in (nothing on the medicine tab).
    void set_scroll_some();
    // Shows or hides the open tab's select mark.
    void set_selectimage(bool b);
    // Fills the detail dialog for selectedItemName.
    void initDetailItems();
    // Whether the item may be used now.
    bool is_buyable_item(const GAD::item_data& row) const;
    // The overwrite question is due: a food while hungry above half, a water while thirsty above half.
    bool check_need_warning(const std::string& id) const;
    // The sub-cage question is due: the grown-up medicine with no free sub-cage.
    bool check_otonaninaru_warning(const std::string& id) const;
    // Whole hours left of the current food or water; 0 for other items.
    int get_item_left(const std::string& id) const;
    static std::string get_product_name(const std::string& id);
    static std::string get_product_effect(const std::string& id);
    static std::string get_product_detail(const std::string& id);
    // The text cut at its first "_coin": the sprite name of an item.
    static std::string remove_str_coin(const std::string& text);

    // The tab's catalogue list and store section.
    static std::span<const GAD::item_data> Catalogue(FOODTAG tab);
    static std::string StoreSection(FOODTAG tab);
    static const char* TabButton(FOODTAG tab);

    // --- States: creation.
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_COPY(bool bFirst);
    void S_SETEVENT(bool bFirst);
    void S_BANNERSPACE(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_HIDE1(bool bFirst);
    // Opening.
    void S_WAIT_KICK(bool bFirst);
    void S_MOVE_CMD_PAUSE(bool bFirst);
    void S_TARGET_FOOD(bool bFirst);
    void S_SETUPITEMS1(bool bFirst);
    void S_UPDATE_COINTICKETNUM(bool bFirst);
    void S_SETTEXT(bool bFirst);
    void S_FADEIN3(bool bFirst);
    void S_SCROLL_SOME(bool bFirst);
    void S_ADBUNNERON2(bool bFirst);
    void S_FADEIN7(bool bFirst);
    void S_SHOWTIPS(bool bFirst);
    void S_SHOW_MSG_ON(bool bFirst);
    void S_WAIT_EVENT(bool bFirst);
    void S_CHECKKEY(bool bFirst);
    // Tabs.
    void S_SET_FOOD(bool bFirst);
    void S_SET_WATER(bool bFirst);
    void S_SET_OYATSU(bool bFirst);
    void S_SET_DRUG(bool bFirst);
    void S_SETMOVEVEC(bool bFirst);
    void S_SETUPITEMS(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_SCROLL_SOME1(bool bFirst);
    // Detail dialog and purchase.
    void S_SELECT_DETAIL(bool bFirst);
    void S_DETAIL_SELECTED(bool bFirst);
    void S_NEED_WARNING(bool bFirst);
    void S_DISP_WARNING(bool bFirst);
    void S_DISP_WARNING2(bool bFirst);
    void S_CHECK_EFFECTTIME(bool bFirst);
    void S_OK_TO_OVERWRITE2(bool bFirst);
    void S_IS_INPURCHASE(bool bFirst);
    void S_BUY_USING_COIN(bool bFirst);
    void S_ADD_EFFECT(bool bFirst);
    void S_SET_ITEMID2(bool bFirst);
    void S_ANALYTICS(bool bFirst);
    void S_SAVE(bool bFirst);
    void S_RESET_ITEMID(bool bFirst);
    void S_UPDATE_COINTICKETNUM1(bool bFirst);
    void S_CLOSE_DETAIL_DIALOG(bool bFirst);
    void S_EAT_OR_CANCEL(bool bFirst);
    void S_REC_ID_FOR_MSG(bool bFirst);
    void S_AFFECT_PARAM(bool bFirst);
    void S_SET_LOCALPUSH(bool bFirst);
    void S_Analytics(bool bFirst);
    // The eating scene.
    void S_EAT_BEGIN(bool bFirst);
    void S_FADEOUT1(bool bFirst);
    void S_ADBANNEROFF4(bool bFirst);
    void S_MSG_OFF(bool bFirst);
    void S_INIT_CAM_POS(bool bFirst);
    void S_PLAYSWITCH1(bool bFirst);
    void S_PLAY4(bool bFirst);
    void S_PLAY5(bool bFirst);
    void S_PLAY6(bool bFirst);
    void S_READINI(bool bFirst);
    void S_FIND_PI(bool bFirst);
    void S_INIT_CAM_POS1(bool bFirst);
    void S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst);
    void S_CHECK_TARGET(bool bFirst);
    void S_ATTACHOBJ(bool bFirst);
    void S_CHECK_TARGET1(bool bFirst);
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_SET_EVENT_CHILD(bool bFirst);
    void S_SET_EVENT_BABY(bool bFirst);
    void S_ATTACHOBJ2(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool bFirst);
    void S_ENABLE_EVENT_CAM(bool bFirst);
    void S_SETUP_CAM(bool bFirst);
    void S_HIDE_PANEL(bool bFirst);
    void S_UI_SET(bool bFirst);
    void S_HIDE_TOILET(bool bFirst);
    void S_0001(bool bFirst);
    void S_ISPURCHASE1(bool bFirst);
    void S_SHOWDISH(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_PLAY(bool bFirst);
    void S_WAIT_AND_MSG_ON(bool bFirst);
    void S_WAIT_4_SEC(bool bFirst);
    void S_SET_PARAMETER(bool bFirst);
    void S_FADEOUT2(bool bFirst);
    void S_MSGOFF(bool bFirst);
    void S_SHOW_TOILET(bool bFirst);
    void S_HIDEDISH1(bool bFirst);
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool bFirst);
    void S_MAIN_ANIMAL_RENDER_ON1(bool bFirst);
    void S_ENABLE_MAINCAMERA(bool bFirst);
    void S_UI_SET1(bool bFirst);
    void S_FADEIN1(bool bFirst);
    // Follow-up and closing.
    void S_BRANCH(bool bFirst);
    void S_IF_DOPING_RESET(bool bFirst);
    void S_MSG_EFFECT(bool bFirst);
    void S_REQ_INTERSTATIAL(bool bFirst);
    void S_CHECK_PURCHASE(bool bFirst);
    void S_FADEIN4(bool bFirst);
    void S_ADBANNEROFF(bool bFirst);
    void S_MOVE_CMD_RESUME(bool bFirst);
    void S_HIDE_CB1(bool bFirst);
    void S_FADEIN5(bool bFirst);
    void S_END(bool bFirst);

private:
    // The event of this frame, when it is a UI event.
    std::shared_ptr<MainStateEvent> TakeEvent();
    engine::Node* Find(const std::string& name) const;
    void ShowNode(const std::string& name, bool b) const;
    // Wires one button by its node name: cancel words on press with CANCEL, list items on click.
    void WireButton(engine::Node* button);
    void UpdateCounters();
    void SetFixedTexts();
    // The tab state of a tab button's name, or none.
    std::optional<State> TabState(const std::string& name);
    void SetTab(FOODTAG tab);
    // The content node's rectangle position (x, y), or none without the node.
    std::optional<engine::Vec2> ContentPos() const;
    void SetContentPos(const engine::Vec2& p);
    engine::Routine ScrollIn();
    // The eating scene's steps.
    void AttachFoodObj();
    void PlaceEventAnimal(engine::Node* animal);
    void RetextureDish(const std::shared_ptr<engine::Object>& tex);

    engine::Ref<engine::Animation> __sa, __sa_child, __sa_baby;
    engine::RoutineHandle m_scroll;
};

ENUM_INFO(UIFoodControl::FOODTAG, UIFOODCONTROL_FOODTAG_VALUES)
