#include "model/Mission.h"

// The list holds nothing yet, so there is nothing to rebuild.
void Mission::LoadSaveData() {}
