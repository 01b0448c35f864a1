#pragma once
// The cloud save runner's test panel: load, save and delete through CloudSave2Main, its last
// error, and BUSY while a job runs. Shown only while m_bEnable is set.
#include "debug/panels/DebugPanel.h"

class CloudSave2Test : public DebugPanel {
public:
    static inline CloudSave2Test* V = nullptr;
    bool m_bEnable = false;

    ~CloudSave2Test() override;
    void Start() override;

protected:
    void DrawPanel() override;
};
