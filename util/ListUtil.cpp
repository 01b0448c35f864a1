/*
 * Dumps the elements that AnyValue::Walk delivers as text into one string, with fixed markers for
 * values that cannot be dumped.
 */
#include "util/ListUtil.h"

std::string ListUtil::ToString(const AnyValue& value) {
    if (value.kind() == AnyValue::Kind::Absent) return "(null)";
    if (value.kind() == AnyValue::Kind::Other) return "-unknown-#1";
    std::string out;
    int k = 0;
    bool failed = false;
    value.Walk([&](const std::optional<std::string>& text) {
        if (!text) {
            failed = true;
            return false;
        }
        if (k > 0) out += ',';
        // k still is this element's index: "a" then "b\nc" gives "a,", "\n\n[1]\n", "b\nc".
        if (text->find('\n') != std::string::npos) out += "\n\n[" + std::to_string(k) + "]\n";
        out += *text;
        ++k;
        return true;
    });
    // A failure during the walk drops what was built.
    return failed ? "-unknown-#2" : out;
}
