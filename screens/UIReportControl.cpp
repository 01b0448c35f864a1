#include "screens/UIReportControl.h"

HAM_REGISTER_MACHINE(UIReportControl);
