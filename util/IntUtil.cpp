/*
 * Measures a number by its decimal text: 0 gives 1, -12 gives 3.
 */
#include "util/IntUtil.h"

#include <string>

int IntUtil::Digit(int num) { return static_cast<int>(std::to_string(num).size()); }
