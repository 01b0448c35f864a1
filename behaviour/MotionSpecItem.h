#pragma once
// One row of the spec list: whether the album lists a camera row's motion, and its order.
#include <string>

#include "util/JsonHelper.h"

struct MotionSpecItem {
    // The camera row it belongs to.
    std::string name;
    // 1: the album lists the event; any other value: it does not.
    int album = 0;
    // The event's order number.
    int index = 0;
};

inline void JsonFields(JsonHelper::Fields& f, MotionSpecItem& t) {
    f("name", t.name);
    f("album", t.album);
    f("index", t.index);
}
