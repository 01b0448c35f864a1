/*
 * Runs the home screen's panel from its building to its input. The first states find or clone the
 * panel, wire its buttons, make room for the banner, zero the digits, hide the panel and report
 * through the host's m_create_done_cb. A loop then waits in S_0007 for m_request_input and in
 * S_0006 for a press or a pinch, and S_0012 tells zoom from the rest. Zoom stays inside as m_zm,
 * which goes to the camera after each step; another press goes to the handler, one per request.
 * The remaining methods show parts of the panel and set its values.
 */
#include "session/UIHomeControl.h"

#include <stdexcept>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/UINumber.h"
#include "framework/UISpace.h"
#include "stage/PinchInOutControl.h"
#include "stage/Stage.h"
#include "util/ComponentUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UIHomeMail.h"
#include "session/UIHomeUpdateControl.h"
#include "session/UIMainControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"
#include "util/VectorUtil.h"

HAM_REGISTER_MACHINE(UIHomeControl);

namespace {

// G::pp() is not tested here, so a caller needs a live one.
AnimalType CurrentAnimalType() { return G::pp()->animal_type(); }

}  // namespace

// The cast is unchecked: the parent must be a UICmnEventMachine or null. Callers test for null.
UICmnEventMachine* UIHomeControl::m_uiCEM() const { return static_cast<UICmnEventMachine*>(m_parent); }

// Writes one of two fields by name. The held type must match exactly: a bare lambda in the any is
// refused and has to be wrapped in the std::function first. An unknown name or another type gives
// false and changes nothing.
bool UIHomeControl::SetField(const std::string& field_name, const std::any& val) {
    if (field_name == "m_abort" && val.type() == typeid(bool)) {
        m_abort = std::any_cast<bool>(val);
        return true;
    }
    using Input = std::function<void(const std::string&)>;
    if (field_name == "m_request_input" && val.type() == typeid(Input)) {
        m_request_input = std::any_cast<Input>(val);
        return true;
    }
    return false;
}

// --- Building.

void UIHomeControl::S_START(bool) { GoNow(ST(S_0013)); }

void UIHomeControl::S_0013(bool) {
    // After every step of the screen's life, hidden or not, the camera gets the zoom value.
    UpdateFunc_add([this] {
        if (Camera2Control::V) Camera2Control::V->Zoom(m_zm);
    });
    GoNow(ST(S_CHECK_EXIST));
}

void UIHomeControl::S_CHECK_EXIST(bool) {
    // A panel that exists already is taken over, and the loading and cloning states are left out.
    m_panel = UIUtil::checkUIPanel(TEMPLATE_NAME);
    GoNow(m_panel ? ST(S_0004) : ST(S_0002));
}

void UIHomeControl::S_0002(bool) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    GoNextFrame(ST(S_0003));
}

void UIHomeControl::S_0003(bool bFirst) {
    UICmnEventMachine* host = m_uiCEM();
    engine::Canvas* tpl = host ? host->m_template.get() : nullptr;
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    if (tpl && canvas) m_panel = UGuiUtil::FindAndClone(tpl->node(), "Panel", canvas->node());
    // Without the template's panel there is nothing to show, and no later state may run.
    if (!m_panel) {
        // The state stays here and tries again each frame until the clone succeeds; bFirst keeps
        // the error to one entry in the log.
        if (bFirst) Debug::LogError(std::string("Unexpected! {F729BA5D-CA20-4B5C-B54C-DCB6C5769A49} ") + TEMPLATE_NAME);
        return;
    }
    GoNow(ST(S_0004));
}

void UIHomeControl::S_0004(bool) {
    // Zoom buttons tell press and release apart and play nothing; the others post on press.
    for (engine::Button* b : m_panel->GetComponentsInChildren<engine::Button>(true)) {
        // The name alone decides: any button with Zoom in its name tells press and release apart,
        // so its name must be one that ZoomCheck knows.
        if (b->node()->name().find("Zoom") != std::string::npos)
            UGuiUtil::SetEventDownAndUp(b, this, SoundManager::SE_KIND::NONE);
        else
            UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::ENTER_S);
    }
    UIMainControl::panel_list.emplace_back(m_panel.get());
    GoNow(ST(S_SETTEXT1));
}

