// Exchange codes from outside: pasted text through the paste reader, or a scanned text as it
// comes, then the check. Neither ever throws; a found code holds no line break or blank; a code
// the check passes gives a partner record the tables can index, a plain skin and a name within
// the cap without control characters. The first byte chooses the road.
#include "family/UICafeControl.h"
#include "model/G.h"
#include "model/PP.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/Utf16.h"

namespace {

bool PlainSkin(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::World();
    static PP pp;
    PP::current = &pp;
    static UICafeControl cafe;
    const std::string text = fuzz::Text(data + 1, size - 1);
    std::optional<std::string> code = text;
    if (data[0] & 1) {
        code = UICafeControl::decode_qrtext_for_inputfield(text);
        if (code && code->find_first_of("\r\n ") != std::string::npos) fuzz::Finding("the found code keeps a break");
    }
    G::spouse_name.reset();
    cafe.m_qrtext = code;
    const bool ok = cafe.check_qrcode();
    if (!ok) {
        if (!cafe.m_spouse_err) fuzz::Finding("a refusal without a message");
        if (G::spouse_name) fuzz::Finding("a refused code reached the partner record");
        return 0;
    }
    if (static_cast<int>(G::spouse_type) > 16 || static_cast<int>(G::spouse_sex) > 2)
        fuzz::Finding("an index out of the tables");
    if (!PlainSkin(G::spouse_skin.value_or(""))) fuzz::Finding("a skin that is no plain name");
    const std::u16string name = Utf16::FromUtf8(G::spouse_name.value_or(""));
    if (name.size() > static_cast<size_t>(PP::kNameMaxLength)) fuzz::Finding("a name over the cap");
    for (char16_t c : name)
        if (c < 0x20) fuzz::Finding("a name with a control character");
    return 0;
}
