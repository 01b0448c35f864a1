#include "tutorial/UITutoControl.h"

HAM_REGISTER_MACHINE(UITutoControl);