void UIHomeControl::S_SETTEXT1(bool) {
    SetCaptions();
    GoNow(ST(S_0015));
}

void UIHomeControl::S_0015(bool) {
    for (const char* mail : {"Button_Mail", "Button_Lucky"}) {
        if (engine::Node* n = HierarchyUtility::FindGameObject(m_panel.get(), mail))
            ComponentUtil::AddComponentIfNotExist<UIHomeMail>(n);
        // Both stay hidden until set_mail_buttons shows them.
        SetNodeActive(mail, false);
    }
    GoNow(ST(S_0017));
}

void UIHomeControl::S_0017(bool) {
    if (engine::Node* n = HierarchyUtility::FindGameObject(m_panel.get(), "Button_ShowUpdate"))
        ComponentUtil::AddComponentIfNotExist<UIHomeUpdateControl>(n);
    SetNodeActive("Button_ShowUpdate", true);
    GoNow(ST(S_0019));
}

void UIHomeControl::S_0019(bool) { GoNow(ST(S_0018)); }

void UIHomeControl::S_0018(bool) {
    engine::Node* top = HierarchyUtility::FindGameObject(m_panel.get(), "Image_HomeTop");
    // The banner room is measured on the shared canvas; a panel shown without one has none.
    const float h = top && UISpace::V && UISpace::V->m_canvas ? UIUtil::SetupBannerSpace(top) : 0.0f;
    // Everything else hanging from the top edge goes down with the header; the camera caption
    // would otherwise sit on the header's lower edge.
    for (const char* name : {"Button_Mail", "Button_Lucky", "Button_ShowUpdate", "Button_Mission", "Button_FoodArea",
                             "Image_FoodBG", "Image_CameraTelopArea"})
        if (engine::Node* n = HierarchyUtility::FindGameObject(m_panel.get(), name))
            if (engine::RectTransform* r = engine::RectOf(n)) r->anchoredPosition.y -= h;
    // Kept for others to read, and 0 when there is no banner room. With an h of 100, an item that
    // stood at y -50 is now at -150.
    G::ad_banner_height = h;
    GoNow(ST(S_0020));
}

void UIHomeControl::S_0020(bool) { GoNow(ST(S_0005)); }

void UIHomeControl::S_0005(bool) {
    // The digits take their slots while the panel is still shown, and start at zero, so no
    // empty slot shows before the first header refresh.
    set_day_number(0);
    set_level_number(0);
    set_money_number(0);
    Show(false);
    GoNow(ST(S_0008));
}

void UIHomeControl::S_0008(bool) {
    // A handler written to m_request_input inside this callback is lost, since S_0007 clears the
    // field on its entry in the next frame.
    if (UICmnEventMachine* host = m_uiCEM(); host && host->m_create_done_cb) host->m_create_done_cb();
    GoNextFrame(ST(S_0007));
}

// --- Input loop.

bool UIHomeControl::Aborting() {
    // Asked in S_0007 and S_0006, so a zoom step under way is finished first. m_abort is not
    // lowered again here.
    if (!m_abort) return false;
    GoNextFrame(ST(S_END));
    return true;
}

void UIHomeControl::S_0007(bool bFirst) {
    // A handler serves one press. The one just used, or one written too early, goes here, and the
    // owner has to write it again while this state waits.
    if (bFirst) m_request_input = nullptr;
    if (Aborting() || !m_request_input) return;
    GoNow(ST(S_SETTEXT));
}

void UIHomeControl::S_SETTEXT(bool) {
    // The captions are read again before each wait for a press, so a change in the message lists
    // shows without rebuilding the panel.
    SetCaptions();
    GoNextFrame(ST(S_0006));
}

