/*
 * Flips a two-state switch and keeps the toggles of a group in step. A group holds no list of
 * members: they are found by walking the whole scene and comparing each toggle's group reference,
 * so every group query costs a full walk.
 */
#include "engine/ui/Toggle.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTrace.h"

namespace engine {

namespace {

void CollectToggles(const Node* n, std::vector<Toggle*>& out) {
    for (Toggle* t : n->GetComponents<Toggle>()) out.push_back(t);
    for (int i = 0; i < n->childCount(); ++i) CollectToggles(n->GetChild(i), out);
}

std::vector<Toggle*> MembersOf(const ToggleGroup* g) {
    std::vector<Toggle*> all, out;
    for (const auto& r : Engine::Current().roots()) CollectToggles(r.get(), all);
    for (Toggle* t : all)
        if (t->group.get() == g) out.push_back(t);
    return out;
}

} // namespace

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : MembersOf(this))
        if (t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* keep) {
    // Members on inactive nodes are included here, whereas ActiveToggles leaves them out.
    for (Toggle* t : MembersOf(this))
        if (t != keep && t->isOn()) t->SetIsOn(false);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (m_isOn == on) return;
    // The group keeps one toggle on unless it allows none.
    if (!on && notify && group && !group->allowSwitchOff && isActiveAndEnabled()) {
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    m_isOn = on;
    UpdateGraphic();
    // Runs after m_isOn is stored: when B replaces A, A's own switch-off looks for another active
    // toggle and must find B already on. A's listeners therefore hear false before B's hear true,
    // and they hear it even when B was set without notifying.
    if (on && group) group->NotifyToggleOn(this);
    if (!notify) return;
    WidgetTrace::Report("toggle", node(), on ? "true" : "false");
    onValueChanged.Invoke(on);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(m_isOn);
}

bool Toggle::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::PointerClick || Selectable::HandlesPointer(t);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (Accepts()) SetIsOn(!m_isOn);
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    RemapRef(graphic, map);
    RemapRef(group, map);
}

} // namespace engine
