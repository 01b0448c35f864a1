#pragma once
// The two touch icons of the stroking scene, each shown for a limited time: the good-stroke icon
// (at the third stroke) and the bad-touch icon (a finger held too long). Least form: without
// icon nodes from the scene set-up it makes two small images on an overlay canvas of its own.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

class AnimalIcon : public engine::Component {
public:
    static inline AnimalIcon* V = nullptr;

    engine::Ref<engine::Node> m_fureai_icon_01;  // good stroke
    engine::Ref<engine::Node> m_fureai_icon_02;  // bad touch
    engine::RoutineHandle m_fi01_ie;
    engine::RoutineHandle m_fi02_ie;

    void Awake() override;
    ~AnimalIcon() override;

    // Shows the icon for f seconds, restarting the time when it is up already.
    void Show_fureai_icon01(float f) { ShowFor(m_fureai_icon_01, m_fi01_ie, f); }
    void Show_fureai_icon02(float f) { ShowFor(m_fureai_icon_02, m_fi02_ie, f); }
    void Hide_fureai_icon01() { Hide(m_fureai_icon_01, m_fi01_ie); }
    void Hide_fureai_icon02() { Hide(m_fureai_icon_02, m_fi02_ie); }
    void Hide_fureai_icons() {
        Hide_fureai_icon01();
        Hide_fureai_icon02();
    }
    // The icon's timer runs.
    bool Check_fi01() const { return m_fi01_ie.IsRunning(); }
    bool Check_fi02() const { return m_fi02_ie.IsRunning(); }

private:
    void BuildIcons();
    void ShowFor(engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer, float f);
    void Hide(engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer);
    static engine::Routine HideAfter(engine::Ref<engine::Node> icon, float f);
};
