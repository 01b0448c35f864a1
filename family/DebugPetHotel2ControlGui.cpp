// The dialog's pass of the immediate-mode GUI. Builds without the layer draw nothing.
#include "family/DebugPetHotel2Control.h"

void DebugPetHotel2Control::OnGUI() {}
