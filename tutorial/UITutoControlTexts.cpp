// The tutorial screen's texts: the fixed texts, the kind names, the chosen breed and sex, and
// the name field.
#include <utility>

#include "data/AnimalTypeUtil.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "tutorial/UITutoControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/StringUtil.h"
#include "util/UGuiUtil.h"
#include "util/Utf16.h"

namespace {

// Node: text, in the order of writing (episode, naming, kind, sex, terms, menu).
const std::pair<const char*, TID> kFixedTexts[] = {
    {"Text_Episode1", TID::tutorial_episode01},
    {"Text_Episode2", TID::tutorial_episode02},
    {"Text_NamingInfo", TID::tutorial_naming_info},
    {"Text_NamingWarning", TID::tutorial_naming_warning},
    {"Text_InputName", TID::tutorial_naming_input},
    {"Text_TypeSelectInfo", TID::tutorial_type_info},
    {"Text_TypeDecideInfo", TID::tutorial_decide_info},
    {"Text_TypeDecideNO", TID::tutorial_decide_again},
    {"Text_GenderSelectInfo", TID::tutorial_gender_select},
    {"Text_GenderSelectWarning", TID::tutorial_gender_warning},
    {"Text_GenderDecideInfo", TID::tutorial_gender_decide},
    {"Text_AgreeInfo", TID::tutorial_agree_info},
    {"Text_AgreeShow", TID::tutorial_agree_show},
    {"Text_AgreeYES", TID::tutorial_agree_yes},
    {"Text_AgreeNO", TID::tutorial_agree_no},
    {"Text_ButtonTutorialInfo", TID::tutorial_manual_info},
    {"Text_ButtonTutorialEnd", TID::tutorial_manual_no},
    {"Text_ViewTutorial", TID::tutorial_manual_view},
    {"Text_TrainingTutorial", TID::tutorial_manual_training},
    {"Text_CameraTutorial", TID::tutorial_manual_camera},
    {"Text_ShopTutorial", TID::tutorial_manual_shop},
    {"Text_FocusTutorial", TID::tutorial_manual_focus},
    {"Text_FriendshipTutorial", TID::tutorial_manual_friendship},
    {"Text_EatTutorial", TID::tutorial_manual_eat},
    {"Text_AlbumTutorial", TID::tutorial_manual_album},
    {"Text_OptionTutorial", TID::tutorial_manual_option},
};

// Paired by index with kGoldenBreeds and kDjanBreeds, so the three tables must keep four entries
// in the panel's order: index 1 writes "Text_HamType2" with Kinkuma or with "djan_white".
const char* const kHamTypeTexts[] = {"Text_HamType1", "Text_HamType2", "Text_HamType3", "Text_HamType4"};

// The golden hamster's four breeds as the kind panel lists them, and the text of each.
const std::pair<HAMSTERTYPE, TID> kGoldenBreeds[] = {
    {HAMSTERTYPE::GOLDEN, TID::ham_golden},
    {HAMSTERTYPE::KINKUMA, TID::ham_kinkuma},
    {HAMSTERTYPE::ALBINO, TID::ham_albino},
    {HAMSTERTYPE::PANDA, TID::ham_panda},
};

// The djungarian's four breeds, their texts looked up by name.
const std::pair<HAMSTERTYPE, const char*> kDjanBreeds[] = {
    {HAMSTERTYPE::DJAN_NORMAL, "djan_normal"},
    {HAMSTERTYPE::DJAN_WHITE, "djan_white"},
    {HAMSTERTYPE::DJAN_BLUE, "djan_blue"},
    {HAMSTERTYPE::DJAN_YELLOW, "djan_yellow"},
};

// Without a PP the answer is none, which the callers below treat like any kind but HAMSTER: they
// use the djungarian tables.
AnimalType RaisedKind() {
    PP* pp = G::pp();
    return pp ? pp->animal_type() : AnimalType::none;
}

} // namespace

void UITutoControl::set_text() { set_text(m_panel.get()); }

void UITutoControl::set_text(engine::Node* panel) {
    if (!panel) return;
    WriteFixedTexts(panel);
    set_hamster_type_name(panel);
}

// Writes "Text_GenderDecideInfo" without a sex symbol, so set_gender has to come after set_text;
// the other way round the symbol is lost.
void UITutoControl::WriteFixedTexts(engine::Node* panel) {
    for (const auto& [node, tid] : kFixedTexts) UGuiUtil::SetText(panel, TP::Get(tid), std::string(node));
}

void UITutoControl::set_hamster_type_name(engine::Node* panel) {
    if (!panel) return;
    const bool golden = RaisedKind() == AnimalType::HAMSTER;
    // The golden breeds' texts are looked up by TID and the djungarian ones by name, hence the two
    // forms of TP::Get.
    for (int i = 0; i < 4; ++i) {
        const std::string text = golden ? TP::Get(kGoldenBreeds[i].second) : TP::Get(std::string(kDjanBreeds[i].second));
        UIUtil::FindAndSetText(panel, kHamTypeTexts[i], text);
    }
    // While HAMSTER is raised the button offers JUNGARIAN; in any other case, none included, it
    // offers HAMSTER.
    const AnimalType other = golden ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
    engine::Node* change = HierarchyUtility::FindGameObject(panel, "Button_ChangeHam");
    if (AnimalTypeUtil::GetAnimalTypePlayMode(other) == PlayMode::PLAY) {
        // Set explicitly both here and at the end, since an earlier call may have left the button
        // the other way.
        if (change) change->SetActive(false);
        return;
    }
    // For JUNGARIAN on offer the caption is "chgat_djan" and the picture "select_djang". Both are
    // written before the button is switched on.
    const bool toDjan = other == AnimalType::JUNGARIAN;
    UIUtil::FindAndSetText(panel, "Text_ChangeHam", TP::Get(std::string(toDjan ? "chgat_djan" : "chgat_ham")));
    UIUtil::FindAndSetSprite(panel, "Button_ChangeHam", toDjan ? "select_djang" : "select_goldenh");
    if (change) change->SetActive(true);
}

