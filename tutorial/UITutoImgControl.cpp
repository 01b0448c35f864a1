/*
 * Registers the machine class; its own members are defined in the header.
 */
#include "tutorial/UITutoImgControl.h"

HAM_REGISTER_MACHINE(UITutoImgControl);
