#include "screens/UISpecialControl.h"

HAM_REGISTER_MACHINE(UISpecialControl);
