#include "screens/UIChildDaysWinControl.h"

HAM_REGISTER_MACHINE(UIChildDaysWinControl);
