/*
 * Builds the partner rows, runs the viewing branch and holds the helpers for waiting on other
 * windows. show_work clones one row per list entry and puts the row's number into the names of its
 * buttons; a press comes back as such a name, and FirstNumber turns it into an index again. A
 * state that opens something lowers a flag on its first call, hands out a callback that raises it,
 * and returns each frame until it is up. The ways out cover the screen before S_HIDE_CB calls the
 * opener back.
 */
#include "screens/UIFriendlistControl.h"

#include <climits>

#include "data/HAMSTERTYPE_DATA.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "family/UICafeControl.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/RowRemoval.h"
#include "model/G.h"
#include "model/PP.h"
#include "services/AdMobInterstitialControl.h"
#include "services/FirebaseAnalytics.h"
#include "session/TipsControl.h"
#include "util/DateTimeUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

namespace {

// With position 0 rfind tests the start of the string alone, so a prefix found further on does not
// count.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Null when no such machine is found or it has another type; callers check before use.
UICafeControl* Cafe() {
    return dynamic_cast<UICafeControl*>(MainEventMachine::GetStateManager(UICafeControl::ClassName));
}

// The button's event: names with "Exit" on press with the cancel sound, rows ("FriendItem") on a
// whole click, every other button on press.
void Wire(engine::Button* b, engine::Object* owner) {
    // The name is read at wiring time, so rows must carry their final names before they are wired.
    const std::string& name = b->node()->name();
    if (name.find("Exit") != std::string::npos)
        UGuiUtil::SetEvent(b, owner, SoundManager::SE_KIND::CANCEL);
    else if (name.find("FriendItem") != std::string::npos)
        UGuiUtil::SetEventDefault(b, owner, SoundManager::SE_KIND::ENTER_S);
    else
        UGuiUtil::SetEvent(b, owner, SoundManager::SE_KIND::ENTER_S);
}

// The named parts of a row, found in one walk of its subtree: a list of a thousand partners
// fills a thousand rows, and one search per part would walk each row eight times.
struct RowParts {
    engine::Node* name = nullptr;
    engine::Node* type = nullptr;
    engine::Node* date = nullptr;
    engine::Node* official = nullptr;
    engine::Node* male = nullptr;
    engine::Node* female = nullptr;
    engine::Node* lock = nullptr;
};

// Walks depth first and keeps the first node of each name; a part the row lacks stays null, which
// SetText and Show accept.
void Collect(engine::Node* n, RowParts& p) {
    const std::pair<const char*, engine::Node* RowParts::*> parts[] = {
        {"Text_FriendName", &RowParts::name},           {"Text_FriendType", &RowParts::type},
        {"Text_FriendRegistration", &RowParts::date},   {"Image_OfficialIcon", &RowParts::official},
        {"Text_FriendGenderMale", &RowParts::male},     {"Text_FriendGenderFemale", &RowParts::female},
        {UIFriendlistControl::LOCK_BUTTON, &RowParts::lock},
    };
    for (int i = 0; i < n->childCount(); ++i) {
        engine::Node* c = n->GetChild(i);
        for (const auto& [name, field] : parts)
            if (!(p.*field) && c->name() == name) p.*field = c;
        Collect(c, p);
    }
}

void SetText(engine::Node* n, const std::string& text) {
    if (!n) return;
    if (auto* t = n->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

void Show(engine::Node* n, bool b) {
    if (n) n->SetActive(b);
}

}  // namespace

// ---- Helpers.

std::optional<int> UIFriendlistControl::FirstNumber(const std::string& name) {
    // "button_locked_12" starts at the '1' and gives 1, then 12. The limit is tested after each
    // digit, so n is at most INT_MAX before the next multiplication and the long long cannot
    // overflow; 2147483648 gives none.
    const size_t start = name.find_first_of("0123456789");
    if (start == std::string::npos) return std::nullopt;
    long long n = 0;
    for (size_t i = start; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        n = n * 10 + (name[i] - '0');
        if (n > INT_MAX) return std::nullopt;  // no row has such a number
    }
    return static_cast<int>(n);
}

std::string UIFriendlistControl::PartnerCaption() {
    // Any sex other than MALE gets the female mark, and a missing name leaves the second line
    // empty.
    const std::string mark = G::spouse_sex == Sex::MALE ? "♂" : "♀";
    return mark + " " + TP::GetHamsterType(G::spouse_type) + "\n" + G::spouse_name.value_or(std::string());
}

void UIFriendlistControl::LogLine(const std::string& line) {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Info(line);
}

engine::Component* UIFriendlistControl::RoutineHost() {
    return G::mono ? G::mono.get() : static_cast<engine::Component*>(m_uiCEM());
}

// The window reports whether it was closed by NO, so the value is inverted to make true mean YES.
// The reference is tested when the answer comes, so an answer arriving after this screen is gone
// is dropped.
std::function<void(bool)> UIFriendlistControl::AnswerYes(std::optional<bool> UIFriendlistControl::*field) {
    return [self = engine::Ref<UIFriendlistControl>(this), field](bool closedByNo) {
        if (UIFriendlistControl* s = self.get()) s->*field = !closedByNo;
    };
}

void UIFriendlistControl::ShowMessage(const std::string& text, bool UIFriendlistControl::*flag) {
    // Lowered before the window opens: a true left from an earlier message would let the waiting
    // state pass at once.
    this->*flag = false;
    UIUtil::ShowMsgwin(text, RaiseFlag(this, flag));
}

bool UIFriendlistControl::TakeEvent() {
    if (!wait_action()) return false;
    Debug::Log(EventName());
    return true;
}

// Call it each frame with the state's own bFirst, since the fade starts on the first call and
// later calls just poll it.
bool UIFriendlistControl::FadeInDone(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    return Fade::IsDoneFadeIn();
}

bool UIFriendlistControl::FadeOutDone(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    return Fade::IsDoneFadeOut();
}

// ---- Creation.

bool UIFriendlistControl::InsideRowTemplate(const engine::Node* n) const {
    // The test starts with the node itself and climbs to the panel, so a template's own button
    // counts as inside it.
    for (; n && n != m_panel.get(); n = n->parent())
        if (n->name() == ROW_TEMPLATE || n->name() == BLANK_TEMPLATE) return true;
    return false;
}

void UIFriendlistControl::S_SETEVENT(bool) {
    if (engine::Node* panel = m_panel.get()) {
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true))
            if (!InsideRowTemplate(b->node())) Wire(b, this);  // rows are wired as they are made
    }
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(ST(S_0016));
}

