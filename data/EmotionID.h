#pragma once
// The emotion icon the hamster shows after a touch reaction or at the end of a stroking session.
// Read by name, without regard to case, from the touch reaction settings; unknown is no emotion.
#include "util/EnumInfo.h"

#define EMOTIONID_VALUES(X) \
    X(angry, 0) X(ase, 1) X(bikkuri, 2) X(fukigen, 3) X(happy, 4) X(ill, 5) X(love, 6) X(question, 7) \
    X(surprise, 8) X(unknown, 9)
ENUM_CLASS(EmotionID, EMOTIONID_VALUES);
ENUM_INFO(EmotionID, EMOTIONID_VALUES)
