#include "framework/UIButtonEvent.h"

#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "util/InputTouchUtil.h"

void UIButtonEvent::PushDown() { Push("@down"); }

void UIButtonEvent::PushUp() { Push("@up"); }

void UIButtonEvent::Push(const char* suffix) {
    // Interactable as the toolkit sees it: the button's own flag and every canvas group above.
    engine::Button* button = node()->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return;
    // The press is what the game acts on here: the trace hears it now, once.
    if (suffix == std::string_view("@down")) button->ReportPress();
    if (m_se != SoundManager::SE_KIND::NONE) SoundManager::PlaySE(m_se, 1.0f);
    const std::optional<engine::Vec3> pos = InputTouchUtil::GetTouchPosition();
    if (!MainEventMachine::V) return;
    std::string name = node()->name();
    if (m_mode == MODE::DOWN_AND_UP) name += suffix;
    UIUtil::PushEvent_BUTTON(m_control, std::move(name), pos);
}
