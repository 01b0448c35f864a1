#include "behaviour/FureaiFingerControl.h"

FureaiFingerControl::~FureaiFingerControl() {
    if (V == this) V = nullptr;
}
