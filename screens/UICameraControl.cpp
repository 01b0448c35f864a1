#include "screens/UICameraControl.h"

HAM_REGISTER_MACHINE(UICameraControl);