void UIFriendlistControl::S_0016(bool) {
    if (G::isSafeArea) {
        UIUtil::SetSafeAreaUI(HierarchyUtility::FindGameObject(m_panel.get(), "Image_FriendTop"), true);
        UIUtil::SetSafeAreaUI(HierarchyUtility::FindGameObject(m_panel.get(), "Image_FriendBottom"), false);
    }
    GoNow(WINDOW_ST(S_CREATE_DONE));
}

// ---- The rows.

void UIFriendlistControl::FindTemplates() {
    // Runs once, on the first show_work. The found flag is set even when a template is missing, so
    // the error is logged once and later builds just add no rows.
    engine::Node* panel = m_panel.get();
    engine::Node* row = panel ? HierarchyUtility::FindGameObject(panel, ROW_TEMPLATE) : nullptr;
    engine::Node* blank = panel ? HierarchyUtility::FindGameObject(panel, BLANK_TEMPLATE) : nullptr;
    if (!row || !blank)
        Debug::LogError(std::string(TEMPLATE) + ": row template missing (" + ROW_TEMPLATE + ", " + BLANK_TEMPLATE +
                        ")");
    m_button_template = engine::Ref<engine::Node>(row);
    m_button_template_blank = engine::Ref<engine::Node>(blank);
    // Blank rows go under this parent too, so entries and blanks form one list in the order they
    // are added.
    m_button_parent = engine::Ref<engine::Node>(row ? row->parent() : nullptr);
    // The templates stay in the list's parent, switched off. Their names begin with "Button_", not
    // with the row prefixes by which show_work clears old rows, so they are kept for later.
    for (engine::Node* t : {row, blank})
        if (t) t->SetActive(false);
    // The panel's own parts are kept before the rows come: a search of the panel would walk
    // every row of a long list.
    static const std::pair<const char*, TID> captions[] = {
        {"Text_ShowCode", TID::fl_show_code},          {"Text_AddFriend", TID::fl_add_friend},
        {"Text_FriendTitle", TID::fl_title},           {"Text_FriendGenderLabel", TID::fl_sex},
        {"Text_FriendNameLabel", TID::fl_name},        {"Text_FriendTypeLabel", TID::fl_type},
        {"Text_FriendRegistrationLabel", TID::fl_date}, {"Text_FriendLockLabel", TID::fl_protect},
    };
    m_captions.clear();
    for (const auto& [node, id] : captions)
        m_captions.emplace_back(engine::Ref<engine::Node>(panel ? HierarchyUtility::FindGameObject(panel, node) : nullptr),
                                id);
    m_code_buttons.clear();
    for (const char* b : {BUTTON_SHOWCODE, BUTTON_ADDFRIEND})
        m_code_buttons.emplace_back(panel ? HierarchyUtility::FindGameObject(panel, b) : nullptr);
    m_templates_found = true;
}