void UITutoControl::set_type(HAMSTERTYPE type) {
    engine::Node* panel = m_panel.get();
    // Picture names are built from the enum's text, so renaming a breed changes the picture looked
    // up: "KINKUMA" leads to "ham_kinkuma", while the djungarian pictures have no prefix.
    const std::string lower = StringUtil::ToLower(EnumUtil::ToString(type));
    // The animal being raised picks the table, not the type passed in. A breed of the other kind
    // matches no row, and the name shown stays as it was.
    if (RaisedKind() == AnimalType::HAMSTER) {
        for (const auto& [breed, tid] : kGoldenBreeds)
            if (breed == type) UIUtil::FindAndSetText(panel, "Text_HamType", TP::Get(tid) + TP::Get(TID::ham_hamster));
        // A breed without a picture keeps the one shown.
        UIUtil::FindAndSetSprite(panel, "Image_TypeDecideIcon", "ham_" + lower);
        return;
    }
    for (const auto& [breed, name] : kDjanBreeds)
        if (breed == type) UIUtil::FindAndSetText(panel, "Text_HamType", TP::Get(std::string(name)));
    // Unlike the golden branch, this one logs a picture that could not be set.
    if (!UIUtil::FindAndSetSprite(panel, "Image_TypeDecideIcon", lower))
        Debug::LogError(EnumUtil::ToString(type) + kNoDjanIcon);
}

// Any value but FEMALE and MALE writes the question with an empty symbol and leaves the picture
// alone.
void UITutoControl::set_gender(Sex sex) {
    engine::Node* panel = m_panel.get();
    std::string sprite;
    std::string symbol;
    if (sex == Sex::FEMALE) {
        sprite = "tutorial_btn_female";
        symbol = "♀";
    } else if (sex == Sex::MALE) {
        sprite = "tutorial_btn_male";
        symbol = "♂";
    }
    UIUtil::FindAndSetText(panel, "Text_GenderDecideInfo", TP::Get(TID::tutorial_gender_decide, {symbol}));
    if (!sprite.empty()) UIUtil::FindAndSetSprite(panel, "Image_Gender", sprite);
}

void UITutoControl::reset_inputname() {
    engine::Node* n = Find("InputField_Naming");
    if (auto* field = n ? n->GetComponent<engine::InputField>() : nullptr) field->SetText("");
}

// Counts in the same units as FitName's limit: a kana of three UTF-8 bytes counts 1, an emoji of
// four bytes counts 2. A node without an input field gives 0, just like an empty name.
int UITutoControl::get_namelen(engine::Node* input) {
    const auto* field = input ? input->GetComponent<engine::InputField>() : nullptr;
    return field ? static_cast<int>(Utf16::FromUtf8(field->text()).size()) : 0;
}

// Keeps three things in step: whether the button can be pressed, its sprite and its caption's
// colour. With no button found, none of them changes.
void UITutoControl::enable_okbtn(bool ok) {
    engine::Node* n = Find("Button_NamingOK");
    auto* button = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->interactable = ok;
    // The toolkit draws no tint for a disabled button: the greyed look is the button's own sprite.
    UIUtil::FindAndSetSprite(n, "Button_NamingOK", ok ? "btn_positive" : "btn_positive_disabled");
    engine::Node* caption = HierarchyUtility::FindGameObject(n, "Text_NamingOK");
    if (auto* text = caption ? caption->GetComponent<engine::Text>() : nullptr)
        text->color = UIUtil::HtmlColor(ok ? "#FFFFFF" : "#5E5A55");
}

// Walks the UTF-16 units and copies whole characters until the next would pass the limit. Applying
// it to its own result changes nothing, which the field's listener relies on.
std::string UITutoControl::FitName(const std::string& text) {
    std::u16string kept;
    const std::u16string units = Utf16::FromUtf8(text);
    for (size_t i = 0; i < units.size();) {
        const char16_t c = units[i];
        // A high surrogate followed by a low one is a single character of two units: U+1F439 is
        // D83D DC39. Taking both together keeps the cut from falling between them.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
        const size_t len = pair ? 2 : 1;
        // Drops tabs, line breaks and the like without counting them towards the limit.
        if (c < 0x20 || c == 0x7F) {
            i += len;
            continue;
        }
        // With one unit of room left, a pair does not fit and the walk ends; a shorter character
        // after it is not pulled forward into the gap.
        if (kept.size() + len > static_cast<size_t>(PP::kNameMaxLength)) break;
        kept.append(units, i, len);
        i += len;
    }
    return Utf16::ToUtf8(kept);
}

void UITutoControl::LimitNameField() {
    engine::Node* n = Find("InputField_Naming");
    auto* field = n ? n->GetComponent<engine::InputField>() : nullptr;
    if (!field) return;
    // The listener holds a Ref and tests it on each call, rather than keeping a bare pointer to
    // the field.
    engine::Ref<engine::InputField> ref(field);
    field->onValueChanged.AddListener([ref](const std::string& text) {
        const std::string fitted = FitName(text);
        // Writes back only when the text was changed, and without notifying, so the correction
        // does not call this listener again.
        if (engine::InputField* f = ref.get(); f && fitted != text) f->SetTextWithoutNotify(fitted);
    });
}
