#include "screens/UISubcageControl.h"

HAM_REGISTER_MACHINE(UISubcageControl);
