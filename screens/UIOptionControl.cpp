/*
 * Runs the settings screen as a state machine. The opening states fill in texts and switches, show
 * the panel and end in S_WAIT_EVENT, which turns the name of the pressed button into the state for
 * that row. Short rows change a setting and come straight back; longer ones start a routine on a
 * host component and poll a done flag until it is raised. A row that needs the stage torn down
 * sets G::sig_destroy and returns, and S_WAIT_EVENT then leads into the closing states, which hide
 * the panel, save the settings and wait for the next opening.
 */
#include "screens/UIOptionControl.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "data/SettingIni.h"
#include "data/TP.h"
#include "debug/DebugCommand.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/CloudSave2MainControl.h"
#include "session/TipsControl.h"
#include "stage/ModelCreate.h"
#include "tutorial/TutoFlow_HowToPlay_Control.h"
#include "util/EmailUtil.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UIOptionControl);

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// plain char can hold for bytes beyond ASCII.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

constexpr const char* kViewerExit = "Button_Exit";
constexpr const char* kStaffOK = "Button_OK";
constexpr const char* kLifeExit = "Button_SelectExit";
// Button_SelectExit begins with this too. In LangRoutine such a press enters the select branch,
// matches no language and closes the dialog without an error.
constexpr const char* kSelect = "Button_Select";
constexpr const char* kTransBG = "Image_TransBG";

// Every node of that name below the root, in pre-order.
void CollectNamed(engine::Node* root, const std::string& name, std::vector<engine::Node*>& out) {
    // The search goes on below and beside a match, so a label name used in several dialogs yields
    // each of its nodes.
    if (!root) return;
    if (root->name() == name) out.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) CollectNamed(root->GetChild(i), name, out);
}

// The height a document piece needs in the viewer: its lines at the viewer's width, where a
// character beyond ASCII counts as two (the wide scripts of the documents).
float PieceHeight(const std::string& text, const engine::Text* t, float width) {
    // With size 26 and width 640 a line holds 640 / 14.3, about 44.8 columns. A paragraph of 100
    // ASCII characters then takes 3 lines, and the height is 3 * 26 * 1.3 + 26 = 127.4.
    const float size = t ? static_cast<float>(t->fontSize) : 26.0f;
    // The floor of one column keeps a zero or very small width from causing a division by zero
    // below.
    const float perLine = std::max(1.0f, width / (size * 0.55f));
    float lines = 0.0f, cols = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            // An empty line has zero columns but still takes up one line.
            lines += std::max(1.0f, std::ceil(cols / perLine));
            cols = 0.0f;
        } else if ((c & 0xC0) != 0x80) {
            // UTF-8 continuation bytes are skipped, so a character of three bytes is counted once,
            // at its lead byte, as two columns.
            cols += c < 0x80 ? 1.0f : 2.0f;
        }
    }
    // The text after the last newline has no newline to close it and is counted here; an empty
    // text therefore still gets one line.
    lines += std::max(1.0f, std::ceil(cols / perLine));
    return lines * size * 1.3f + size;
}

} // namespace

// S_SETTEXT shows these areas when m_fromTitleOrHome is false and hides them otherwise.
const std::vector<std::string>& UIOptionControl::HomeOnlyAreas() {
    static const std::vector<std::string> areas = {"Image_ManualArea", "Image_GraphicArea", "Image_CacheArea", "Image_Backup",
                                                   "Image_Restore"};
    return areas;
}

// Pairs a node name with its text key. The list is built once and shared, so SetLabels works on a
// copy when it adds the entry that depends on the language.
const std::vector<std::pair<std::string, std::string>>& UIOptionControl::Labels() {
    static const std::vector<std::pair<std::string, std::string>> labels = {
        {"Text_OptionTitle", "st_setting"},
        {"Text_Volume", "st_sound"},
        {"Text_Graphic", "st_quality"},
        {"Text_Language", "st_language"},
        {"Text_Cache", "st_cache"},
        {"Text_Rename", "st_rename"},
        {"Text_Life", "st_life"},
        {"Text_Staff", "st_staff"},
        {"Text_Backup", "st_backup"},
        {"Text_Restore", "st_restore"},
        {"Text_Tips", "st_tips"},
        {"Text_LocalPush", "st_notice"},
        {"Text_Manual", "st_how_to_play"},
        {"Text_Service", "st_termsofservice"},
        {"Text_Privacy", "st_privacypolicy"},
        {"Text_Regulation", "st_commercialnotice"},
        {"Text_Contact", "st_contact"},
        {"Text_NamingInfo", "tutorial_naming_info"},
        {"Text_NamingWarning", "tutorial_naming_warning"},
        {"Text_InputName", "tutorial_naming_input"},
        {"Text_NamingCheck", "st_name_change"},
        {"Text_Delete", "st_delete"},
        {"Text_SelectExit", "g_close"},
        {"Text_NamingCancel", "g_cancel"},
        {"Text_YES", "g_yes"},
        {"Text_NO", "g_no"},
    };
    return labels;
}

// LangRoutine looks for the second field inside the pressed button's name and takes the first hit,
// so no part may occur within another entry's button name. The digits in Chinese1 and Chinese2
// keep those two apart.
const std::vector<UIOptionControl::LangButton>& UIOptionControl::LangButtons() {
    static const std::vector<LangButton> buttons = {
        {"Button_SelectJapanese", "Japanese", Lang::JP, FontType::Default},
        {"Button_SelectEnglish", "English", Lang::ENG, FontType::Default},
        {"Button_SelectChinese1", "Chinese1", Lang::SC, FontType::System},
        {"Button_SelectChinese2", "Chinese2", Lang::TC, FontType::System},
        {"Button_SelectKorean", "Korean", Lang::K, FontType::System},
    };
    return buttons;
}