// The done list holds row numbers, not list indexes: {0, 2} greys the official partner and the
// second entry of the friend list.
bool UIFriendlistControl::RowInactive(int n) const {
    if (m_mode != MODE::SELECT_SPOUSE) return false;
    for (int done : m_done_list)
        if (done == n) return true;
    return false;
}

void UIFriendlistControl::SetLockAlpha(engine::Node* lockButton, bool locked) {
    if (!lockButton) return;
    if (auto* image = lockButton->GetComponentInChildren<engine::Image>(true))
        image->color.w = locked ? LOCKED_ALPHA : OPEN_ALPHA;
}

// The old colours are not kept, so a greyed row cannot be switched back; the next show_work makes
// it anew.
void UIFriendlistControl::MakeInactive(engine::Node* row) {
    for (engine::Button* b : row->GetComponentsInChildren<engine::Button>(true)) b->interactable = false;
    for (engine::Image* i : row->GetComponentsInChildren<engine::Image>(true)) i->color = {0.5f, 0.5f, 0.5f, 1.0f};
    for (engine::Text* t : row->GetComponentsInChildren<engine::Text>(true)) t->color.w = 0.5f;
}

void UIFriendlistControl::WireRow(engine::Node* row) {
    for (engine::Button* b : row->GetComponentsInChildren<engine::Button>(true)) Wire(b, this);
}

// The copy is made on first use and reused while it exists, so later changes to the template do
// not reach new rows.
engine::Node* UIFriendlistControl::RowSource(engine::Ref<engine::Node>& copy, engine::Node* tmpl) {
    if (!tmpl) return nullptr;
    if (engine::Node* c = copy.get()) return c;
    // A copy of the template on a holder at the root: a clone measures its source's place in the
    // world, and the template's place lies deep in the canvas, which a long list pays per row.
    engine::Node* holder = m_row_sources.get();
    if (!holder) {
        holder = engine::Node::Create("FriendRowSources");
        holder->SetActive(false);
        holder->MarkPersistent();
        m_row_sources = engine::Ref<engine::Node>(holder);
    }
    engine::Node* c = engine::Node::Instantiate(tmpl, holder, false);
    copy = engine::Ref<engine::Node>(c);
    return c;
}

// The number n is the row's identity: the list index in VIEW_AND_ADD, the list index plus one in
// SELECT_SPOUSE, where the official partner is row 0.
void UIFriendlistControl::AddRow(const FriendList::Item& item, int n, bool official, bool inactive) {
    engine::Node* parent = m_button_parent.get();
    engine::Node* tmpl = RowSource(m_row_source, m_button_template.get());
    if (!tmpl || !parent) return;  // reported when the templates were looked for
    engine::Node* row = engine::Node::Instantiate(tmpl, parent, false);
    const std::string number = std::to_string(n);
    row->SetName(BUTTON_LISTITEM_PREFIX + number);
    RowParts parts;
    // Must come before the lock button is renamed below, because the part is found by its template
    // name.
    Collect(row, parts);
    SetText(parts.name, item.name);
    SetText(parts.type, HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(item.type, item.skin));
    SetText(parts.date, DateTimeUtil::ToLocalShortString(item.registdate));
    Show(parts.official, official);
    // Both marks are switched off first, so whatever the template had showing, exactly one of them
    // is turned on.
    Show(parts.male, false);
    Show(parts.female, false);
    const bool male = item.sex == Sex::MALE;
    Show(male ? parts.male : parts.female, true);
    UIUtil::FindAndSetSexMark(row, male ? "Text_FriendGenderMale" : "Text_FriendGenderFemale",
                              male ? Sex::MALE : Sex::FEMALE);
    if (parts.lock) {
        // Gives the lock the row's number, so lock_toggle can find the entry from the name of the
        // press.
        parts.lock->SetName(BUTTON_LOCK_PREFIX + number);
        SetLockAlpha(parts.lock, item.locked);
    }
    // Wiring follows the renaming because Wire picks the event by name, and greying comes last so
    // that it covers what was set above.
    WireRow(row);
    if (inactive) MakeInactive(row);
    // The source was copied from a switched-off template, so the row is shown once it is complete.
    row->SetActive(true);
}

