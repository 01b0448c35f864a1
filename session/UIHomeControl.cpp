#include "session/UIHomeControl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UIMainControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"
#include "util/VectorUtil.h"

HAM_REGISTER_MACHINE(UIHomeControl);

namespace {

AnimalType CurrentAnimalType() { return G::pp()->animal_type(); }

}  // namespace

UICmnEventMachine* UIHomeControl::m_uiCEM() const { return static_cast<UICmnEventMachine*>(m_parent); }

void UIHomeControl::Next(const State& s, bool sameFrame) {
    if (!HasNextState()) SetNextState(s);
    if (sameFrame) NoWait();
    GoNextState();
}

bool UIHomeControl::SetField(const std::string& field_name, const std::any& val) {
    if (field_name != "m_abort" || val.type() != typeid(bool)) return false;
    m_abort = std::any_cast<bool>(val);
    return true;
}

void UIHomeControl::S_START(bool) { Next(ST(S_CHECK_EXIST), true); }

void UIHomeControl::S_CHECK_EXIST(bool) {
    m_panel = UIUtil::checkUIPanel(TEMPLATE_NAME);
    Next(m_panel ? ST(S_0004) : ST(S_0002), true);
}

void UIHomeControl::S_0002(bool) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    Next(ST(S_0003), false);
}

void UIHomeControl::S_0003(bool bFirst) {
    UICmnEventMachine* host = m_uiCEM();
    engine::Canvas* tpl = host ? host->m_template.get() : nullptr;
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    if (tpl && canvas) m_panel = UGuiUtil::FindAndClone(tpl->node(), "Panel", canvas->node());
    // Without the template's panel there is nothing to show, and no later state may run.
    if (!m_panel) {
        if (bFirst) Debug::LogError(std::string("Unexpected! {F729BA5D-CA20-4B5C-B54C-DCB6C5769A49} ") + TEMPLATE_NAME);
        return;
    }
    Next(ST(S_0004), true);
}

void UIHomeControl::S_0004(bool) {
    // Zoom buttons tell press and release apart and play nothing; the others post on press.
    for (engine::Button* b : m_panel->GetComponentsInChildren<engine::Button>(true)) {
        if (b->node()->name().find("Zoom") != std::string::npos)
            UGuiUtil::SetEventDownAndUp(b, this, SoundManager::SE_KIND::NONE);
        else
            UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::ENTER_S);
    }
    UIMainControl::panel_list.emplace_back(m_panel.get());
    Show(false);
    Next(ST(S_0008), true);
}

void UIHomeControl::S_0008(bool) {
    if (UICmnEventMachine* host = m_uiCEM(); host && host->m_create_done_cb) host->m_create_done_cb();
    Next(ST(S_0007), false);
}

void UIHomeControl::S_0007(bool) {
    if (!m_abort) return;  // nothing to do yet
    Next(ST(S_END), false);
}

void UIHomeControl::S_END(bool) {}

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

void UIHomeControl::ShowTopOnly(bool b) {
    Show(true);
    for (const char* name : {"Image_HomeBody", "Image_HomeBottom", "Image_HomeBottom_adspace"}) SetNodeActive(name, !b);
}

void UIHomeControl::ShowBottomOnly(bool b) {
    Show(true);
    for (const char* name : {"Image_HomeBody", "Image_HomeTop"}) SetNodeActive(name, !b);
}

void UIHomeControl::enable_buttons(bool enable) {
    if (engine::Node* panel = m_panel.get())
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) b->interactable = enable;
}

void UIHomeControl::TSet_Text_Name(const std::string& s) { UIUtil::FindAndSetText(m_panel.get(), "Text_Name", s); }

void UIHomeControl::SetNumber(const char* name, int i) {
    UIUtil::FindAndSetText(m_panel.get(), name, std::to_string(i));
}

void UIHomeControl::set_day_number(int i) { SetNumber("DayNumber", i); }

void UIHomeControl::set_level_number(int i) { SetNumber("LevelNumber", i); }

void UIHomeControl::set_money_number(int i) { SetNumber("MoneyNumber", i); }

void UIHomeControl::SetScaleY(const char* name, float y) {
    engine::Node* panel = m_panel.get();
    if (engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr)
        n->SetLocalScale(VectorUtil::Set_Y(n->localScale(), y));
}

void UIHomeControl::YSet_Image_FoodOyatuGauge(float y) { SetScaleY("Image_FoodOyatuGauge", y); }

void UIHomeControl::YSet_Image_FoodWaterGauge(float y) { SetScaleY("Image_FoodWaterGauge", y); }

void UIHomeControl::set_health_icon(GAD::HIcon icon) {
    if (icon == GAD::HIcon::none || icon == GAD::HIcon::game_over) return;
    const std::string prefix =
        CurrentAnimalType() == AnimalType::HAMSTER ? "home_healthicon_" : "home_healthicon_djan_";
    UIUtil::FindAndSetSprite(m_panel.get(), "Image_HealthIcon", prefix + EnumUtil::ToString(icon));
}
