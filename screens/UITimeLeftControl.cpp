#include "screens/UITimeLeftControl.h"

HAM_REGISTER_MACHINE(UITimeLeftControl);