// Resource paths of a document in reading order, one viewer piece each. The terms of service come
// in two pieces in languages other than Japanese, with 01 and 02 at the end of the path; other
// titles give a single path.
std::vector<std::string> UIOptionControl::DocumentPaths(const std::string& title) {
    const Lang lang = TP::lang;
    const std::string base = "eula/" + (lang == Lang::NONE ? std::string() : Lower(EnumUtil::ToString(lang))) + "_" + title;
    if (title == "TermsOfService" && lang != Lang::JP) return {base + "01", base + "02"};
    return {base};
}

// TermsOfService becomes st_termsofservice, the same key that Labels gives the row, so the row and
// the viewer's title share one translation.
std::string UIOptionControl::CaptionKey(const std::string& title) { return "st_" + Lower(title); }

// The wording is Japanese whatever the chosen language: it asks for the enquiry at the top and for
// the device lines below the rule to be left as they are.
std::string UIOptionControl::ContactBody(const std::string& model, const std::string& os) {
    return std::string("お問い合わせ内容：") + "\n" + "（ここに問い合わせ内容を御記入ください）" + "\n\n\n\n\n" +
           "-----(以下そのままでお願い致します)----" + "\n" + "Model: " + model + "\n" + "OS: " + os + "\n";
}

// A missing entry and a reader that throws end alike, with an empty address, so S_OPEN_CONTACT has
// no separate failure path.
std::string UIOptionControl::SupportAddress() {
    try {
        return SettingIni::get("option.ini", "contact", "support_mail").value_or("");
    } catch (const std::exception&) {
        return "";
    }
}

// --- Helpers.

engine::Component* UIOptionControl::RoutineHost() {
    // G::mono comes first, the screen's own component second. Callers test the result before they
    // start a routine on it.
    if (G::mono) return G::mono.get();
    return m_uiCEM();
}

// Tells three cases apart: no value without an event queue, an empty name when the current event
// is missing or of another type, and otherwise the name of the pressed button.
std::optional<std::string> UIOptionControl::CurrentName() {
    EventManager* q = GetEventManager();
    if (!q) return std::nullopt;
    auto ev = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
    return ev ? ev->name : std::string();
}

engine::Node* UIOptionControl::Find(const std::string& node) {
    return m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), node) : nullptr;
}

void UIOptionControl::SetLabels() {
    std::vector<std::pair<std::string, std::string>> labels = Labels();
    // The caption of the language row depends on the current language, so its key cannot stand in
    // the fixed table.
    labels.emplace_back("Text_SelectLanguage", "st_" + EnumUtil::ToString(G::language()));
    for (const auto& [node, key] : labels) {
        std::vector<engine::Node*> nodes;
        CollectNamed(m_panel.get(), node, nodes);
        for (engine::Node* n : nodes)
            if (auto* t = n->GetComponent<engine::Text>()) t->text = TP::Get(key);
    }
}

// Hides the four icons and then shows the one at the volume's index, so 0 gives the mute icon and
// a value outside 0 to 3 gives none. The sound manager is updated here as well, which spares
// S_VOLUME that step.
void UIOptionControl::RefreshVolume() {
    static const char* icons[] = {"Image_VolumeIconMute", "Image_VolumeIconSmall", "Image_VolumeIconMedium", "Image_VolumeIconBig"};
    engine::Node* row = Find("Button_Volume");
    for (const char* icon : icons) UIWindowParts::ShowNode(row, icon, false);
    const int v = static_cast<int>(G::pp()->volume());
    if (v >= 0 && v < 4) UIWindowParts::ShowNode(row, icons[v], true);
    SoundManager::SetAppVolume();
}

// The display counts from one: enum value 0 reads as 1, and a value outside 0 to 3 leaves the text
// empty.
void UIOptionControl::RefreshQuality() {
    static const char* names[] = {"1", "2", "3", "4"};
    const int q = static_cast<int>(G::pp()->graphicquality());
    UIUtil::FindAndSetText(m_panel.get(), "Text_Quality", q >= 0 && q < 4 ? names[q] : "");
}

void UIOptionControl::ShowSwitch(const char* text, const char* button, bool on) {
    UIUtil::FindAndSetText(m_panel.get(), text, on ? "ON" : "OFF");
    UIUtil::FindAndSetSprite(m_panel.get(), button, on ? "btn_yes" : "btn_no");
}

// Also saves the preferences, and so does each opening of the screen, since S_SETTEXT calls this.
void UIOptionControl::RefreshLocalPush() {
    ShowSwitch("Text_PushONOFF", "Button_LocalPush", SettingsSaves::NOTIFICATION_ENABLE());
    PlayerPrefsUtil::Save();
}

void UIOptionControl::RefreshTips() { ShowSwitch("Text_TipsONOFF", "Button_Tips", SettingsSaves::TIPS_ENABLE()); }

// Called on each step of a waiting state. The frame in between matters because S_WAIT_EVENT takes
// a name it does not list, a dialog's close button included, as a wish to leave the screen.
void UIOptionControl::WaitFlag(bool flag) {
    if (!flag) return;
    GoNextFrame(ST(S_BACKTO_WAIT_EVENT));
}

// --- Creation.

