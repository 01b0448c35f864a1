// The one-line records of a friend and of a partner: they never fail (an unreadable partner
// record gives false and the fallbacks); a partner record written from what was read reads back
// the same, an empty skin or name as "none".
#include "model/LogicUtil.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {
std::string OrNone(const std::string& s) { return s.empty() ? "none" : s; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const std::string text = fuzz::Text(data, size);
    if (const auto friendItem = LogicUtil::Parse_friend_info(text)) LogicUtil::Make_friend_info(*friendItem);

    HAMSTERTYPE type{};
    Sex sex{};
    DateTime date;
    std::string skin, name;
    if (LogicUtil::Parse_spouse_info(text, type, sex, date, skin, name)) {
        const std::string written = LogicUtil::Make_spose_info(type, sex, date, skin, name);
        HAMSTERTYPE type2{};
        Sex sex2{};
        DateTime date2;
        std::string skin2, name2;
        if (!LogicUtil::Parse_spouse_info(written, type2, sex2, date2, skin2, name2) || type2 != type || sex2 != sex ||
            date2 != date || skin2 != OrNone(skin) || name2 != OrNone(name))
            fuzz::Finding("a written partner record reads back changed");
    }
    LogicUtil::Get_spouse_skin(text);
    LogicUtil::Get_spouse_info_mod_skin(text, "skin_01");
    return 0;
}
