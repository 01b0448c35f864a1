#include "screens/UISelectHamControl.h"

HAM_REGISTER_MACHINE(UISelectHamControl);
