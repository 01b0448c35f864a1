#pragma once
// Makes a mail button of the home screen blink while it is shown: from invisible it fades in,
// stays fully visible, fades out and in again, one alpha step per frame ("mailblink.ini": "fadenum"
// steps of a fade, default 5; "interval" frames fully visible, default 5). Each activation starts
// again from invisible.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

class UIHomeMail : public engine::Component {
public:
    static constexpr int kDefaultFadeNum = 5;
    static constexpr int kDefaultInterval = 5;

    engine::Ref<engine::Image> m_image;
    engine::Vec4 m_c{1.0f};
    float m_a = 0.0f;
    engine::RoutineHandle m_e;

    // The packaged blink settings; the defaults for a missing or unusable value (a fade needs at
    // least one step).
    static int FadeNum();
    static int Interval();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Blink();
    void Apply(float a);
};
