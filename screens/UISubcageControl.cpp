/*
 * Builds the roster's rows from two templates and drives the screen through opening, explanation
 * pages, waiting, blank-row warning and closing. A state that opens a window or asks a question
 * clears its own field on the first call, hands out a callback that fills it, and returns each
 * frame until the field is set. Presses arrive through the event manager, and S_WAIT_EVENT keeps
 * the one it took in m_evt for the states after it. Row names carry the slot's index in the sorted
 * roster, which ties setup_items to RowIndex.
 */
#include "screens/UISubcageControl.h"

#include <algorithm>

#include "data/GADItems.h"
#include "data/GADTable.h"
#include "data/HAMSTERTYPE_DATA.h"
#include "data/TP.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/RowRemoval.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "session/TipsControl.h"
#include "util/HierarchyUtility.h"
#include "util/ParseUtil.h"
#include "util/UGuiUtil.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Scans the cage table for the first matching row and cuts its price down to an integer; without
// such a row the price is 0.
int UISubcageControl::Price() {
    for (const GAD::item_data& row : GAD::m_cage)
        if (row.item_name_01 == GAD::ITID::item_cage_sub_coin) return GAD::TruncToInt(row.price);
    return 0;
}

// Strips either row prefix and reads the rest as a slot number, so "button_blank_2" gives 2 in a
// roster of three and nothing in a roster of two. The comparison is case-sensitive: the template's
// own name, "Button_SubcageItem", is no row.
std::optional<int> UISubcageControl::RowIndex(const std::string& rowName) {
    std::string_view rest;
    if (StartsWith(rowName, BUTTON_LISTITEM_PREFIX))
        rest = std::string_view(rowName).substr(std::char_traits<char>::length(BUTTON_LISTITEM_PREFIX));
    else if (StartsWith(rowName, BUTTON_BLANK_PREFIX))
        rest = std::string_view(rowName).substr(std::char_traits<char>::length(BUTTON_BLANK_PREFIX));
    else
        return std::nullopt;
    // Rows are named by digits alone: anything else is no row of this list.
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto n = ParseUtil::TryParseInteger(rest);
    if (!n || *n < 0 || *n >= G::sp().Size()) return std::nullopt;
    return static_cast<int>(*n);
}

// ---- Callbacks.

std::function<void(bool)> UISubcageControl::AnswerYes(std::optional<bool> UISubcageControl::*field) {
    // The window reports whether it was closed by NO, hence the negation: false arrives and true
    // is stored. The screen is looked up again when the answer comes, and an answer that finds
    // none is dropped.
    return [self = engine::Ref<UISubcageControl>(this), field](bool closedByNo) {
        if (UISubcageControl* s = self.get()) s->*field = !closedByNo;
    };
}

std::function<void(bool)> UISubcageControl::AnswerAs(std::optional<bool> UISubcageControl::*field) {
    return [self = engine::Ref<UISubcageControl>(this), field](bool answer) {
        if (UISubcageControl* s = self.get()) s->*field = answer;
    };
}

void UISubcageControl::ShowMessage(const std::string& text, bool UISubcageControl::*flag) {
    // Lowered before the window opens; a flag left up by an earlier message would let the waiting
    // state pass at once.
    this->*flag = false;
    UIUtil::ShowMsgwin(text, RaiseFlag(this, flag));
}

std::shared_ptr<MainStateEvent> UISubcageControl::TakeEvent() const {
    // The cast is there because GetEventManager is not callable on a const screen. CUR is only
    // read here, and an event of another type comes back as null, just like no event.
    EventManager* q = const_cast<UISubcageControl*>(this)->GetEventManager();
    return q ? std::dynamic_pointer_cast<MainStateEvent>(q->CUR) : nullptr;
}

// ---- Creation.

bool UISubcageControl::InsideRowTemplate(const engine::Node* n) const {
    // Climbs from the node itself, so a template that is a button also counts; the climb stops at
    // the panel, whose own name is not tested.
    for (; n && n != m_panel.get(); n = n->parent())
        if (n->name() == ROW_TEMPLATE || n->name() == BLANK_TEMPLATE) return true;
    return false;
}

