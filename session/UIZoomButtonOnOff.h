#pragma once
// Shows the home screen's two zoom buttons only in the camera modes that zoom (FREECAM, HAMCAM)
// and while no motion event is pending or playing. It is disabled from its creation on (so an
// enable that comes before its first frame holds); the main flow enables it once every screen
// exists, and from then on it runs every frame.
#include "engine/Component.h"
#include "engine/Node.h"

class UIZoomButtonOnOff : public engine::Component {
public:
    static inline UIZoomButtonOnOff* V = nullptr;

    engine::Ref<engine::Node> m_ui_zoominbutton;
    engine::Ref<engine::Node> m_ui_zoomoutbutton;

    void Awake() override;
    void Update() override;
    ~UIZoomButtonOnOff() override;

private:
    void FindButtons();
};
