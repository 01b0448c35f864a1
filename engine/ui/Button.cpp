#include "engine/ui/Button.h"

#include "engine/ui/WidgetTrace.h"

namespace engine {

void Button::Press() {
    if (!Accepts()) return;
    WidgetTrace::Report("click", node());
    onClick.Invoke();
}

bool Button::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::PointerClick || Selectable::HandlesPointer(t);
}

} // namespace engine
