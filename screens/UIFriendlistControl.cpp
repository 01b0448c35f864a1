#include "screens/UIFriendlistControl.h"

HAM_REGISTER_MACHINE(UIFriendlistControl);
