#pragma once
// The two icons of the touch scene, each shown for a limited time: the good-stroke icon (01)
// and the bad-touch icon (02). Showing an icon again restarts its full time.
//
//   AnimalIcon::V->Show_fureai_icon01(3.0f);
#include "engine/Component.h"
#include "engine/Node.h"

class AnimalIcon : public engine::Component {
public:
    // The live instance, set at creation and cleared when it is destroyed.
    static inline AnimalIcon* V = nullptr;

    ~AnimalIcon() override;
    void Awake() override { V = this; }

    // Shows the icon and hides it again after f seconds.
    void Show_fureai_icon01(float f) { Show(m_fureai_icon_01, m_fi01_ie, f); }
    void Show_fureai_icon02(float f) { Show(m_fureai_icon_02, m_fi02_ie, f); }
    void Hide_fureai_icon01() { Hide(m_fureai_icon_01, m_fi01_ie); }
    void Hide_fureai_icon02() { Hide(m_fureai_icon_02, m_fi02_ie); }
    void Hide_fureai_icons() {
        Hide_fureai_icon01();
        Hide_fureai_icon02();
    }
    // Whether the icon's timer is running.
    bool Check_fi01() const { return m_fi01_ie.IsRunning(); }
    bool Check_fi02() const { return m_fi02_ie.IsRunning(); }

    // Scene set-up.
    engine::Ref<engine::Node> m_fureai_icon_01;
    engine::Ref<engine::Node> m_fureai_icon_02;

    engine::RoutineHandle m_fi01_ie;
    engine::RoutineHandle m_fi02_ie;

private:
    void Show(const engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer, float f);
    void Hide(const engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer);
    engine::Routine HideAfter(engine::Ref<engine::Node> icon, float f);
};