void UIHomeControl::S_0006(bool bFirst) {
    // An old press must go, since S_0012 takes an empty m_evt to mean a pinch.
    if (bFirst) m_evt = nullptr;
    if (Aborting()) return;
    if (PinchInOutControl::V && PinchInOutControl::V->m_bInOrOut) {
        GoNow(ST(S_0012));
        return;
    }
    EventManager* q = GetEventManager();
    auto e = q ? std::dynamic_pointer_cast<MainStateEvent>(q->CUR) : nullptr;
    if (!e) return;
    m_evt = e;
    GoNow(ST(S_0012));
}

void UIHomeControl::S_0012(bool) {
    // m_zm is 1 for in, 2 for out, 3 for the end of a zoom and 0 for no zoom. A held button keeps
    // its 1 or 2 through the following frames until its release brings 3 or another press comes.
    m_zm = m_evt ? ZoomCheck(m_evt->name) : PinchCheck();
    GoNow(m_zm != 0 ? ST(S_TICK) : ST(S_0009));
}

void UIHomeControl::S_0009(bool) {
    // A press while the application is in the background is dropped without a trace.
    if (G::PlayInBG || !m_evt || !m_request_input) {
        // A handler that is set stays set on this way back, so the next press can still be
        // delivered.
        GoNextFrame(ST(S_0006));
        return;
    }
    // Called through a copy, because the handler may replace or clear m_request_input while it
    // runs, which would destroy the function being called.
    const auto deliver = m_request_input;
    deliver(m_evt->name);
    UIMainControl::ForceUpdate();
    GoNextFrame(ST(S_0007));
}

// Ends the frame, so that the camera gets m_zm before S_CLR_IF_PIO changes it.
void UIHomeControl::S_TICK(bool) { GoNextFrame(ST(S_CLR_IF_PIO)); }

void UIHomeControl::S_CLR_IF_PIO(bool) {
    // The 3 lasts when the pinch is over. While it goes on, S_0012 runs in the same frame and
    // writes 1 or 2 over it: an opening pinch held for two steps gives 1, 1, then 3.
    if (m_savedInOrOut) {
        m_zm = 3;
        m_savedInOrOut.reset();
    }
    const bool pinching = PinchInOutControl::V && PinchInOutControl::V->m_bInOrOut;
    GoNow(pinching ? ST(S_0012) : ST(S_0006));
}

void UIHomeControl::S_END(bool) {}

// Button_ZoomInCamera@down gives 1, Button_ZoomOutCamera@down gives 2, and @up gives 3 for either.
// A name without '@', or with more than one, is an ordinary press and gives 0, but a single '@'
// behind any other button name throws.
int UIHomeControl::ZoomCheck(const std::string& name) {
    // In the tutorial a zoom press counts as an ordinary one and goes to the handler.
    if (G::play_mode() == PlayMode::TUTORIAL) return 0;
    const size_t at = name.find('@');
    if (at == std::string::npos || name.find('@', at + 1) != std::string::npos) return 0;
    const std::string parts[2] = {name.substr(0, at), name.substr(at + 1)};
    int value = 0;
    if (parts[0] == "Button_ZoomInCamera") value = 1;
    else if (parts[0] == "Button_ZoomOutCamera") value = 2;
    else throw std::runtime_error(ZOOM_ERROR);
    if (parts[1] == "down") return value;
    if (parts[1] == "up") return 3;
    return 0;
}

int UIHomeControl::PinchCheck() {
    if (!PinchInOutControl::V || !PinchInOutControl::V->m_bInOrOut) return 0;
    const bool closing = *PinchInOutControl::V->m_bInOrOut;
    // The device log, not the debug log: the direction of every pinch step is worth keeping.
    engine::Engine::Current().log().Info(std::string("PinchInOutControl = ") + (closing ? "True" : "False"));
    // Remembered so that S_CLR_IF_PIO knows the zoom came from a pinch and still needs its end; a
    // button gets its end from the release.
    m_savedInOrOut = closing;
    return closing ? 2 : 1;
}