void UIFriendlistControl::AddBlankRow(int k) {
    engine::Node* tmpl = RowSource(m_blank_source, m_button_template_blank.get());
    engine::Node* parent = m_button_parent.get();
    if (!tmpl || !parent) return;
    engine::Node* row = engine::Node::Instantiate(tmpl, parent, false);
    // Renamed before wiring: "Button_NotFriendItem" contains "FriendItem" and would be wired as a
    // row for a whole click, while "button_blank_0" falls through to the plain press.
    row->SetName(BUTTON_BLANK_PREFIX + std::to_string(k));
    WireRow(row);
    row->SetActive(true);
}

// Rebuilds the whole list from G::friend_list, so it can be called again after the list has
// changed. The first call looks up the templates, and later calls remove the old rows instead.
void UIFriendlistControl::show_work() {
    if (!m_templates_found)
        FindTemplates();
    else
        RowRemoval::RemoveByPrefix(m_button_parent.get(), {BUTTON_LISTITEM_PREFIX, BUTTON_BLANK_PREFIX});

    const bool select = m_mode == MODE::SELECT_SPOUSE;
    if (select) AddRow(m_official_hamster, 0, true, RowInactive(0));
    int entries = 0;
    if (G::friend_list) {
        // With three entries the rows are numbered 0 to 2 in VIEW_AND_ADD and 1 to 3 in
        // SELECT_SPOUSE.
        const int first = select ? 1 : 0;
        for (const FriendList::Item& item : *G::friend_list) {
            const int n = first + entries++;
            AddRow(item, n, false, RowInactive(n));
        }
    }
    // Blanks fill the list up to its maximum: with a maximum of 10 and 3 entries, k runs from 0 to
    // 6. A full list gets none.
    if (!select)
        for (int k = 0; k < G::friend_list_max - entries; ++k) AddBlankRow(k);

    for (const engine::Ref<engine::Node>& b : m_code_buttons)
        if (engine::Node* n = b.get()) n->SetActive(!select);
    for (const auto& [node, id] : m_captions) SetText(node.get(), TP::Get(id));
    show(true);
}

void UIFriendlistControl::lock_toggle(const std::string& name) {
    // S_WAIT_EVENT sends every press it does not know to this method, so row and blank names are
    // normal here and not errors.
    if (!StartsWith(name, BUTTON_LOCK_PREFIX)) return;  // a row or a blank: nothing to do here
    const std::optional<int> n = FirstNumber(name);
    if (!n) {
        LogLine(ERR_LOCK_NO_DIGITS);
        return;
    }
    const int size = G::friend_list ? static_cast<int>(G::friend_list->size()) : 0;
    // Only the upper bound needs a test, since FirstNumber reads digits and cannot return a
    // negative number. A missing list counts as size 0 and refuses every number.
    if (*n >= size) {
        LogLine(ERR_LOCK_OUTSIDE);
        return;
    }
    // A reference into the list, so the inversion changes the stored entry that Save then writes.
    // The one lock image is updated in place without rebuilding the rows.
    FriendList::Item& item = (*G::friend_list)[static_cast<size_t>(*n)];
    item.locked = !item.locked;
    SetLockAlpha(HierarchyUtility::FindGameObject(m_button_parent.get(), name), item.locked);
    FriendList::Save();
}

// ---- Opening.

void UIFriendlistControl::S_SET_BG(bool) {
    const PP* pp = G::pp();
    // Without a pet record the second background is used.
    const char* sprite = pp && pp->animal_type() == AnimalType::HAMSTER ? SPRITE_HAMSTER : SPRITE_DJAN;
    for (const char* node : {"Image_FriendTop", "Image_FriendBottom"})
        UIUtil::FindAndSetSprite(m_panel.get(), node, sprite);
    GoNextFrame(ST(S_CHECK_MODE));
}

