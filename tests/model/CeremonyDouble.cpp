#include "tests/model/CeremonyDouble.h"

HAM_REGISTER_MACHINE(CeremonyDouble);
