#pragma once
// Turns the platform's life-cycle notices into the game's own: leaving saves the key table, tells
// the background logic and stops the satiety clock; coming back tells the logic and schedules
// the local notices again; quitting saves. A timer routine sends the logic a time stamp request
// every m_timeStampInterval seconds. Sits on the persistent root.
#include "engine/AppLifecycle.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class BaseMain : public engine::Component {
public:
    static inline BaseMain* V = nullptr;

    float m_timeStampInterval = 60.0f;

    // Subscribes to the notices when made, so the earliest one is heard.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~BaseMain() override;

    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focus);
    void OnApplicationQuit();

private:
    int m_token = 0;
    void OnNotice(engine::AppLifecycle::Notice n);
    engine::Routine TimeStampRoutine();
};
