#pragma once
// The saved-games list of the folder store, drawn from the template "SavedGamesList": its title,
// at most five saved games (name and local save date), each with a button to select it and one to
// delete it, and the close button. It shows itself when the store asks (it is the store's list
// presenter while it lives) and answers with the selection and what was deleted.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FolderSavedGames.h"
#include "engine/Object.h"

class SavedGamesListDialog : public engine::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "SavedGamesList";
    static constexpr int ROWS = 5;

    static inline SavedGamesListDialog* V = nullptr;

    ~SavedGamesListDialog() override;
    void Start() override;

    // Shows the list; done comes once, when a game is selected or the list is closed.
    void Show(const engine::SavedGamesListRequest& request, const std::vector<engine::FolderSavedGames::ListEntry>& entries,
              std::function<void(engine::FolderSavedGames::ListAnswer)> done);
    bool showing() const { return static_cast<bool>(m_done); }
    // The dialog's node (built on first use); null when the template is missing.
    engine::Node* panel() { return m_panel.get(); }
    // Presses a button by its node's name, as a click does (tests and the stand-in view).
    void Press(const std::string& rowOrClose, const std::string& button = "");

private:
    bool Build();
    void Answer(bool selected);
    static std::string LocalDate(long long unixSeconds);

    engine::Ref<engine::Node> m_panel;
    std::vector<engine::FolderSavedGames::ListEntry> m_entries;
    std::vector<std::string> m_deleted;
    bool m_allowDelete = true;
    std::function<void(engine::FolderSavedGames::ListAnswer)> m_done;
};
