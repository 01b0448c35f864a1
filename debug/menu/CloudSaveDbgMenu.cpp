/*
 * Draws the login panel from its members and takes edits back into them on each draw.
 */
#include "debug/menu/CloudSaveDbgMenu.h"

#include "debug/DebugSetting.h"
#include "family/LoginIdMaker.h"

// The field starts with the debug setting, or with kDefaultPassword when there is none.
CloudSaveDbgMenu::CloudSaveDbgMenu() : m_pwd(DebugSetting::Get(kPasswordSetting, kDefaultPassword)) {}

void CloudSaveDbgMenu::DrawPanel() {
    if (gui().BeginArea("CloudSaveDbgMenu", WholeScreen())) {
        const float fieldHeight = static_cast<float>(engine::Screen::height()) / 20.0f;
        gui().Label("");
        // The caption is built before the click is handled, so a new id shows from the next draw.
        if (gui().Button(MakeIdCaption())) m_id = "T" + LoginIdMaker::Create(10);
        gui().TextField("m_id", m_id);
        gui().Space(fieldHeight / 4.0f);
        gui().Label("");
        gui().Label("pwd:");
        gui().TextField("m_pwd", m_pwd);
        gui().Space(fieldHeight / 4.0f);
        gui().Label("");
        // Save and load are not wired to a back end: their results stay "nothing".
        gui().Button(SaveCaption());
        gui().Button(LoadCaption());
    }
    gui().EndArea();
}
