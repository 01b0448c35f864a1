#include "screens/UIARControl.h"

HAM_REGISTER_MACHINE(UIARControl);
