// The matching screen's codes from outside: pasted text through the paste reader, or a scanned
// text as it comes, then the matching screen's check (breed x 16 + sex). It never throws; a
// refusal always has a message and leaves the partner record alone; a code the check passes
// gives a breed and a sex the tables can index, a plain skin and a name within the cap without
// control characters. The first byte chooses the road.
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "model/G.h"
#include "model/PP.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::World();
    static PP pp;
    PP::current = &pp;
    static UIMatchingControl screen;
    const std::string text = fuzz::Text(data + 1, size - 1);
    std::optional<std::string> code = text;
    if (data[0] & 1) code = UICafeControl::decode_qrtext_for_inputfield(text);
    G::spouse_name.reset();
    screen.m_qrtext = code;
    if (!screen.check_qrcode()) {
        if (!screen.m_spouse_err) fuzz::Finding("a refusal without a message");
        if (G::spouse_name) fuzz::Finding("a refused code reached the partner record");
        return 0;
    }
    if (static_cast<int>(G::spouse_type) > 15 || static_cast<int>(G::spouse_sex) > 2)
        fuzz::Finding("an index out of the tables");
    const std::string skin = G::spouse_skin.value_or("");
    if (skin.empty() ||
        skin.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
        fuzz::Finding("a skin that is no plain name");
    const std::u16string name = Utf16::FromUtf8(G::spouse_name.value_or(""));
    if (name.size() > static_cast<size_t>(PP::kNameMaxLength)) fuzz::Finding("a name over the cap");
    for (char16_t c : name)
        if (c < 0x20) fuzz::Finding("a name with a control character");
    return 0;
}
