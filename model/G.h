#pragma once
// The global hub of the session: the persistent root, the routine host, the current-UI stack
// and the error display. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "data/Lang.h"

class G {
public:
    // The persistent root node "Static"; set by StaticObj when it starts.
    static inline engine::Ref<engine::Node> static_obj;
    // The first scene component on static_obj: host of routines that have no host of their own.
    static inline engine::Ref<engine::Component> mono;

    // The last name of the current-UI stack, or none when it is empty.
    static std::optional<std::string> current_ui();
    static void current_ui_push(const std::string& p) { s_current_ui.push_back(p); }
    static void current_ui_pop() { if (!s_current_ui.empty()) s_current_ui.pop_back(); }
    static const std::vector<std::string>& current_ui_list() { return s_current_ui; }

    // The user-interface language. The stored setting and the switch of the message lists join
    // it with the key store.
    static Lang language() { return s_language; }
    static void set_language(Lang l) { s_language = l; }

    // Shows the text in the error dialog, unless it contains "Screen position out of view".
    static void Error(const std::string& s);

private:
    static inline std::vector<std::string> s_current_ui;
    static inline Lang s_language = Lang::JP;
};
