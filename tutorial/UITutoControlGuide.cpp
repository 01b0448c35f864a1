// The tutorial screen's guide window (a copy of one help panel beside the placeholder
// "Image_GuidWindow") and its guide markers.
#include <utility>
#include <vector>

#include "data/Lang.h"
#include "data/TP.h"
#include "engine/ui/RectTransform.h"
#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "tutorial/UITutoControl.h"
#include "tutorial/UITutoImgControl.h"
#include "util/HierarchyUtility.h"

namespace {

// Guide key prefix: help panel, in the order that decides between keys sharing a start.
const std::pair<const char*, const char*> kGuideTable[] = {
    {"window_a_02", "Panel_01_Album"},          {"window_al_02", "Panel_01_Album"},
    {"window_c_01", "Panel_02_SNS"},            {"window_e_01", "Panel_03_FreeCamera"},
    {"window_e_02", "Panel_04_NestleCamera"},   {"window_e_03", "Panel_05_HamsterCamera"},
    {"window_f_01", "Panel_06_FoodShop"},       {"window_f_02", "Panel_07_FoodShop2"},
    {"window_g_01", "Panel_08_FoodAndWater"},   {"window_g_02", "Panel_10_HowToGive"},
    {"window_g_03", "Panel_09_VirusAndFinger"}, {"window_o_01", "Panel_11_Option"},
    {"window_s_01", "Panel_12_PetHome"},        {"window_s_02", "Panel_13_PetHome2"},
    {"window_t_01", "Panel_14_Contact"},        {"window_t_02", "Panel_15_Contact2"},
    {"window_u_01", "Panel_16_Status"},         {"window_u_02", "Panel_17_LevelAndCoin"},
};

// Several help panels have a node of this name; the lookup starts at the copied panel, so each row
// reaches its own title.
constexpr const char* kTitle = "Text_MessageWindowTitle";

// The texts of one help panel. LocaliseHelpPanel compares panel with the name GuidePanelOf
// returned, so both tables must spell it alike. A row with no texts leaves the copy as its source
// has it.
struct HelpTexts {
    const char* panel;
    std::vector<std::pair<const char*, const char*>> texts;  // node: text looked up by name
};

// The medicine label has a node of its own: sharing "…NameFood3" with the snack label would
// show "medicine" under the snack.
const std::vector<HelpTexts>& HelpTextTable() {
    // Node names recur between rows with other texts: "Text_MessageWindowFood1" takes
    // "h06_manpuku" in Panel_06_FoodShop, "h07_coinde" in Panel_07_FoodShop2 and "h12_heigh" in
    // Panel_11_Option. The panel therefore has to be matched before any node is written.
    static const std::vector<HelpTexts> table = {
        {"Panel_01_Album",
         {{kTitle, "h01_album"},
          {"Text_MessageWindowTakeAPhoto", "h01_shot"},
          {"Text_MessageWindowStop", "h01_stop"},
          {"Text_MessageWindowChangeCamera", "h01_changecam"},
          {"Text_MessageWindowWarning", "h01_warning"}}},
        {"Panel_02_SNS", {{kTitle, "h02_sns"}}},
        {"Panel_03_FreeCamera",
         {{kTitle, "h03_freecam"}, {"Text_MessageWindowZoomIn", "h03_zoomin"}, {"Text_MessageWindowZoomOut", "h03_zoomout"}}},
        {"Panel_04_NestleCamera", {{kTitle, "h04_nestcam"}}},
        {"Panel_05_HamsterCamera", {{kTitle, "h05_hamcam"}}},
        {"Panel_06_FoodShop",
         {{kTitle, "h06_foodshop"},
          {"Text_MessageWindowFood1", "h06_manpuku"},
          {"Text_MessageWindowFood2", "h06_kawaki"},
          {"Text_MessageWindowFood3", "h06_yorokobu"},
          {"Text_MessageWindowFood4", "h06_furyou"},
          {"Text_MessageWindowNameFood1", "h06_gohan"},
          {"Text_MessageWindowNameFood2", "h06_mizu"},
          {"Text_MessageWindowNameFood3", "h06_oyatsu"},
          {"Text_MessageWindowNameFood4", "h06_kusuri"}}},
        {"Panel_07_FoodShop2",
         {{kTitle, "h06_foodshop"}, {"Text_MessageWindowFood1", "h07_coinde"}, {"Text_MessageWindowFood2", "h07_hanbai"}}},
        {"Panel_08_FoodAndWater", {{"Text_MessageWindowFood", "h08_food"}, {"Text_MessageWindowWater", "h08_water"}}},
        {"Panel_09_VirusAndFinger", {}},
        {"Panel_10_HowToGive", {}},
        {"Panel_11_Option",
         {{kTitle, "h11_settei"},
          {"Text_MessageWindowSound", "h11_sound"},
          {"Text_MessageWindowQuality", "h11_qiality"},
          {"Text_MessageWindowFood1", "h12_heigh"},
          {"Text_MessageWindowFood2", "h11_low"}}},
        {"Panel_12_PetHome", {{kTitle, "h12_homeshop"}}},
        {"Panel_13_PetHome2",
         {{kTitle, "h12_homeshop"},
          {"Text_MessageWindowShop1", "h13_freegoods"},
          {"Text_MessageWindowShop2", "h13_rentalgoods"},
          {"Text_MessageWindowShop3", "h13_inusegoods"},
          {"Text_MessageWindowNameShop1", "h13_exchg"},
          {"Text_MessageWindowNameShop2", "h13_exchg"},
          {"Text_MessageWindowNameShop3", "h13_inuse"}}},
        {"Panel_14_Contact", {{kTitle, "h14_fureai"}, {"Text_MessageWindow", "h14_fureaidesc"}}},
        {"Panel_15_Contact2", {{kTitle, "h14_fureai"}, {"Text_MessageWindow", "h15_fureaidesc2"}}},
        {"Panel_16_Status",
         {{"Text_MessageGood", "h16_good"}, {"Text_MessageBad", "h16_bad"}, {"Text_MessageIllness", "h16_illness"}}},
        {"Panel_17_LevelAndCoin", {{"Text_MessageWindowLevel", "h17_level"}, {"Text_MessageWindowCoin", "h17_coin"}}},
    };
    return table;
}

// Japanese and an unset language both fall to the default picture.
const char* OptionPictureOf(Lang lang) {
    switch (lang) {
    case Lang::ENG: return "help_option_en";
    case Lang::SC: return "help_option_cn";
    case Lang::TC: return "help_option_cn2";
    case Lang::K: return "help_option_kr";
    default: return "help_option_jp";
    }
}

// The help panels belong to another screen, and this reads them from its live panel. Null when
// that screen is not found, is of another type or has no panel yet; change_guidwindow logs that
// like an absent help panel.
engine::Node* HelpScreenPanel() {
    auto* help = dynamic_cast<UITutoImgControl*>(MainEventMachine::GetStateManager("UITutoImgControl"));
    return help ? help->m_panel.get() : nullptr;
}

// The copy sits where the placeholder sits.
void TakePlacement(engine::Node* clone, engine::Node* placeholder) {
    // The four values go together, since an anchored position only has meaning against its anchors
    // and pivot. The copy's size is not touched and stays that of the help panel.
    engine::RectTransform* to = engine::RectOf(clone);
    const engine::RectTransform* from = engine::RectOf(placeholder);
    if (!to || !from) return;
    to->pivot = from->pivot;
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->anchoredPosition = from->anchoredPosition;
}

} // namespace