void UIHomeControl::SetCaptions() {
    struct Caption {
        const char* node;
        TID id;
    };
    // The header's labels and the bottom bar's captions come from the message lists as well, so
    // that no word of home stays in the template's English.
    static constexpr Caption kCaptions[] = {
        {"Text_CameraFree", TID::home_camera_free},   {"Text_CameraNest", TID::home_camera_nest},
        {"Text_CameraHamster", TID::home_camera_ham}, {"Text_Misson", TID::icon_mission},
        {"Text_DayLabel", TID::home_day_label},       {"Text_LevelLabel", TID::home_level_label},
        {"Text_EatCaption", TID::home_cap_eat},       {"Text_TouchCaption", TID::home_cap_touch},
        {"Text_ShopCaption", TID::home_cap_shop},     {"Text_CameraCaption", TID::home_cap_camera},
        {"Text_FocusCaption", TID::home_cap_focus},   {"Text_SpecialCaption", TID::home_cap_special},
        {"Text_SwitchCaption", TID::home_cap_switch}, {"Text_OptionCaption", TID::home_cap_option},
    };
    engine::Node* panel = m_panel.get();
    for (const Caption& c : kCaptions) UIUtil::FindAndSetText(panel, c.node, TP::Get(c.id));
}

void UIHomeControl::ShowCameraModeText() {
    // A caption still counting down would otherwise hide the area while the new one shows.
    if (m_showcam_co.IsRunning()) engine::Engine::Current().StopRoutine(m_showcam_co);
    m_showcam_co = {};
    if (!Stage::V || !Camera2Control::V) return;
    // Runs on the stage with the mode of this moment, passed by value; a later change of mode
    // needs a new call.
    m_showcam_co = Stage::V->StartRoutine(CameraCaption(Camera2Control::V->m_mode));
}

engine::Routine UIHomeControl::CameraCaption(Camera2Control::MODE mode) {
    engine::Node* panel = m_panel.get();
    engine::Node* area = panel ? HierarchyUtility::FindGameObject(panel, "Image_CameraTelopArea") : nullptr;
    if (!area) {
        m_showcam_co = {};
        co_return;
    }
    struct Caption {
        Camera2Control::MODE mode;
        const char* name;
    };
    for (const Caption c : {Caption{Camera2Control::MODE::FREECAM, "Image_CameraFree"},
                            Caption{Camera2Control::MODE::NESTCAM, "Image_CameraNest"},
                            Caption{Camera2Control::MODE::HAMCAM, "Image_CameraHamster"}})
        SetNodeActive(c.name, c.mode == mode);
    area->SetActive(true);
    co_await engine::WaitSeconds{CAMERA_CAPTION_TIME};
    area->SetActive(false);
    m_showcam_co = {};
}

void UIHomeControl::set_bg() {
    const AnimalType type = CurrentAnimalType();
    const char* sprite = nullptr;
    engine::Vec4 strip;
    if (type == AnimalType::HAMSTER) {
        sprite = "home_bg";
        strip = engine::Vec4(161.0f / 255.0f, 199.0f / 255.0f, 174.0f / 255.0f, 1.0f);
    } else if (type == AnimalType::JUNGARIAN) {
        sprite = "home_Djan_bg";
        strip = engine::Vec4(219.0f / 255.0f, 190.0f / 255.0f, 206.0f / 255.0f, 1.0f);
    } else {
        // Another type leaves the present pictures and strip colour as they are.
        return;
    }
    UIUtil::FindAndSetSprite(m_panel.get(), "Image_HomeTop", sprite);
    UIUtil::FindAndSetSprite(m_panel.get(), "Image_HomeBottom", sprite);
    UIUtil::FindAndSetImageColor(m_panel.get(), "Image_HomeTop_adspace", strip);
}

void UIHomeControl::Show(bool b) {
    if (engine::Node* panel = m_panel.get()) panel->SetActive(b);
}

void UIHomeControl::SetNodeActive(const char* name, bool on) {
    engine::Node* panel = m_panel.get();
    if (engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr) n->SetActive(on);
}

