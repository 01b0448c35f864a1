// The number, flag and vector readers of the text tables; they never fail.
#include <cmath>

#include "tests/fuzz/FuzzWorld.h"
#include "util/ParseUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    // The results up to TryParseFloat are dropped: these calls fail the run only by throwing or
    // crashing, so the fallbacks passed here affect no check.
    ParseUtil::ParseInt(text, -1);
    ParseUtil::ParseLong(text, -1);
    ParseUtil::ParseFloat(text, -1.0f);
    ParseUtil::ParseDouble(text, -1.0);
    ParseUtil::ParseBool(text, false);
    ParseUtil::ParseVector3(text);
    ParseUtil::ParseVector2(text, engine::Vec2(1.0f));
    ParseUtil::ParseIntList(text, 0);
    ParseUtil::ParseIntListUInt64(text, 0);
    ParseUtil::ParseFloatList(text, 0.0f);
    ParseUtil::ParseVector3List(text);
    ParseUtil::ParseVector2List(text);
    ParseUtil::ParseVector3SeparatorList(text);
    ParseUtil::TryParseUnsigned(text);
    ParseUtil::TryParseFloat(text);
    // The two readers must agree only inside the int range; a value of 2147483648 skips the
    // comparison. With fallback 0, a text read as 7 here but refused by ParseInt gives 0 and is
    // reported.
    if (const auto v = ParseUtil::TryParseInteger(text); v && *v >= INT32_MIN && *v <= INT32_MAX &&
                                                         ParseUtil::ParseInt(text, 0) != *v)
        fuzz::Finding("an integer text reads as another int");
    // Infinity passes; only NaN is a finding.
    if (const auto d = ParseUtil::TryParseDouble(text); d && std::isnan(*d)) fuzz::Finding("a number text reads as NaN");
    return 0;
}