void UIOptionControl::S_SETEVENT(bool) {
    // Closing buttons sound as a cancel, the life record as a report, every other as an enter.
    if (engine::Node* p = m_panel.get())
        for (engine::Button* b : p->GetComponentsInChildren<engine::Button>(true)) {
            const std::string& n = b->node()->name();
            using SE = SoundManager::SE_KIND;
            // The test for Exit comes first and matches anywhere in the name: Button_SelectExit
            // sounds as a cancel, Button_Life as a report and Button_Volume as an enter.
            const SE se = n.find("Exit") != std::string::npos ? SE::CANCEL : n.find("Button_Life") != std::string::npos ? SE::REPORT : SE::ENTER_S;
            UGuiUtil::SetEvent(b, this, se);
        }
    UIWindowParts::ListPanel(m_panel.get());
    // The rename field takes as many characters as the tutorial's naming field.
    if (engine::Node* f = Find("InputField_Naming"))
        if (auto* field = f->GetComponent<engine::InputField>()) field->characterLimit = PP::kNameMaxLength;
    GoNow(ST(S_0016));
}

void UIOptionControl::S_0016(bool) {
    // The settings list and the document viewer have bars of their own, so both pairs are fitted;
    // the flag is true for a top bar and false for a bottom one.
    if (G::isSafeArea) {
        UIUtil::SetSafeAreaUI(Find("Image_OptionTop"), true);
        UIUtil::SetSafeAreaUI(Find("Image_HTMLViewTop"), true);
        UIUtil::SetSafeAreaUI(Find("Image_OptionBottom"), false);
        UIUtil::SetSafeAreaUI(Find("Image_HTMLViewBottom"), false);
    }
    GoNow(WINDOW_ST(S_CREATE_DONE));
}

// --- Opening.

void UIOptionControl::S_INTI_SOME(bool) {
    // S_HOWTOPLAY sets this and nothing on the way out clears it, so without the reset the next
    // closing would start the how-to-play again.
    m_bGoHowToPlay = false;
    // S_IF_CHANGE_GQ compares with this value at closing. Cycling the quality all the way round to
    // where it started therefore does not count as a change.
    m_save_gq = G::pp()->graphicquality();
    GoNow(ST(S_SETTEXT));
}

// Runs at each opening while the panel is still to be shown, so changes made since the last visit
// are in place before the player sees it.
void UIOptionControl::S_SETTEXT(bool) {
    SetLabels();
    for (const std::string& area : HomeOnlyAreas()) UIWindowParts::ShowNode(m_panel.get(), area, !m_fromTitleOrHome);
    RefreshVolume();
    RefreshQuality();
    RefreshLocalPush();
    RefreshTips();
    GoNow(ST(S_SETBG));
}

void UIOptionControl::S_SETBG(bool) {
    const AnimalType t = G::pp()->animal_type();
    const char* sprite = t == AnimalType::HAMSTER ? "option_bg" : t == AnimalType::JUNGARIAN ? "option_djan_bg" : nullptr;
    // For another animal type the bars keep the sprite they already have.
    if (sprite) {
        UIUtil::FindAndSetSprite(m_panel.get(), "Image_OptionTop", sprite);
        UIUtil::FindAndSetSprite(m_panel.get(), "Image_OptionBottom", sprite);
    }
    GoNow(ST(S_WAIT_KICK2));
}

// Puts the list back to its top, so a new visit does not begin where the last one was scrolled to.
void UIOptionControl::S_WAIT_KICK2(bool) {
    if (engine::Node* list = Find(OPTION_LIST))
        if (auto* s = list->GetComponent<engine::ScrollRect>()) s->SetVerticalNormalizedPosition(1.0f);
    GoNextFrame(ST(S_SHOW));
}

// The panel is shown a frame before S_0004 starts the fade-in, so it is already there when the
// picture clears.
void UIOptionControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_0004));
}

void UIOptionControl::S_0004(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_TIPS));
}

void UIOptionControl::S_TIPS(bool bFirst) {
    if (bFirst) {
        m_S_TIPS = false;
        // Hands the tips control a callback and waits for it; without a tips control the state
        // passes at once. The callback writes to this screen, which must still exist when it
        // fires.
        if (TipsControl::V)
            TipsControl::V->m_reqcb = [this] { m_S_TIPS = true; };
        else
            m_S_TIPS = true;
    }
    if (!m_S_TIPS) return;
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

// --- Waiting for a row.

void UIOptionControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    // Tested before the event, so a row that asked for a tear-down closes the screen on its return
    // without another press. This way skips the fade-out of S_0007.
    if (G::sig_destroy != DestroyMode::none) {
        GoNow(ST(S_0008));
        return;
    }
    EventManager* q = GetEventManager();
    // A row that runs within the frame of its press comes back here while that press is still
    // the frame's event: it is not taken again.
    if (!q || !q->CUR || q->CUR == m_handled) return;
    // Events are compared by identity and not by name, so a second press of the same row is a new
    // event and counts.
    m_handled = q->CUR;
    m_evt = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
    const std::string n = m_evt ? m_evt->name : std::string();
    Debug::Log(n);
    struct Row {
        const char* name;
        State state;
    };
    const Row rows[] = {
        {"Button_Volume", ST(S_VOLUME)},
        {"Button_Graphic", ST(S_GRAPHICQUALITY)},
        {"Button_Language", ST(S_LANGUAGE)},
        {"Button_Rename", ST(S_NAMING)},
        {"Button_Life", ST(S_HAMSTER_LIFE)},
        {"Button_LocalPush", ST(S_LOCALPUSH)},
        {"Button_Manual", ST(S_HOWTOPLAY)},
        {"Button_Cache", ST(S_CLEAR_CACHE)},
        {"Button_Staff", ST(S_0011)},
        {"Button_Notice", ST(S_WAIT)},
        {"Button_Service", ST(S_SHOWTXT)},
        {"Button_Privacy", ST(S_BROWSE_PRIVERCY)},
        {"Button_Regulation", ST(S_BROWSE_NOTICE)},
        {"Button_Contact", ST(S_OPEN_CONTACT)},
        {"Button_Backup", ST(S_BACKUP)},
        {"Button_Restore", ST(S_RESTORE)},
        {"Button_Tips", ST(S_TIPS_ONOFF)},
    };
    // Names must match in full here, unlike the prefix tests in most of the dialog routines.
    for (const Row& r : rows) {
        if (n != r.name) continue;
        GoNow(r.state);
        return;
    }
    // A name outside the table closes the screen with a fade.
    GoNow(ST(S_0007));
}