// The panel is shown either way; with b false the three parts named here come back.
void UIHomeControl::ShowTopOnly(bool b) {
    Show(true);
    for (const char* name : {"Image_HomeBody", "Image_HomeBottom", "Image_HomeBottom_adspace"}) SetNodeActive(name, !b);
}

// Image_HomeBottom is not switched on here, so after ShowTopOnly(true) a ShowTopOnly(false) has to
// come first, or the bottom bar stays hidden.
void UIHomeControl::ShowBottomOnly(bool b) {
    Show(true);
    for (const char* name : {"Image_HomeBody", "Image_HomeTop"}) SetNodeActive(name, !b);
}

void UIHomeControl::enable_buttons(bool enable) {
    if (engine::Node* panel = m_panel.get())
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) b->interactable = enable;
}

void UIHomeControl::TSet_Text_Name(const std::string& s) { UIUtil::FindAndSetText(m_panel.get(), "Text_Name", s); }

void UIHomeControl::SetNumber(const char* name, int i, int type, int alignment) {
    engine::Node* panel = m_panel.get();
    engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
    if (!n) return;
    UINumber* number = ComponentUtil::AddComponentIfNotExist<UINumber>(n);
    number->Create(static_cast<UINumber::TYPE>(type), static_cast<UINumber::ALIGNMENT>(alignment), false);
    number->SetNumber(i);
}

void UIHomeControl::set_day_number(int i) {
    SetNumber("DayNumber", i, static_cast<int>(UINumber::TYPE::DAY), static_cast<int>(UINumber::ALIGNMENT::CENTER));
}

void UIHomeControl::set_level_number(int i) {
    SetNumber("LevelNumber", i, static_cast<int>(UINumber::TYPE::LEVEL), static_cast<int>(UINumber::ALIGNMENT::CENTER));
}

void UIHomeControl::set_money_number(int i) {
    SetNumber("MoneyNumber", i, static_cast<int>(UINumber::TYPE::MONEY), static_cast<int>(UINumber::ALIGNMENT::RIGHT));
}

// The value is not clamped: 0.5 gives half the height and 0 a flat gauge, so the caller keeps the
// range.
void UIHomeControl::SetScaleY(const char* name, float y) {
    engine::Node* panel = m_panel.get();
    if (engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr)
        n->SetLocalScale(VectorUtil::Set_Y(n->localScale(), y));
}

void UIHomeControl::YSet_Image_FoodOyatuGauge(float y) { SetScaleY("Image_FoodOyatuGauge", y); }

void UIHomeControl::YSet_Image_FoodWaterGauge(float y) { SetScaleY("Image_FoodWaterGauge", y); }

void UIHomeControl::set_health_icon(GAD::HIcon icon) {
    // These two leave the last icon in place.
    if (icon == GAD::HIcon::none || icon == GAD::HIcon::game_over) return;
    // HAMSTER with good gives home_healthicon_good; any other type takes the djan prefix.
    const std::string prefix =
        CurrentAnimalType() == AnimalType::HAMSTER ? "home_healthicon_" : "home_healthicon_djan_";
    UIUtil::FindAndSetSprite(m_panel.get(), "Image_HealthIcon", prefix + EnumUtil::ToString(icon));
}

void UIHomeControl::set_newicon(bool b) { SetNodeActive("Image_NewIcon", b); }

void UIHomeControl::set_mission_newicon(bool b) { SetNodeActive("Image_MissonNew", b); }

void UIHomeControl::set_mail_buttons(bool pellet, bool lucky) {
    SetNodeActive("Button_Mail", pellet);
    SetNodeActive("Button_Lucky", lucky);
}

void UIHomeControl::TSet_Text_Message(const std::string& s) { UIUtil::FindAndSetText(m_panel.get(), "Text_Message", s); }

bool UIHomeControl::IsActive_Text_Message() {
    engine::Node* panel = m_panel.get();
    engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, "Text_Message") : nullptr;
    // Looks at the text's own switch, so it can be true while the panel is hidden. A missing panel
    // or node gives false.
    return n && n->activeSelf();
}