void UISubcageControl::S_SETEVENT(bool) {
    if (engine::Node* panel = m_panel.get()) {
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) {
            if (InsideRowTemplate(b->node())) continue;  // rows are wired as they are made
            // The button's name alone chooses the sound: one containing the cancel word gets
            // CANCEL, the others ENTER_S.
            const bool cancel = b->node()->name().find(CancelWord()) != std::string::npos;
            UGuiUtil::SetEvent(b, this, cancel ? SoundManager::SE_KIND::CANCEL : SoundManager::SE_KIND::ENTER_S);
        }
    }
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(WINDOW_ST(S_CREATE_DONE));
}

// ---- The list.

void UISubcageControl::FindTemplates() {
    engine::Node* panel = m_panel.get();
    engine::Node* row = panel ? HierarchyUtility::FindGameObject(panel, ROW_TEMPLATE) : nullptr;
    engine::Node* blank = panel ? HierarchyUtility::FindGameObject(panel, BLANK_TEMPLATE) : nullptr;
    if (!row || !blank)
        Debug::LogError(std::string(TEMPLATE) + ": row template missing (" + ROW_TEMPLATE + ", " + BLANK_TEMPLATE +
                        ")");
    m_button_template = engine::Ref<engine::Node>(row);
    m_blank_template = engine::Ref<engine::Node>(blank);
    // The rows' parent comes from whichever template exists. With one of them missing, rows of the
    // other kind can still be made.
    m_button_parent = engine::Ref<engine::Node>(row ? row->parent() : blank ? blank->parent() : nullptr);
    for (engine::Node* t : {row, blank})
        if (t) t->SetActive(false);
    // Set even when a template is missing, so the search and its error message happen once and not
    // on each rebuild.
    m_templates_found = true;
}

void UISubcageControl::FillOccupiedRow(engine::Node* row, const SP::Item& item) {
    // An empty parent name is shown as the "no record" text.
    const auto parentName = [](const std::string& name) { return name.empty() ? TP::Get(TID::subc_norecord) : name; };
    UIUtil::FindAndSetSexMark(row, "Text_SubcageGender", item.sex);
    UIUtil::FindAndSetText(row, "Text_SubcageName", item.name);
    UIUtil::FindAndSetText(row, "Text_SubcageType",
                           "(" + HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(item.hamtype, item.skin) + ")");
    UIUtil::FindAndSetText(row, "Text_SubcParentMale", parentName(item.parent_male));
    UIUtil::FindAndSetText(row, "Text_SubcParentFemale", parentName(item.parent_female));
    UIUtil::FindAndSetText(row, "Text_SubcStaydays", std::to_string(GameTime::StayingDays(item.date)));
}

void UISubcageControl::AddRow(int index, int size, bool bExp) {
    // A slot that is absent or not in use gets the blank template.
    const SP::Item* item = G::sp().Get(index);
    const bool occupied = item && item->inuse;
    engine::Node* tmpl = occupied ? m_button_template.get() : m_blank_template.get();
    engine::Node* parent = m_button_parent.get();
    if (!tmpl || !parent) return;  // reported when the templates were looked for
    engine::Node* row = engine::Node::Instantiate(tmpl, parent, false);
    // RowIndex reads this number back on a press, so it counts from 0, while the label below
    // counts from 1: index 2 of 5 is named with 2 and reads "3/5".
    row->SetName((occupied ? BUTTON_LISTITEM_PREFIX : BUTTON_BLANK_PREFIX) + std::to_string(index));
    if (occupied) FillOccupiedRow(row, *item);
    UIUtil::FindAndSetText(row, "Text_index", std::to_string(index + 1) + "/" + std::to_string(size));
    // In explanation mode the row gets no handler, and as S_SETEVENT skipped the templates, the
    // copy brings none along either.
    if (!bExp) {
        if (auto* image = row->GetComponent<engine::Image>()) image->raycastTarget = true;
        UIWindowParts::SetEvent(row, this, CancelWord());
    }
    // The templates were switched off in FindTemplates; the copy is switched on last, when its
    // texts are in place.
    row->SetActive(true);
}

