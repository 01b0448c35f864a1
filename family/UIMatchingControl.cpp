#include "family/UIMatchingControl.h"

const std::string UIMatchingControl::CODE_START = "=^x^=";
const std::string UIMatchingControl::CODE_END = ">^*^<";
const std::string UIMatchingControl::CODE_START2 = "** kivoral-data-begin **";
const std::string UIMatchingControl::CODE_END2 = "**  kivoral-data-end  **";
