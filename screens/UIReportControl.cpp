/*
 * Turns the four values the opener wrote, plus the hunger, thirst and heart icon read through G,
 * into the texts, digit rows and sprite of the report panel. After the kick, S_PREPARE runs Fill
 * on the panel, S_0001 writes the title on the next frame, and the window base's S_SHOW follows
 * one frame later. The static helpers work from their argument alone, while Fill reads the
 * members, so these must be set before the kick.
 */
#include "screens/UIReportControl.h"

#include <cctype>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/RectTransform.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

HAM_REGISTER_MACHINE(UIReportControl);

namespace {

// The three-step line of a stock: full, maybe short, short.
std::string StockText(double v, TID full, TID maybe, TID none) {
    // Both bounds are inclusive and tested from the top down: 6.0 gives full, 5.9 maybe, 0.9 none.
    // With the tests swapped, 6.0 would read as maybe.
    if (v >= 6.0) return TP::Get(full);
    if (v >= 1.0) return TP::Get(maybe);
    return TP::Get(none);
}

// A finished hamster's heart reads as sick.
GAD::HIcon Shown(GAD::HIcon icon) { return icon == GAD::HIcon::game_over ? GAD::HIcon::sick : icon; }

}  // namespace

std::string UIReportControl::FoodText(double hunger) {
    return StockText(hunger, TID::rep_full, TID::rep_maybe_hungry, TID::rep_hungry);
}

std::string UIReportControl::WaterText(double thirsty) {
    return StockText(thirsty, TID::rep_full_water, TID::rep_maybe_thirsty, TID::rep_thirsty);
}

std::string UIReportControl::HealthText(GAD::HIcon icon) {
    // The text is found by spelling: game_over becomes sick, then "rep_sick". An icon without a
    // matching identifier gets st_NONE, so renaming either side changes the line without a compile
    // error.
    const auto id = EnumUtil::TryParse(EnumType::Of<TID>(), "rep_" + EnumUtil::ToString(Shown(icon)));
    return TP::Get(id ? static_cast<TID>(*id) : TID::st_NONE);
}

std::string UIReportControl::HealthSprite(GAD::HIcon icon) {
    std::string name = EnumUtil::ToString(Shown(icon));
    // The cast matters where char is signed, as tolower is undefined for negative values other
    // than EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "home_healthicon_" + name;
}

std::string UIReportControl::MoneyText(int coins) { return "+ " + std::to_string(coins) + "   "; }

engine::Node* UIReportControl::Find(std::optional<UIWindowNodeSave>& field, const std::string& name) {
    UIWindowNodeSave* save = UIWindowNodeSave::Get(field, m_panel.get(), name);
    return save ? save->obj.get() : nullptr;
}

void UIReportControl::SetNumber(const std::string& nodeName, int value) {
    engine::Node* n = m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), nodeName) : nullptr;
    if (!n) return;
    n->SetActive(true);  // the digit row takes its slots from the images that are on
    UINumber* number = n->GetComponent<UINumber>();
    if (!number) number = n->AddComponent<UINumber>();
    number->Create(UINumber::TYPE::LEVEL, UINumber::ALIGNMENT::CENTER, false);
    number->SetNumber(value);
    uiNum = engine::Ref<UINumber>(number);
    // Must stay after the drawing above, which needs the node on.
    n->SetActive(value != 0);
}

void UIReportControl::Fill() {
    SetNumber("LevelNumber", m_level);
    SetNumber("UpNumber", m_diff);
    // A gain of 2 shows the plus text and arrow and puts the level area at x 25; a gain of 0 hides
    // both and puts it at 80.
    const bool gained = m_diff != 0;
    if (engine::Node* n = Find(m_Text_Plus, "Text_Plus")) n->SetActive(gained);
    if (engine::Node* n = Find(m_Image_UpArrow, "Image_UpArrow")) n->SetActive(gained);
    Find(m_Image_PlusIcon, "Image_PlusIcon");
    if (engine::Node* area = m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), "Image_LevelArea") : nullptr) {
        if (engine::RectTransform* r = engine::RectOf(area)) {
            r->anchoredPosition.x = gained ? LEVELUP_UP_POSX : LEVELUP_NONE_POSX;
        }
    }
    // Without a PP both stocks count as 0.0, which selects the hungry and thirsty lines.
    const PP* pp = G::pp();
    auto text = [this](std::optional<UIWindowNodeSave>& field, const char* name, const std::string& s) {
        if (UIWindowNodeSave* save = UIWindowNodeSave::Get(field, m_panel.get(), name)) save->SetText(s);
    };
    text(m_Text_MoneyState, "Text_MoneyState", MoneyText(m_diff_coin));
    text(m_Text_FoodState, "Text_FoodState", FoodText(pp ? pp->hunger() : 0.0));
    text(m_Text_WaterState, "Text_WaterState", WaterText(pp ? pp->thirsty() : 0.0));
    const GAD::HIcon icon = G::gp().hicon();
    text(m_Text_HealthState, "Text_HealthState", HealthText(icon));
    UIUtil::FindAndSetSprite(m_panel.get(), "Image_HealthIcon", HealthSprite(icon));
    // Without a new movie an empty string is written, so earlier text does not stay.
    text(m_Text_MotionGet, "Text_MotionGet", m_hasNewAlbum ? TP::Get(TID::rep_new_video) : std::string());
}

void UIReportControl::S_PREPARE(bool) {
    if (engine::Node* p = m_panel.get()) {
        // On while it is filled, so the digit rows find their images; off again before the frame
        // ends, so nothing shows before S_SHOW.
        const bool was = p->activeSelf();
        p->SetActive(true);
        Fill();
        p->SetActive(was);
    }
    GoNextFrame(ST(S_0001));
}

void UIReportControl::S_0001(bool) {
    UIUtil::FindAndSetText(m_panel.get(), "Text_HamsterReport", TP::Get(TID::rep_title));
    GoNextFrame(WINDOW_ST(S_SHOW));
}