void UISubcageControl::setup_items(bool bExp) {
    SP& sp = G::sp();
    // Sorting comes before any row is made, because the rows are named by their place in this
    // order. Reordering the roster later without a rebuild would make a press open the wrong slot.
    sp.SortByTotalDates();
    engine::Node* panel = m_panel.get();
    m_select_win = engine::Ref<engine::Node>(panel ? HierarchyUtility::FindGameObject(panel, SELECT_WINDOW) : nullptr);
    m_buy_win = engine::Ref<engine::Node>(panel ? HierarchyUtility::FindGameObject(panel, BUY_WINDOW) : nullptr);
    for (engine::Node* w : {m_select_win.get(), m_buy_win.get()})
        if (w) w->SetActive(false);

    static const std::pair<const char*, TID> captions[] = {
        {"Text_SubcageTitle", TID::subc_title},          {"Text_SubcageGenderLabel", TID::subc_gender},
        {"Text_SubcageNameLabel", TID::subc_name},       {"Text_SubcageSpouseLabel", TID::subc_oya},
        {"Text_SubcagStaydaysLabel", TID::subc_days},    {"Text_Add", TID::subc_add},
        {"Text_TransferToMain", TID::subc_changetomain}, {"Text_PassToNewOwner", TID::subc_findnewowner},
    };
    for (const auto& [node, id] : captions) UIUtil::FindAndSetText(panel, node, TP::Get(id));
    UIWindowParts::ShowNode(panel, BUTTON_ADD, !bExp);

    // The first build looks for the templates; later ones, such as after a purchase, first remove
    // the old rows, which would otherwise stay beside the new ones.
    if (!m_templates_found)
        FindTemplates();
    else
        RowRemoval::RemoveByPrefix(m_button_parent.get(), {BUTTON_LISTITEM_PREFIX, BUTTON_BLANK_PREFIX});
    const int size = sp.Size();
    for (int i = 0; i < size; ++i) AddRow(i, size, bExp);
}

// ---- Opening.

void UISubcageControl::S_SETUPITEMS(bool) {
    setup_items(m_bExp);
    GoNextFrame(ST(S_SETBG));
}

void UISubcageControl::S_SETBG(bool) {
    const PP* pp = G::pp();
    const char* sprite = pp && pp->animal_type() == AnimalType::HAMSTER ? SPRITE_HAMSTER : SPRITE_DJAN;
    for (const char* node : {"Image_SubcageTop", "Image_SubcageBottom"})
        UIUtil::FindAndSetSprite(m_panel.get(), node, sprite);
    GoNextFrame(ST(S_SHOW));
}

void UISubcageControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_FADEIN));
}

void UISubcageControl::S_FADEIN(bool) {
    Fade::FadeIn();  // not waited for: the list may be read while the cover goes
    GoNextFrame(ST(S_CHECK_EXPLAINFLG));
}

void UISubcageControl::S_CHECK_EXPLAINFLG(bool) {
    // m_bYesNo carries the mode to br_YES, so it is set first. Explanation mode goes to the pages,
    // and the line after br_YES serves the ordinary opening.
    m_bYesNo = m_bExp;
    br_YES(ST(S_NEED_SUBCAGEEXP2));
    GoNextFrame(ST(S_SHOWTIPS));
}

void UISubcageControl::S_SHOWTIPS(bool bFirst) {
    if (bFirst) {
        m_S_SHOWTIPS = false;
        if (TipsControl* tips = TipsControl::V) {
            tips->m_mode = TipsControl::MODE::subcage;
            tips->m_reqcb = RaiseFlag(this, &UISubcageControl::m_S_SHOWTIPS);
        } else {
            // Nobody would raise the flag without a TipsControl, and the state would wait forever.
            m_S_SHOWTIPS = true;  // no tips in this session
        }
    }
    if (!m_S_SHOWTIPS) return;  // the tip is shown
    GoNextFrame(ST(S_0004));
}

