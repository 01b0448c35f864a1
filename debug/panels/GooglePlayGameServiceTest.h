#pragma once
// The saved-games test panel of the application scene: signs in automatically when it starts
// and, while opened by the hidden console's "cst", shows the sign-in outcome with buttons for a
// manual sign-in and for the saved-games requests.
#include <string>

#include "debug/panels/DebugPanel.h"
#include "engine/SavedGames.h"

class GooglePlayGameServiceTest : public DebugPanel {
public:
    static inline GooglePlayGameServiceTest* V = nullptr;

    static constexpr const char* kExplanation =
        "* 説明 *\nv2では自動サインイン後、手動ログインが可能。\nセーブ・ロード機能は各ボタンから実行。";
    static constexpr const char* kOff = "\nOFF\n";
    static constexpr const char* kServiceName = "Saved Games";

    bool m_enabled = false;
    std::string m_gps_msg = "Not Authenticated";

    ~GooglePlayGameServiceTest() override;
    void Start() override;

    // The caption of the manual sign-in button.
    std::string LoginCaption() const;

protected:
    void DrawPanel() override;

private:
    void OnSignIn(engine::SavedGameStatus status, const std::string& name, const std::string& id);
    void ManualSignIn();
    // A saved-games request with a callback that logs "done".
    static void Request(int mode);
};