// The test is for a prefix, and the first match wins: "window_a_02_x" gives Panel_01_Album, while
// "x_window_a_02" gives an empty string. "window_al_02" needs a row of its own because it does not
// begin with "window_a_02".
std::string UITutoControl::GuidePanelOf(const std::string& name) {
    for (const auto& [key, panel] : kGuideTable)
        if (name.rfind(key, 0) == 0) return panel;
    return {};
}

// Replaces the guide copy. The old one goes before the name is judged, so an empty or unknown
// name, or a help panel that is not found, leaves no guide on display.
void UITutoControl::change_guidwindow(const std::string& name) {
    engine::Node* placeholder = Find("Image_GuidWindow");
    engine::Node* parent = placeholder ? placeholder->parent() : nullptr;
    if (!parent) return;
    // The placeholder only lends its position. The copy is not its child, so show_GuidWindow does
    // not switch the copy; calling this method with an empty name removes it.
    placeholder->SetActive(false);
    // Destroyed at once because a holder of the same name may be created below, and this lookup by
    // name must find the current one next time.
    if (engine::Node* old = parent->Find(kGuideHolder)) engine::Node::DestroyImmediate(old);
    // An empty name is a plain request to close the guide, so nothing is logged.
    if (name.empty()) return;
    const std::string panelName = GuidePanelOf(name);
    if (panelName.empty()) {
        Debug::LogError(name + kNoGuideKey);
        return;
    }
    engine::Node* holder = engine::Node::Create(kGuideHolder, parent);
    auto* rect = holder->AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 tie the holder to the corners of the placeholder's parent, the frame the
    // placeholder's own anchors count from.
    rect->anchorMin = engine::Vec2(0.0f);
    rect->anchorMax = engine::Vec2(1.0f);
    holder->SetLocalScale(engine::Vec3(1.0f));
    holder->SetLayer(parent->layer());
    engine::Node* helpPanel = HelpScreenPanel();
    engine::Node* source = helpPanel ? HierarchyUtility::FindGameObject(helpPanel, panelName) : nullptr;
    if (!source) {
        // The holder stays behind empty here; the next call removes it.
        Debug::LogError(panelName + kNoHelpPanel);
        return;
    }
    engine::Node* clone = engine::Node::Instantiate(source, holder, false);
    clone->SetName(panelName);
    TakePlacement(clone, placeholder);
    LocaliseHelpPanel(clone, panelName);
    // Switched on last, once placement and texts are done, and explicitly because the source may
    // be inactive on its own screen.
    clone->SetActive(true);
}

