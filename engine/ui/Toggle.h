#pragma once
// An on/off switch: a click flips it and onValueChanged hears the new state. In a group at most
// one toggle is on (exactly one unless the group allows all off).
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Toggle;

class ToggleGroup : public Cloneable<ToggleGroup> {
public:
    bool allowSwitchOff = false;
    // The toggles of the group that are on, in scene order.
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle of the group off except `keep`.
    void NotifyToggleOn(Toggle* keep);
};

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    Ref<Graphic> graphic;   // the check mark: shown only while on
    Ref<ToggleGroup> group;
    Signal<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Sets the state and, when it changed, tells the listeners.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    bool HandlesPointer(PointerEventType t) const override;
    void OnPointerClick(PointerEventData&) override;
    void Awake() override { UpdateGraphic(); }
    void OnCloned(const CloneMap& map) override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool m_isOn = true;
};

} // namespace engine
