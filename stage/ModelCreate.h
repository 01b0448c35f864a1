#pragma once
// The scene component of the hamster model builder: owns and steps ModelCreateControl, pauses it
// for the frame a touch begins and the 15 after, and switches the models' materials and the
// engine's quality level with the graphics quality.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "stage/ModelCreateControl.h"

class ModelCreate : public engine::Component {
public:
    static constexpr int kTouchPause = 15;

    static inline ModelCreate* V = nullptr;

    ~ModelCreate() override;
    void Start() override;
    void Update() override;

    // Applies PP's graphics quality: q1 low/"Low", q2 low/"High", q3 fur/"Low", q4 fur/"High".
    void SetQuality();
    void SetSpecMat(bool hi);
    bool GetSpecMat() const { return isSpecMatHi; }
    // Selects the engine quality level of that name at once; nothing for an unknown name.
    static void SetGraphicQuality(const std::string& s);

    // The legacy debug stage's request: builds m_num units; IsEnd once answered.
    void Kick();
    bool IsEnd() const { return m_bDone; }

    std::unique_ptr<ModelCreateControl> m_sm;
    bool isSpecMatHi = true;
    int m_busy = 0;
    int m_num = 1;
    bool m_bDone = false;

private:
    // True when this frame is paused by a touch.
    bool TouchPause();
};
