/*
 * Passes widget events to the listeners of the running engine's trace, and drops them when no
 * trace exists.
 */
#include "engine/ui/WidgetTrace.h"

#include "engine/ui/PerEngine.h"

namespace engine {

WidgetTrace& WidgetTrace::Get() { return PerEngine<WidgetTrace>::Get(); }

void WidgetTrace::Report(const std::string& kind, Node* node, const std::string& value) {
    if (WidgetTrace* t = PerEngine<WidgetTrace>::Find()) t->onEvent.Invoke(WidgetEvent{kind, Ref<Node>(node), value});
}

} // namespace engine