void UIOptionControl::S_BACKTO_WAIT_EVENT(bool) { GoNow(WINDOW_ST(S_WAIT_EVENT)); }

// Button_Notice leads here. The row does nothing, but it needs its entry in the table, or its
// press would close the screen.
void UIOptionControl::S_WAIT(bool) { GoNow(ST(S_BACKTO_WAIT_EVENT)); }

// --- Rows.

void UIOptionControl::S_VOLUME(bool) {
    // The last step is followed by the first. This state does not save; S_SAVE does so at closing.
    G::pp()->set_volume(EnumUtil::GetNextCyclic(G::pp()->volume()));
    RefreshVolume();
    GoNow(ST(S_BACKTO_WAIT_EVENT));
}

// The change is spread over four states: the new number appears, the picture is covered, the
// models are switched and the picture is uncovered, a frame apart each time.
void UIOptionControl::S_GRAPHICQUALITY(bool) {
    G::pp()->set_graphicquality(EnumUtil::GetNextCyclic(G::pp()->graphicquality()));
    RefreshQuality();
    GoNextFrame(ST(S_GRAPHICQUALITY2));
}

void UIOptionControl::S_GRAPHICQUALITY2(bool) {
    Fade::Hide();
    GoNextFrame(ST(S_GRAPHICQUALITY3));
}

void UIOptionControl::S_GRAPHICQUALITY3(bool) {
    // Runs between Fade::Hide and Fade::Show, so the switch happens behind the cover.
    if (ModelCreate::V) ModelCreate::V->SetQuality();
    GoNextFrame(ST(S_GRAPHICQUALITY1));
}

void UIOptionControl::S_GRAPHICQUALITY1(bool) {
    Fade::Show();
    GoNextFrame(ST(S_BACKTO_WAIT_EVENT));
}

void UIOptionControl::S_LANGUAGE(bool bFirst) {
    if (bFirst) lang_change_start();
    WaitFlag(m_langdone);
}

void UIOptionControl::S_NAMING(bool bFirst) {
    if (bFirst) name_change_start();
    WaitFlag(m_namedone);
}

void UIOptionControl::S_HAMSTER_LIFE(bool bFirst) {
    if (bFirst) {
        // Cleared before the start, because without a host hamsterlife_start calls the callback
        // before it returns.
        m_S_HAMSTER_LIFE = false;
        hamsterlife_start([this] { m_S_HAMSTER_LIFE = true; });
    }
    WaitFlag(m_S_HAMSTER_LIFE);
}

void UIOptionControl::S_LOCALPUSH(bool) {
    // The setter schedules or cancels the notices.
    SettingsSaves::set_NOTIFICATION_ENABLE(!SettingsSaves::NOTIFICATION_ENABLE());
    RefreshLocalPush();
    GoNow(ST(S_BACKTO_WAIT_EVENT));
}

void UIOptionControl::S_TIPS_ONOFF(bool) {
    SettingsSaves::set_TIPS_ENABLE(!SettingsSaves::TIPS_ENABLE());
    RefreshTips();
    GoNow(ST(S_BACKTO_WAIT_EVENT));
}

// Only notes the wish and closes the screen; S_BRANCH_IF_HOWTO acts on the flag once the panel is
// hidden.
void UIOptionControl::S_HOWTOPLAY(bool) {
    m_bGoHowToPlay = true;
    GoNow(ST(S_0007));
}

// First of three states: the tutorial flag is reset, S_CHEAT_FOR_V501 may raise old settings, and
// S_CLEAR_CACHE1 asks for the tear-down.
void UIOptionControl::S_CLEAR_CACHE(bool) {
    G::set_fureai_tuto_done(false);
    GoNextFrame(ST(S_CHEAT_FOR_V501));
}

void UIOptionControl::S_CHEAT_FOR_V501(bool) {
    // Settings that an older version wrote on its first start: low quality and volume.
    PP* pp = G::pp();
    // SecondsSinceStart, when set, takes the place of the engine's clock.
    const double seconds = SecondsSinceStart ? SecondsSinceStart() : engine::Engine::Current().realtimeSinceStartup();
    const bool early = seconds <= 60.0;
    // The time and both values must fit: at exactly 60 seconds with q1 and v1 the settings are
    // raised to q3 and v2, at 61 seconds or with either value different they stay. The sound tells
    // the player that it happened.
    if (early && pp->graphicquality() == GraphicQuality::q1 && pp->volume() == Volume::v1) {
        SettingsSaves::set_R501_SKINRESTORE(false);
        pp->set_graphicquality(GraphicQuality::q3);
        pp->set_volume(Volume::v2);
        PlayerPrefsUtil::Save();
        SoundManager::PlaySE(SoundManager::SE_KIND::REPORT, 1.0f);
    }
    GoNextFrame(ST(S_CLEAR_CACHE1));
}

// Reached from the cache row and after a completed restore. It only sets the request; the closing
// starts when S_WAIT_EVENT sees it.
void UIOptionControl::S_CLEAR_CACHE1(bool) {
    G::sig_destroy = DestroyMode::destroy_and_clearcache;
    GoNow(ST(S_BACKTO_WAIT_EVENT));
}

