/*
 * Registers the lucky mail's window class; its template and texts are in the header.
 */
#include "services/UIAdWin2Control.h"

HAM_REGISTER_MACHINE(UIAdWin2Control);
