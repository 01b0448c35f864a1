/*
 * Runs onClick for accepted clicks and reports them to the widget trace.
 */
#include "engine/ui/Button.h"

#include <utility>

#include "engine/ui/WidgetTrace.h"

namespace engine {

void Button::Press() {
    if (!Accepts()) return;
    // Reading the flag also clears it, so one ReportPress silences one accepted click.
    if (!std::exchange(m_pressReported, false)) WidgetTrace::Report("click", node());
    onClick.Invoke();
}

void Button::ReportPress() {
    WidgetTrace::Report("click", node());
    m_pressReported = true;
}

bool Button::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::PointerClick || Selectable::HandlesPointer(t);
}

} // namespace engine