// The fade is started on the first step and polled afterwards, so the staff roll is set up behind
// a dark picture.
void UIOptionControl::S_0011(bool bFirst) {
    if (bFirst) Fade::FadeOut(sr_fadetime);
    if (!Fade::IsDoneFadeOut()) return;
    GoNextFrame(ST(S_STAFFROLL));
}

void UIOptionControl::S_STAFFROLL(bool bFirst) {
    if (bFirst) staffroll_start();
    if (!m_staffdone) return;
    GoNextFrame(ST(S_0012));
}

// StaffRollRoutine ends with the picture faded out, so it has to be faded in again for the
// settings list.
void UIOptionControl::S_0012(bool) {
    Fade::FadeIn(1.0f);
    GoNow(ST(S_BACKTO_WAIT_EVENT));
}

void UIOptionControl::S_SHOWTXT(bool bFirst) {
    if (bFirst) {
        // With isTuto false the viewer routine hides the viewer itself when the exit button is
        // pressed.
        isTuto = false;
        textbox_start("TermsOfService");
    }
    WaitFlag(m_txtbox_done);
}

void UIOptionControl::S_BROWSE_PRIVERCY(bool bFirst) {
    if (bFirst) {
        isTuto = false;
        textbox_start("PrivacyPolicy");
    }
    WaitFlag(m_txtbox_done);
}

void UIOptionControl::S_BROWSE_NOTICE(bool bFirst) {
    if (bFirst) {
        isTuto = false;
        textbox_start("CommercialNotice");
    }
    WaitFlag(m_txtbox_done);
}

void UIOptionControl::S_OPEN_CONTACT(bool) {
    struct utsname u {};
    std::string model = "unknown", os = "unknown";
    // uname returns 0 on success; on failure both values stay unknown and the mail is still
    // prepared.
    if (uname(&u) == 0) {
        model = u.machine;
        os = std::string(u.sysname) + " " + u.release;
    }
    EmailUtil::Send(SupportAddress(), MAIL_SUBJECT, ContactBody(model, os));
    GoNow(ST(S_BACKTO_WAIT_EVENT));
}

// The done pointer refers to a member of the screen and is written after a suspension, so the
// screen must outlive the routine.
engine::Routine UIOptionControl::CloudRoutine(int mode, bool* done) {
    CloudSave2MainControl* c = CloudSave2MainControl::V;
    if (!c) {
        Debug::LogError("UIOptionControl: no cloud control");
        *done = true;
        co_return;
    }
    // The flag is shared: the callback may outlive a routine stopped with its host.
    auto answered = std::make_shared<bool>(false);
    c->m_mode = mode;
    c->m_reqcb = [answered] { *answered = true; };
    while (!*answered) co_await engine::NextFrame{};
    *done = true;
}

// Shared by backup and restore, which differ in mode, flag and target. A completed backup goes on
// to S_GO_TITLE and a completed restore to S_CLEAR_CACHE1; any other outcome returns to the list.
void UIOptionControl::CloudRow(bool bFirst, int mode, bool& done, const State& onDone) {
    if (bFirst) {
        done = false;
        if (engine::Component* h = RoutineHost()) h->StartRoutine(CloudRoutine(mode, &done));
        else done = true;
    }
    if (!done) return;
    // The cloud flow tells the player what happened; only a completed job closes the screen.
    const bool ok = CloudSave2MainControl::V && CloudSave2MainControl::V->m_err == CloudSave2MainControl::ERR_DONE;
    GoNextFrame(ok ? onDone : ST(S_BACKTO_WAIT_EVENT));
}

void UIOptionControl::S_BACKUP(bool bFirst) { CloudRow(bFirst, CloudSave2MainControl::MODE_BACKUP, m_backup_done, ST(S_GO_TITLE)); }

void UIOptionControl::S_RESTORE(bool bFirst) {
    CloudRow(bFirst, CloudSave2MainControl::MODE_RESTORE, m_restore_done, ST(S_CLEAR_CACHE1));
}

void UIOptionControl::S_GO_TITLE(bool) {
    G::sig_destroy = DestroyMode::backto_title_only;
    GoNow(ST(S_BACKTO_WAIT_EVENT));
}

// --- Closing.

void UIOptionControl::S_0007(bool bFirst) {
    // The way out when the player leaves: the picture fades before S_0008 hides the panel. Later
    // steps only poll the fade.
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;
    GoNextFrame(ST(S_0008));
}

void UIOptionControl::S_0008(bool) {
    show(false);
    GoNow(ST(S_BRANCH_IF_HOWTO));
}

// The two branches meet again at S_0009.
void UIOptionControl::S_BRANCH_IF_HOWTO(bool) { GoNow(m_bGoHowToPlay ? ST(S_START_TUTO_BGM) : ST(S_IF_CHANGE_GQ)); }

void UIOptionControl::S_IF_CHANGE_GQ(bool) {
    // A changed quality rebuilds the whole stage, whatever tear-down was asked before.
    if (G::pp()->graphicquality() != m_save_gq) G::sig_destroy = DestroyMode::destroy_allobjs;
    // A tear-down request arrives from S_WAIT_EVENT without a fade-out, so the picture is covered
    // at once here.
    if (G::sig_destroy != DestroyMode::none) Fade::HideImmediate();
    GoNextFrame(ST(S_0009));
}

void UIOptionControl::S_0009(bool) {
    CallKick();
    GoNextFrame(ST(S_0006));
}

// With a tear-down pending the fade-in is left out and the picture stays covered.
void UIOptionControl::S_0006(bool) { GoNextFrame(G::sig_destroy != DestroyMode::none ? ST(S_SAVE) : ST(S_0005)); }