void UIFriendlistControl::S_CHECK_MODE(bool) {
    switch (m_mode) {
        case MODE::VIEW_AND_ADD: GoNextFrame(ST(S_SHOW)); break;
        case MODE::SELECT_SPOUSE: GoNextFrame(ST(S_CLEAR_CANCELED)); break;
        default: GoNextFrame(ST(S_UNEXPECTED)); break;
    }
}

void UIFriendlistControl::S_UNEXPECTED(bool bFirst) {
    if (bFirst) Debug::LogError(ERR_MODE);
    // Stays: the opener is never called back.
}

// ---- VIEW_AND_ADD.

void UIFriendlistControl::S_SHOW(bool) {
    show_work();
    GoNextFrame(ST(S_CLD_ADDOK));
}

void UIFriendlistControl::S_CLD_ADDOK(bool) {
    // Cleared for each opening, because S_CHECK_OK uses it on the way out to decide whether a
    // partner was added this time.
    m_add_ok = false;
    GoNextFrame(ST(S_FADEIN5));
}

void UIFriendlistControl::S_FADEIN5(bool bFirst) {
    if (!FadeInDone(bFirst)) return;  // still clearing
    GoNextFrame(ST(S_TIPS));
}

void UIFriendlistControl::S_TIPS(bool bFirst) {
    // The flag is lowered before the request is handed over, so an answer cannot be overwritten.
    // Without tips it is raised here, and the state passes in the same call.
    if (bFirst) {
        m_S_TIPS = false;
        if (TipsControl* tips = TipsControl::V)
            tips->m_reqcb = RaiseFlag(this, &UIFriendlistControl::m_S_TIPS);
        else
            m_S_TIPS = true;  // no tips in this session
    }
    if (!m_S_TIPS) return;  // the tip is shown
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIFriendlistControl::S_WAIT_EVENT(bool bFirst) {
    // This state is entered again after each action, so the handled press is dropped here and
    // cannot be acted on twice.
    if (bFirst) m_evt.reset();
    if (!TakeEvent()) return;  // no press yet
    const std::string name = EventName();
    if (name == BUTTON_SHOWCODE)
        GoNow(ST(S_TIPSRESERVE2));
    else if (name == BUTTON_ADDFRIEND)
        GoNow(ST(S_ADD_FRIEND));
    else if (name == BUTTON_EXIT)
        GoNow(ST(S_CHECK_OK));
    else
        GoNow(ST(S_LOCKBUTTON));
}

void UIFriendlistControl::S_LOCKBUTTON(bool) {
    lock_toggle(EventName());
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIFriendlistControl::S_TIPSRESERVE2(bool) {
    // Set before S_SHOW_CODE opens the cafe, and skipped when the session has no tips.
    if (TipsControl* tips = TipsControl::V) tips->m_mode = TipsControl::MODE::friend_showcode;
    GoNextFrame(ST(S_SHOW_CODE));
}

// Static and given a counted-down reference instead of this, because it runs on another host and
// may outlast the screen. The mode travels as an int, since the header does not include the cafe's
// type.
engine::Routine UIFriendlistControl::CafeRun(engine::Ref<UIFriendlistControl> self, int mode,
                                             bool UIFriendlistControl::*done) {
    UICafeControl* cafe = Cafe();
    if (cafe) {
        // Shared with the callback, which the cafe may still hold after this routine has ended
        // because the screen went away.
        auto called = std::make_shared<bool>(false);
        // The mode must be in place before m_kickcb is assigned, as that assignment is the kick.
        // Without a cafe both are skipped and the flag is raised at once.
        cafe->m_mode = static_cast<UICafeControl::MODE>(mode);
        cafe->m_kickcb = [called](const std::string&) { *called = true; };
        while (!*called && self) co_await engine::NextFrame{};
    }
    if (UIFriendlistControl* s = self.get()) s->*done = true;
}

void UIFriendlistControl::StartCafeRun(int mode, bool UIFriendlistControl::*done) {
    // Lowered before the routine starts: a routine that ends at once raises the flag, and lowering
    // it afterwards would leave the state waiting for good.
    this->*done = false;
    if (engine::Component* host = RoutineHost())
        host->StartRoutine(CafeRun(engine::Ref<UIFriendlistControl>(this), mode, done));
    else
        this->*done = true;  // nowhere to run: nothing was shown
}

void UIFriendlistControl::S_SHOW_CODE(bool bFirst) {
    if (bFirst) StartCafeRun(static_cast<int>(UICafeControl::MODE::SHOW_CODE), &UIFriendlistControl::m_b_show_code);
    if (!m_b_show_code) return;  // the cafe shows the code
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIFriendlistControl::S_ADD_FRIEND(bool bFirst) {
    if (bFirst) StartCafeRun(static_cast<int>(UICafeControl::MODE::GET_CODE), &UIFriendlistControl::m_b_add_friend);
    if (!m_b_add_friend) return;  // the cafe reads a code
    UICafeControl* cafe = Cafe();
    // The cafe is looked up again because the run also ends when there is none; that case, like a
    // code not taken, just rebuilds the list.
    GoNextFrame(cafe && cafe->m_ok_getcode ? ST(S_Analytics) : ST(S_SHOW2));
}

void UIFriendlistControl::S_Analytics(bool) {
    FirebaseAnalytics::AddFrined();
    GoNow(ST(S_SET_ADD_FLG));
}

void UIFriendlistControl::S_SET_ADD_FLG(bool) {
    // Stays true for the rest of the opening, so a later attempt that adds nobody does not undo
    // it.
    m_add_ok = true;
    GoNextFrame(ST(S_SHOW2));
}

void UIFriendlistControl::S_SHOW2(bool) {
    show_work();
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIFriendlistControl::S_CHECK_OK(bool) {
    UICafeControl* cafe = Cafe();
    // A registered partner or a shared code leads to the notice and advertisement check; otherwise
    // the screen just fades out and closes.
    GoNextFrame(m_add_ok || (cafe && cafe->m_code_shared) ? ST(S_APP_NOTICE2) : ST(S_FADEOUT2));
}

void UIFriendlistControl::S_APP_NOTICE2(bool) {
    GoNextFrame(G::bAdvertisementLimitExpired() ? ST(S_APP_NOTICE) : ST(S_SKIPMSG1));
}

void UIFriendlistControl::S_APP_NOTICE(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get(TID::fl_addnotice), &UIFriendlistControl::m_S_APP_NOTICE);
    if (!m_S_APP_NOTICE) return;  // the notice is open
    GoNextFrame(ST(S_FADEOUT));
}

void UIFriendlistControl::S_FADEOUT(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_INTERSTATIAL));
}

void UIFriendlistControl::S_INTERSTATIAL(bool bFirst) {
    if (bFirst) {
        m_interst_done = false;
        // Saved on the first call only, before muting; reading it on a later frame would store the
        // 0 set here and leave the game silent.
        m_vol = SoundManager::m_masterVolume;
        SoundManager::SetMasterVolume(0.0f);
        if (AdMobInterstitialControl* ad = AdMobInterstitialControl::V) {
            ad->m_req = AdMobInterstitialControl::REQ::play;
            // Raises the flag that the lines below wait for, so the volume stays at 0 until the
            // advertisement reports back.
            ad->m_reqcb = RaiseFlag(this, &UIFriendlistControl::m_interst_done);
        } else {
            m_interst_done = true;  // no advertisement in this session
        }
    }
    if (!m_interst_done) return;  // the advertisement plays
    // Also reached in the first call when there is no advertisement; the volume is then muted and
    // restored within that call.
    SoundManager::SetMasterVolume(m_vol);
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

void UIFriendlistControl::S_SKIPMSG1(bool) {
    // Of the three ways out of VIEW_AND_ADD, this is the one that clears the request: no notice
    // and no advertisement were shown here.
    G::request_interstation_on_uihome = false;
    GoNextFrame(ST(S_FADEOUT4));
}

void UIFriendlistControl::S_FADEOUT2(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

void UIFriendlistControl::S_FADEOUT4(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

// ---- Closing.

void UIFriendlistControl::S_HIDE_CB(bool) {
    // The fade already covers the screen, so hiding is not seen. The callback follows, and the
    // machine then waits for the next kick with its row sources kept for reuse.
    show(false);
    CallKick();
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

HAM_REGISTER_MACHINE(UIFriendlistControl);
