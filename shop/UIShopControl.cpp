#include "shop/UIShopControl.h"

HAM_REGISTER_MACHINE(UIShopControl);
