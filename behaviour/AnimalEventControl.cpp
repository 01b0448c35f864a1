#include "behaviour/AnimalEventControl.h"

#include <stdexcept>

#include "behaviour/AnimalEventIniRead.h"
#include "framework/Debug.h"

void AnimalEventControl::Awake() { V = this; }

void AnimalEventControl::Start() {
    // The parent album's list is the one in use until the album or the rules install another;
    // one that was installed before the first frame is kept.
    if (m_gtitems) return;
    try {
        m_gtitems = AnimalEventIniRead::ReadListInfo(AnimalEventIniRead::EVENT_LIST);
    } catch (const std::runtime_error& e) {
        Debug::LogError(e);
    }
}

AnimalEventControl::~AnimalEventControl() {
    if (V == this) V = nullptr;
}
