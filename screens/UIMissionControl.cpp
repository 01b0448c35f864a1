#include "screens/UIMissionControl.h"

HAM_REGISTER_MACHINE(UIMissionControl);
