// Date texts, the stored date form and the 64-bit packed form. Unreadable texts give none or the
// fallback; a packed value out of range is refused with std::invalid_argument.
#include <cstring>

#include "tests/fuzz/FuzzWorld.h"
#include "util/DateTime.h"
#include "util/DateTimeUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(long long)) return 0;
    long long packed = 0;
    std::memcpy(&packed, data, sizeof packed);
    const std::string text = fuzz::Text(data + sizeof packed, size - sizeof packed);
    fuzz::World();

    const auto fromBinary = DateTime::TryFromBinary(packed);
    try {
        const DateTime d = DateTime::FromBinary(packed);
        if (!fromBinary || *fromBinary != d) fuzz::Finding("the two packed readers disagree");
        if (DateTime::FromBinary(d.ToBinary()) != d) fuzz::Finding("a packed date does not survive a round trip");
    } catch (const std::invalid_argument&) {
        if (fromBinary) fuzz::Finding("a packed date reads once and is refused once");
    }

    if (const auto parsed = DateTime::TryParse(text)) {
        parsed->ToString(text);
        const DateTime stored = DateTimeUtil::Parse(DateTimeUtil::ToStoreString(*parsed));
        if (stored.Ticks() / TimeSpan::TicksPerSecond != parsed->Ticks() / TimeSpan::TicksPerSecond)
            fuzz::Finding("the stored form of a date reads back as another date");
    }
    DateTimeUtil::Parse(text, DateTime(2020, 1, 1));
    // Any date in the range, written in the text taken as a format.
    const auto ticks = static_cast<unsigned long long>(packed) % (static_cast<unsigned long long>(DateTime::MaxTicks) + 1);
    DateTime(static_cast<long long>(ticks)).ToString(text);
    return 0;
}
