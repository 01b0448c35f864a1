/*
 * Shows the saved-games list for the folder-based store and returns the player's choice. Start
 * registers a presenter with the store, which leads each list request to Show; Show fills the rows
 * and keeps the completion in m_done. Button listeners lead to Press, which either notes a
 * deletion or ends the list through Answer. While m_done is set a list is open, and a second
 * request is turned away with an empty answer.
 */
#include "services/SavedGamesListDialog.h"

#include <ctime>
#include <utility>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "util/HierarchyUtility.h"

namespace {

// A missing node is logged and returned as null, so callers skip that part and still draw the
// rest. A null root gives null without a log line.
engine::Node* Find(engine::Node* root, const std::string& name) {
    engine::Node* n = root ? HierarchyUtility::FindGameObject(root, name) : nullptr;
    if (!n && root) engine::Engine::Current().log().Error("SavedGamesList: no node " + name);
    return n;
}

void SetText(engine::Node* root, const std::string& name, const std::string& value) {
    if (engine::Node* n = Find(root, name))
        if (auto* t = n->GetComponent<engine::Text>()) t->text = value;
}

std::string RowName(int i) { return "Row_" + std::to_string(i); }

}  // namespace

SavedGamesListDialog::~SavedGamesListDialog() {
    if (V == this) V = nullptr;
    if (auto* store = dynamic_cast<engine::FolderSavedGames*>(engine::SavedGames::Current())) store->SetListPresenter(nullptr);
}

void SavedGamesListDialog::Start() {
    V = this;
    engine::Ref<SavedGamesListDialog> self(this);
    // Only the folder store takes a presenter; with another service, or none, this dialog is never
    // asked to show a list.
    if (auto* store = dynamic_cast<engine::FolderSavedGames*>(engine::SavedGames::Current()))
        store->SetListPresenter([self](const engine::SavedGamesListRequest& r,
                                       const std::vector<engine::FolderSavedGames::ListEntry>& e,
                                       std::function<void(engine::FolderSavedGames::ListAnswer)> done) {
            // Once the dialog is gone the request still gets an empty answer, so its caller is not
            // left waiting.
            if (self) self->Show(r, e, std::move(done));
            else done({});
        });
}

std::string SavedGamesListDialog::LocalDate(long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // Zero and negative times count as no date and give an empty text.
    if (unixSeconds <= 0 || !localtime_r(&t, &tm)) return "";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

bool SavedGamesListDialog::Build() {
    // The panel is built once and reused; building it again would create a second panel. When the
    // template is missing m_panel stays empty, so the next Show tries again.
    if (m_panel) return true;
    engine::Node* n = engine::UiTemplate::Instantiate(TEMPLATE_NAME, node());
    if (!n) {
        engine::Engine::Current().log().Error(std::string("SavedGamesList: no template ") + TEMPLATE_NAME);
        return false;
    }
    m_panel = engine::Ref<engine::Node>(n);
    engine::Ref<SavedGamesListDialog> self(this);
    for (int i = 0; i < ROWS; ++i) {
        engine::Node* row = Find(n, RowName(i));
        // The listeners keep the pointer b after this loop has ended, which works because string
        // literals last as long as the program.
        for (const char* b : {"Button_Select", "Button_Delete"})
            if (engine::Node* bn = row ? Find(row, b) : nullptr)
                if (auto* button = bn->GetComponent<engine::Button>())
                    button->onClick.AddListener([self, i, b] {
                        if (self) self->Press(RowName(i), b);
                    });
    }
    if (engine::Node* close = Find(n, "Button_Close"))
        if (auto* button = close->GetComponent<engine::Button>())
            button->onClick.AddListener([self] {
                if (self) self->Press("Button_Close");
            });
    n->SetActive(false);
    return true;
}

void SavedGamesListDialog::Show(const engine::SavedGamesListRequest& request,
                                const std::vector<engine::FolderSavedGames::ListEntry>& entries,
                                std::function<void(engine::FolderSavedGames::ListAnswer)> done) {
    if (m_done || !Build()) {
        done({});  // one list at a time; a list that cannot be drawn selects nothing
        return;
    }
    m_done = std::move(done);
    m_entries = entries;
    // A negative limit means no cut. With a limit of 5, eight entries become five; entries beyond
    // ROWS are kept but have no row to appear in.
    if (request.maxEntries >= 0 && m_entries.size() > static_cast<size_t>(request.maxEntries))
        m_entries.resize(static_cast<size_t>(request.maxEntries));
    m_deleted.clear();
    m_allowDelete = request.allowDelete;
    engine::Node* p = m_panel.get();
    SetText(p, "Text_Title", request.title);
    if (engine::Node* empty = Find(p, "Text_Empty")) empty->SetActive(m_entries.empty());
    for (int i = 0; i < ROWS; ++i) {
        engine::Node* row = Find(p, RowName(i));
        if (!row) continue;
        const bool used = static_cast<size_t>(i) < m_entries.size();
        // Set for used rows too, because a deletion in an earlier list may have left the row
        // hidden.
        row->SetActive(used);
        if (!used) continue;
        SetText(row, "Text_Name", m_entries[static_cast<size_t>(i)].name);
        SetText(row, "Text_Date", LocalDate(m_entries[static_cast<size_t>(i)].savedUnix));
        if (engine::Node* del = Find(row, "Button_Delete")) del->SetActive(m_allowDelete);
    }
    p->SetActive(true);
}

void SavedGamesListDialog::Press(const std::string& rowOrClose, const std::string& button) {
    if (!m_done) return;
    if (rowOrClose == "Button_Close") return Answer(false);
    for (int i = 0; i < ROWS && static_cast<size_t>(i) < m_entries.size(); ++i) {
        if (rowOrClose != RowName(i)) continue;
        if (button == "Button_Select") return Answer(true);
        if (button == "Button_Delete" && m_allowDelete) {
            // Nothing is erased here: the name is only noted for the answer and the row hidden.
            // m_entries keeps its order, so row i still stands for entry i afterwards.
            m_deleted.push_back(m_entries[static_cast<size_t>(i)].name);
            if (engine::Node* row = Find(m_panel.get(), RowName(i))) row->SetActive(false);
        }
    }
}

void SavedGamesListDialog::Answer(bool selected) {
    if (m_panel) m_panel->SetActive(false);
    // m_done is emptied before the call, so the completion may ask for a new list at once;
    // otherwise Show would still see one open.
    auto done = std::exchange(m_done, nullptr);
    // The noted deletions go along even when the player closes the list without selecting.
    done({selected, m_deleted});
}
