#include "model/SP.h"

// The roster holds nothing yet, so there is nothing to rebuild.
void SP::LoadSaveString() {}
