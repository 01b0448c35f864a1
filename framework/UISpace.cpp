#include "framework/UISpace.h"

#include "engine/Node.h"
#include "framework/UICanvasCameraSetup.h"

void UISpace::Awake() {
    V = this;
    if (auto* setup = node()->GetComponent<UICanvasCameraSetup>()) {
        m_canvas = setup->m_canvas;
        m_camera = setup->m_cam;
    }
}

UISpace::~UISpace() {
    if (V == this) V = nullptr;
}
