/*
 * Registers the pellet mail's window class; its template and texts are in the header.
 */
#include "services/UIAdwinControl.h"

HAM_REGISTER_MACHINE(UIAdwinControl);