void UISubcageControl::S_NEED_SUBCAGEEXP2(bool) {
    m_subcageexp_max = m_explanation.Count();
    m_subcageexp_index = 0;
    GoNextFrame(ST(S_NEED_SUBCAGEEXP1));
}

void UISubcageControl::ShowExplanationPage() {
    // The index counts from 0 and the page texts from 1, so index 0 asks for page 1.
    UIUtil::Onesan_show(m_explanation.PageText(m_subcageexp_index + 1), false,
                        AnswerAs(&UISubcageControl::m_S_NEED_SUBCAGEEXP1), true, true);
}

void UISubcageControl::S_NEED_SUBCAGEEXP1(bool bFirst) {
    if (bFirst) {
        m_S_NEED_SUBCAGEEXP1.reset();
        ShowExplanationPage();
    }
    if (!m_S_NEED_SUBCAGEEXP1) return;  // the page is being read
    // True means next and false means back. Both lead through a state that moves the index and,
    // unless the pages are over, returns here, where the first call clears the answer again.
    GoNextFrame(*m_S_NEED_SUBCAGEEXP1 ? ST(S_NEED_SUBCAGEEXP3) : ST(S_NEED_SUBCAGEEXP4));
}

void UISubcageControl::S_NEED_SUBCAGEEXP3(bool) {
    ++m_subcageexp_index;
    // With three pages the index goes 0, 1, 2; the next step makes it 3, which is no longer below
    // the count, and the guide is hidden.
    GoNextFrame(m_subcageexp_index < m_subcageexp_max ? ST(S_NEED_SUBCAGEEXP1) : ST(S_SUCAGEEXP_HIDE));
}

void UISubcageControl::S_NEED_SUBCAGEEXP4(bool) {
    // Going back from the first page stays at 0 and shows that page again.
    m_subcageexp_index = std::max(0, m_subcageexp_index - 1);
    GoNextFrame(ST(S_NEED_SUBCAGEEXP1));
}

void UISubcageControl::S_SUCAGEEXP_HIDE(bool) {
    UIUtil::Onesan_hide();
    GoNextFrame(ST(S_0004));
}

void UISubcageControl::S_0004(bool) { GoNextFrame(WINDOW_ST(S_WAIT_EVENT)); }

// ---- Waiting and the rows.

void UISubcageControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    auto ev = TakeEvent();
    if (!ev) return;  // no press yet
    // Stored before the branch because S_CHECK_BUTTON takes the row's name from m_evt.
    m_evt = ev;
    if (ev->name == BUTTON_EXIT)
        GoNow(ST(S_FADEOUT));
    else if (ev->name == BUTTON_ADD)
        GoNow(ST(S_CHECK_NET1));
    else
        GoNow(ST(S_CHECK_BUTTON));
}

void UISubcageControl::S_CHECK_BUTTON(bool) {
    const std::string name = m_evt ? m_evt->name : std::string();
    const std::optional<int> index = RowIndex(name);
    if (!index) {
        GoNextFrame(WINDOW_ST(S_WAIT_EVENT));  // no slot of this roster
        return;
    }
    // RowIndex has already accepted the name, so one without the blank prefix must be an occupied
    // row.
    if (StartsWith(name, BUTTON_BLANK_PREFIX)) {
        GoNextFrame(ST(S_WARNING_MSG));
        return;
    }
    GoNextFrame(ST(S_CHECK_NET));
}

void UISubcageControl::S_WARNING_MSG(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get("subc_warning"), &UISubcageControl::m_S_WARNING_MSG);
    if (!m_S_WARNING_MSG) return;  // the message is open
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

// ---- Closing.

void UISubcageControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    // The panel may be hidden only once the cover is complete, or the player would see it vanish.
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(ST(S_HIDE));
}

void UISubcageControl::S_HIDE(bool) {
    show(false);
    GoNextFrame(ST(S_FADEIN2));
}

void UISubcageControl::S_FADEIN2(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

void UISubcageControl::S_HIDE_CB(bool) {
    CallKick();
    // The mode lasts for one opening: the ceremony has to set it again before its next kick.
    m_bExp = false;
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

HAM_REGISTER_MACHINE(UISubcageControl);
