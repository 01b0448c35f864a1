#include "screens/UIOptionControl.h"

#include <algorithm>
#include <cctype>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "session/UIKickAnswerScreen.h"
#include "util/EnumUtil.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

constexpr const char* kExitPrefix = "Button_Exit";

} // namespace

std::string UIOptionControl::DocumentPath(const std::string& title) {
    return "eula/" + Lower(EnumUtil::ToString(TP::lang)) + "_" + title;
}

std::string UIOptionControl::CaptionKey(const std::string& title) { return "st_" + Lower(title); }

void UIOptionControl::FillTextBox(const std::string& title) {
    engine::Node* panel = m_panel.get();
    if (!panel) return;
    // Titles come from our own callers, but the path is still checked by the resource reader,
    // which refuses anything that leaves the packaged folder.
    const auto doc = engine::Engine::Current().resources().LoadText(DocumentPath(title));
    if (!doc) Debug::LogError("Document not found: " + DocumentPath(title));
    UIUtil::FindAndSetText(panel, VIEWER_TITLE, TP::Get(CaptionKey(title)));
    UIUtil::FindAndSetText(panel, VIEWER_TEXT, doc.value_or(""));
}

bool UIOptionControl::ExitPressed() {
    EventManager* q = GetEventManager();
    auto ev = q ? std::dynamic_pointer_cast<MainStateEvent>(q->CUR) : nullptr;
    return ev && ev->name.starts_with(kExitPrefix);
}

engine::Routine UIOptionControl::TextBoxRoutine() {
    showTextBox(true);
    // The event of a frame is exposed while the frame's routines run, after the machine's step.
    for (;;) {
        co_await engine::NextFrame{};
        if (ExitPressed()) break;
    }
    if (!isTuto) showTextBox(false);
    m_txtbox_done = true;
}

void UIOptionControl::textbox_start(const std::string& title) {
    m_txtbox_done = false;
    UICmnEventMachine* host = m_uiCEM();
    if (!host) {
        Debug::LogError("UIOptionControl has no host");
        return;
    }
    // A new document replaces a viewer that is still waiting.
    host->StopRoutine(m_txtbox_routine);
    FillTextBox(title);
    m_txtbox_routine = host->StartRoutine(TextBoxRoutine());
}

HAM_REGISTER_MACHINE(UIOptionControl);

void UIOptionControl::S_KICK_ANSWER(bool) {
    ++m_kick_count;
    m_last_fromTitleOrHome = m_fromTitleOrHome;
    // The screen manages the cover its opener laid: it is gone when the screen closes.
    UIKickAnswerScreen::LiftCoverUnlessTearingDown();
    auto cb = m_kickcb;
    m_kickcb = nullptr;
    if (cb) cb(m_answer);
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}
