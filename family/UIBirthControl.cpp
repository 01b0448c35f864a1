#include "family/UIBirthControl.h"

HAM_REGISTER_MACHINE(UIBirthControl);
