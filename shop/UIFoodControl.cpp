#include "shop/UIFoodControl.h"

HAM_REGISTER_MACHINE(UIFoodControl);
