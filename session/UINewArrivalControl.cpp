#include "session/UINewArrivalControl.h"

HAM_REGISTER_MACHINE(UINewArrivalControl);