void UIOptionControl::S_0005(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_SAVE));
}

// Both ways through the closing end here, which stores the changes of rows that do not save by
// themselves, such as volume and quality.
void UIOptionControl::S_SAVE(bool) {
    PlayerPrefsUtil::Save();
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

void UIOptionControl::S_START_TUTO_BGM(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::TITLE);
    GoNextFrame(ST(S_HOWTOPLAY_START));
}

void UIOptionControl::S_HOWTOPLAY_START(bool) { GoNextFrame(ST(S_HOWTOPLAY1)); }

// Waits on a callback in the way S_TIPS does. Without a how-to-play control it logs the fault and
// goes on, so the screen can still finish closing.
void UIOptionControl::S_HOWTOPLAY1(bool bFirst) {
    if (bFirst) {
        m_bPlayDone = false;
        if (TutoFlow_HowToPlay_Control::V) {
            TutoFlow_HowToPlay_Control::V->m_reqcb = [this] { m_bPlayDone = true; };
        } else {
            Debug::LogError("UIOptionControl: no how-to-play control");
            m_bPlayDone = true;
        }
    }
    if (!m_bPlayDone) return;
    GoNextFrame(ST(S_HOWTOPLAY_END));
}

void UIOptionControl::S_HOWTOPLAY_END(bool) { GoNextFrame(ST(S_BACK_MAIN_BGM)); }

void UIOptionControl::S_BACK_MAIN_BGM(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    GoNextFrame(ST(S_0009));
}

// --- Document viewer.

void UIOptionControl::FillTextBox(const std::string& title) {
    engine::Node* panel = m_panel.get();
    if (engine::Node* list = Find("ScrollView_HTML"))
        if (auto* s = list->GetComponent<engine::ScrollRect>()) s->SetVerticalNormalizedPosition(1.0f);
    // Pieces of the previous document are destroyed before the references are dropped; otherwise
    // they would stay in the viewer beside the new ones.
    for (auto& n : tblist)
        if (n) engine::Node::Destroy(n.get());
    textlist.clear();
    tblist.clear();
    for (const std::string& path : DocumentPaths(title)) {
        // Titles come from our own callers; the resource reader still refuses a path that leaves
        // the packaged folder.
        const auto doc = engine::Engine::Current().resources().LoadText(path);
        if (!doc) Debug::LogError("Document not found: " + path);
        // A document that was not found still adds an empty piece, so the viewer opens and can be
        // closed as usual.
        textlist.push_back(doc.value_or(""));
    }
    engine::Node* viewer = Find(VIEWER);
    engine::Node* tmpl = viewer ? HierarchyUtility::FindGameObject(viewer, VIEWER_CONTENTS) : nullptr;
    // The template stays hidden as a pattern. Clones are placed under the same parent and switched
    // on one by one below.
    if (tmpl) tmpl->SetActive(false);
    UIUtil::FindAndSetText(panel, VIEWER_TITLE, TP::Get(CaptionKey(title)));
    for (const std::string& piece : textlist) {
        if (!tmpl) break;
        engine::Node* clone = engine::Node::Instantiate(tmpl, tmpl->parent(), false);
        auto* t = clone->GetComponent<engine::Text>();
        if (t) t->text = piece;
        const engine::RectTransform* r = engine::RectOf(tmpl);
        const float width = r ? r->sizeDelta.x : 640.0f;
        // The layout gets an estimated height for the piece, worked out from the template's width,
        // or from 640 when the template has no rectangle.
        if (auto* e = clone->GetComponent<engine::LayoutElement>()) e->preferredHeight = PieceHeight(piece, t, width);
        clone->SetActive(true);
        tblist.emplace_back(clone);
    }
    showTextBox(true);
}

engine::Routine UIOptionControl::TextBoxRoutine() {
    if (!GetEventManager()) {
        Debug::LogError(ERR_NO_QUEUE);
        // The waiting screen must not hang on a viewer that cannot read its button.
        m_txtbox_done = true;
        co_return;
    }
    // The event of a frame is exposed while the frame's routines run, after the machine's step.
    for (;;) {
        co_await engine::NextFrame{};
        const auto n = CurrentName();
        if (n && n->starts_with(kViewerExit)) break;
    }
    // With isTuto set the viewer stays open, and hiding it is left to the code that opened it.
    if (!isTuto) showTextBox(false);
    m_txtbox_done = true;
}

void UIOptionControl::textbox_start(const std::string& title) {
    // Cleared before the routine starts, so a flag left from the last document cannot end the wait
    // at once.
    m_txtbox_done = false;
    engine::Component* host = RoutineHost();
    if (!host) {
        Debug::LogError("UIOptionControl has no host");
        return;
    }
    // A new document replaces a viewer that is still waiting.
    host->StopRoutine(m_txtbox_routine);
    FillTextBox(title);
    m_txtbox_routine = host->StartRoutine(TextBoxRoutine());
}

// --- Staff roll.

