#include "behaviour/AnimalIcon.h"

AnimalIcon::~AnimalIcon() {
    if (V == this) V = nullptr;
}

void AnimalIcon::Show(const engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer, float f) {
    if (timer.IsRunning()) StopRoutine(timer);
    if (engine::Node* n = icon.get()) n->SetActive(true);
    timer = StartRoutine(HideAfter(icon, f));
}

void AnimalIcon::Hide(const engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer) {
    if (timer.IsRunning()) StopRoutine(timer);
    timer = {};
    if (engine::Node* n = icon.get()) n->SetActive(false);
}

engine::Routine AnimalIcon::HideAfter(engine::Ref<engine::Node> icon, float f) {
    co_await engine::WaitSeconds{f};
    if (engine::Node* n = icon.get()) n->SetActive(false);
}