void UITutoControl::LocaliseHelpPanel(engine::Node* clone, const std::string& panelName) {
    // This panel also has a picture that depends on the language; the others get texts alone.
    if (panelName == "Panel_11_Option") UIUtil::FindAndSetSprite(clone, "Image_Ham", OptionPictureOf(G::language()));
    for (const HelpTexts& row : HelpTextTable()) {
        if (panelName != row.panel) continue;
        for (const auto& [node, text] : row.texts) UIUtil::FindAndSetText(clone, node, TP::Get(std::string(text)));
    }
}

void UITutoControl::change_guidmaker(const std::string& type) {
    // Comes before the early returns: hide_all hides the markers' parent and not the single
    // markers, so asking again for the type already shown still brings it back.
    show_TutorialMaker(true);
    if (type.empty()) {
        if (engine::Node* shown = active_maker.get()) shown->SetActive(false);
        // Recording the empty type matters: for the sequence "A", "", "A" the last call differs
        // from maker_str and shows the marker again instead of returning early.
        maker_str = type;
        return;
    }
    if (type == maker_str) return;
    // Looked up before the current marker is hidden, so that a failed lookup changes nothing.
    engine::Node* next = Find(kMarkerParent + type);
    if (!next) return;  // an unknown type keeps the marker shown
    if (engine::Node* shown = active_maker.get()) shown->SetActive(false);
    next->SetActive(true);
    active_maker = engine::Ref<engine::Node>(next);
    maker_str = type;
}
