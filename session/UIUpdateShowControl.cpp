#include "session/UIUpdateShowControl.h"

HAM_REGISTER_MACHINE(UIUpdateShowControl);
