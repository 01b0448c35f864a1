#pragma once
// Screen tests build their screens themselves in the program's boot scene: once the scene has
// arrived, the main flow's host goes, so the flow creates none of its own.
#include "engine/Component.h"
#include "framework/UIMain.h"

inline void RemoveMainFlow() {
    if (UIMain::V) engine::Component::Destroy(UIMain::V);
}
