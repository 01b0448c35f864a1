#pragma once
// The debug menu's cloud-login panel: a login id made at random, a password field, and save
// and load buttons that do nothing.
#include <string>

#include "debug/panels/DebugPanel.h"

class CloudSaveDbgMenu : public DebugPanel {
public:
    static constexpr const char* kPasswordSetting = "cloud_menu_password";
    static constexpr const char* kDefaultPassword = "pilm";

    std::string m_id = "T0000000000";
    std::string m_pwd;
    std::string m_save_restext = "nothing";
    std::string m_load_restext = "nothing";
    std::string m_key = "key";
    std::string m_val = "value";

    CloudSaveDbgMenu();

    // The panel's captions.
    std::string MakeIdCaption() const { return "make loginid \n " + m_id + "\n"; }
    std::string SaveCaption() const { return "SAVE\n...Latest Result : " + m_save_restext + "\n"; }
    std::string LoadCaption() const { return "LOAD\n...Latest Result : " + m_load_restext + "\n"; }

protected:
    void DrawPanel() override;
};
