#include "family/DebugPetHotel.h"

DebugPetHotel::~DebugPetHotel() {
    if (V == this) V = nullptr;
}

void DebugPetHotel::Start() { V = this; }

// Nothing to step: the online hotel's panel is not part of this system.
void DebugPetHotel::Update() {}
