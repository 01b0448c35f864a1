#pragma once
// One record of the message-line conditions file: four texts, read by member name from the JSON
// array of the file's "data".
#include <string>

#include "util/JsonHelper.h"

struct MsgCondition {
    std::string type;          // MsgType name: the category the line rotates by
    std::string message_id;    // TID name of the text to show
    std::string check_timing;  // MsgCheckTiming name: the notification that picks this record
    std::string program;       // the condition: a keyword and its operands, separated by commas
};

inline void JsonFields(JsonHelper::Fields& f, MsgCondition& t) {
    f("type", t.type);
    f("message_id", t.message_id);
    f("check_timing", t.check_timing);
    f("program", t.program);
}