engine::Routine UIOptionControl::StaffRollRoutine() {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::TUTORIAL);
    engine::Node* bg = Find("Image_StaffBG");
    engine::Node* white = Find("Image_WhiteBG");
    engine::Node* roll = Find("Image_StaffRoll");
    // The roll moves in its parent's units: the credits stay sharp on the canvas' pixel grid.
    engine::RectTransform* rollRect = engine::RectOf(roll);
    // The starting position is kept so that the roll can be put back afterwards; a second showing
    // would otherwise begin where the first one ended.
    const engine::Vec2 home = rollRect ? rollRect->anchoredPosition : engine::Vec2(0.0f);
    if (bg) bg->SetActive(true);
    if (white) white->SetActive(true);
    // Gives the backgrounds one frame to appear before the picture clears.
    co_await engine::NextFrame{};
    Fade::FadeIn(sr_fadetime);
    float offset = 0.0f;
    if (!GetEventManager()) {
        Debug::LogError(ERR_NO_QUEUE);
        m_staffdone = true;
        co_return;
    }
    for (;;) {
        // The step is per frame and not per second: the limit of 5000 is passed after about 1786
        // frames, close to 30 seconds at 60 frames a second.
        offset += 2.8f;
        if (rollRect) rollRect->anchoredPosition = home + engine::Vec2(0.0f, offset);
        const auto n = CurrentName();
        if (offset > 5000.0f || (n && n->starts_with(kStaffOK))) break;
        co_await engine::NextFrame{};
    }
    // The nodes are put back only after this fade has finished, so the player does not see the
    // roll jump.
    Fade::FadeOut(sr_fadetime);
    while (!Fade::IsDoneFadeOut()) co_await engine::NextFrame{};
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    if (rollRect) rollRect->anchoredPosition = home;
    if (bg) bg->SetActive(false);
    if (white) white->SetActive(false);
    // Raised last, because S_STAFFROLL then moves on to a fade-in and the settings list must be
    // uncovered by that time.
    m_staffdone = true;
}

void UIOptionControl::staffroll_start() {
    m_staffdone = false;
    if (engine::Component* h = RoutineHost()) h->StartRoutine(StaffRollRoutine());
    else m_staffdone = true;
}

// --- Life record.

void UIOptionControl::setLifeText(const std::string& node, const std::string& text) {
    // Searches below m_lifebg, which LifeRoutine has to set first.
    UIUtil::FindAndSetText(m_lifebg.get(), node, text);
}

// The callback is taken by value, so it is kept in the routine's own frame while the routine is
// suspended.
engine::Routine UIOptionControl::LifeRoutine(std::function<void()> cb) {
    engine::Node* trans = Find(kTransBG);
    m_lifebg = engine::Ref<engine::Node>(Find("Image_LifeBG"));
    PP* pp = G::pp();
    GP& gp = G::gp();
    setLifeText("Text_Day", TP::Get(TID::st_staydays));
    // Rounds to the nearest whole day, with halves away from zero: 3.5 days reads as 4.
    setLifeText("Text_DayNum", std::to_string(static_cast<long long>(std::lround(gp.staying_days()))));
    setLifeText("Text_TotalDay", TP::Get(TID::st_totaldays));
    setLifeText("Text_TotalDayNum", std::to_string(gp.total_days()));
    setLifeText("Text_LongestDay", TP::Get(TID::st_longestdays));
    setLifeText("Text_LongestDayNum", std::to_string(pp->max_days()));
    setLifeText("Text_Release", TP::Get(TID::st_numof_runaway));
    setLifeText("Text_ReleaseNum", std::to_string(pp->num_of_runaway()));
    setLifeText("Text_Birth", TP::Get(TID::st_numof_birth));
    // Adult ceremonies over births, so 3 ceremonies out of 5 births read 3/5.
    setLifeText("Text_BirthNum", std::to_string(pp->num_of_adult_ceremony()) + "/" + std::to_string(pp->num_of_birth()));
    setLifeText("Text_SelectExit", TP::Get(TID::g_close));
    if (trans) trans->SetActive(true);
    if (m_lifebg) m_lifebg->SetActive(true);
    for (;;) {
        co_await engine::NextFrame{};
        if (CurrentName() == std::optional<std::string>(kLifeExit)) break;
    }
    if (m_lifebg) m_lifebg->SetActive(false);
    if (trans) trans->SetActive(false);
    // Leaves a frame after the record is hidden before the waiting state hears of it.
    co_await engine::NextFrame{};
    if (cb) cb();
}

// The callback is moved only when there is a host, so the other branch still has it to call.
void UIOptionControl::hamsterlife_start(std::function<void()> cb) {
    if (engine::Component* h = RoutineHost()) h->StartRoutine(LifeRoutine(std::move(cb)));
    else if (cb) cb();
}

// --- Language.

void UIOptionControl::Highlight(Lang lang) {
    // Colours the one matching button as chosen and the others as not, looking only inside the
    // language dialog.
    engine::Node* dlg = Find("Image_LanguageSelectBG");
    for (const LangButton& b : LangButtons()) {
        engine::Node* n = dlg ? HierarchyUtility::FindGameObject(dlg, b.button) : nullptr;
        auto* t = n ? HierarchyUtility::FindComponentInChildren<engine::Text>(n) : nullptr;
        if (t) t->color = b.lang == lang ? FOCUS_ON : FOCUS_OFF;
    }
}

