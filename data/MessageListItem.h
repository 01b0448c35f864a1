#pragma once
// One entry of a message list: the localized text of one identifier, possibly with placeholders.
#include <string>

#include "util/JsonHelper.h"

struct MessageListItem {
    std::string message;
    // Read with the entry; no lookup uses it.
    int priority = 0;
};

inline void JsonFields(JsonHelper::Fields& f, MessageListItem& t) {
    f("message", t.message);
    f("priority", t.priority);
}
