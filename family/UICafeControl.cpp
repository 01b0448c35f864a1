#include "family/UICafeControl.h"

HAM_REGISTER_MACHINE(UICafeControl);