engine::Routine UIOptionControl::LangRoutine() {
    engine::Node* dlg = Find("Image_LanguageSelectBG");
    engine::Node* trans = Find(kTransBG);
    Highlight(G::language());
    if (dlg) UIWindowParts::ShowNode(dlg, "Image_SelectIcon", false);
    if (dlg) dlg->SetActive(true);
    if (trans) trans->SetActive(true);
    // Hides the dialog and raises the flag that S_LANGUAGE polls, so each way out of the routine
    // has to call it. The captured locals live in the routine's frame and stay valid across waits.
    auto close = [&] {
        if (dlg) dlg->SetActive(false);
        if (trans) trans->SetActive(false);
        m_langdone = true;
    };
    co_await engine::NextFrame{};
    if (!GetEventManager()) {
        Debug::LogError(ERR_NO_QUEUE);
        close();
        co_return;
    }
    for (;;) {
        const std::string n = CurrentName().value_or("");
        if (n.starts_with(kSelect)) {
            const LangButton* chosen = nullptr;
            // Button_SelectKorean, for example, contains Korean and gives Lang::K with the system
            // font.
            for (const LangButton& b : LangButtons())
                if (n.find(b.part) != std::string::npos) {
                    chosen = &b;
                    break;
                }
            if (!chosen) {
                if (n.find("Exit") == std::string::npos) Debug::LogError(ERR_UNKNOWN_SELECT);
                close();
                co_return;
            }
            const LangButton choice = *chosen;
            Highlight(choice.lang);
            // Lets the player see the new highlight for a second before the question covers it.
            co_await engine::WaitSeconds{1.0};
            // The empty state means not answered yet, which a plain bool could not tell from a no.
            // It is shared so that the window's callback can still write to it if the routine has
            // been stopped.
            auto answer = std::make_shared<std::optional<bool>>();
            UIUtil::ShowWarnwin({UIUtil::TEXTDATA(TP::Get(TID::st_language_change), 0, engine::Vec4(0.0f))},
                                [answer](bool yes) { *answer = yes; });
            while (!*answer) co_await engine::NextFrame{};
            if (**answer) {
                G::sig_destroy = DestroyMode::backto_title_only;
                G::set_language(choice.lang);
                // A font change is signalled only when the kind differs: Japanese to English keeps
                // the default font, while Japanese to Korean moves to the system font and sets the
                // flag.
                if (choice.font != G::fonttype()) {
                    G::set_fonttype(choice.font);
                    G::sig_fontchange = true;
                }
            }
            // A no ends here as well, with the language unchanged; the next opening highlights the
            // current language again.
            close();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void UIOptionControl::lang_change_start() {
    m_langdone = false;
    if (engine::Component* h = RoutineHost()) h->StartRoutine(LangRoutine());
    else m_langdone = true;
}

// --- Rename.

engine::Routine UIOptionControl::CheckRoutine() {
    // Runs beside NameRoutine, which started it and goes on looping. The two share the member
    // name, which holds the proposal, and changeend, which reports a yes.
    engine::Node* win = Find("Image_CheckWindow");
    engine::Node* f = Find("InputField_Naming");
    auto* field = f ? f->GetComponent<engine::InputField>() : nullptr;
    if (win) UIUtil::FindAndSetText(win, "Text_Name", name);
    if (win) win->SetActive(true);
    co_await engine::NextFrame{};
    if (!GetEventManager()) {
        Debug::LogError(ERR_CHECK_NO_QUEUE);
        co_return;
    }
    for (;;) {
        const std::string n = CurrentName().value_or("");
        if (n.starts_with("Button_YES")) {
            // NameRoutine sees this on its next turn and closes the rename dialog.
            changeend = true;
            // The name is stored and saved here at once, before the screen closes.
            G::pp()->set_name(name);
            G::sig_destroy = DestroyMode::backto_title_only;
            PlayerPrefsUtil::Save();
            if (win) win->SetActive(false);
            co_return;
        }
        if (n.starts_with("Button_NO")) {
            // NameRoutine emptied the field when this window opened, so a no puts the stored name
            // back for another try.
            if (field) field->SetText(G::pp()->name());
            if (win) win->SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine UIOptionControl::NameRoutine() {
    engine::Node* dlg = Find("Image_RenameBG");
    engine::Node* trans = Find(kTransBG);
    engine::Node* f = dlg ? HierarchyUtility::FindGameObject(dlg, "InputField_Naming") : nullptr;
    engine::Node* okNode = dlg ? HierarchyUtility::FindGameObject(dlg, "Button_NamingOK") : nullptr;
    auto* field = f ? f->GetComponent<engine::InputField>() : nullptr;
    auto* ok = okNode ? okNode->GetComponent<engine::Button>() : nullptr;
    if (field) field->SetText(G::pp()->name());
    if (dlg) dlg->SetActive(true);
    if (trans) trans->SetActive(true);
    if (ok) ok->interactable = false;
    // Raises the flag that S_NAMING polls, so each way out of the routine has to go through this.
    auto close = [&] {
        if (dlg) dlg->SetActive(false);
        if (trans) trans->SetActive(false);
        m_namedone = true;
    };
    co_await engine::NextFrame{};
    if (!GetEventManager()) {
        Debug::LogError(ERR_RENAME_NO_QUEUE);
        close();
        co_return;
    }
    // Reset before the loop, or the yes of an earlier rename would close the dialog on its first
    // turn.
    changeend = false;
    for (;;) {
        if (changeend) {
            close();
            co_return;
        }
        const std::string typed = field ? field->text() : std::string();
        // Checked again each frame, so OK can be pressed only while the field holds text.
        if (ok) ok->interactable = !typed.empty();
        const std::string n = CurrentName().value_or("");
        if (n.starts_with("Button_NamingOK")) {
            // Copied first, because the field is emptied two steps later. The empty field also
            // switches OK off on the next turn, which prevents a second check window from being
            // opened over the first.
            name = typed;
            if (engine::Component* h = RoutineHost()) h->StartRoutine(CheckRoutine());
            if (field) field->SetText("");
        } else if (n.starts_with("Button_NamingCancel")) {
            // Takes the typed text before the field is emptied. No name is stored on this path.
            DebugCommand::issue_cmd_if_valid(typed);
            if (field) field->SetText("");
            close();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Without a host the flag is raised at once, so S_NAMING returns to the list instead of waiting.
void UIOptionControl::name_change_start() {
    m_namedone = false;
    if (engine::Component* h = RoutineHost()) h->StartRoutine(NameRoutine());
    else m_namedone = true;
}
