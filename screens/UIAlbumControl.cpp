#include "screens/UIAlbumControl.h"

HAM_REGISTER_MACHINE(UIAlbumControl);
