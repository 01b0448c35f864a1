// A target with a planted fault: one input byte makes it read past its buffer. The fuzz step's own
// test runs scripts/fuzz.sh on it and expects a finding with its reproducer.
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> copy(data, data + size);
    if (size == 1 && copy[0] == 'X') {
        volatile uint8_t past = copy.data()[copy.size()];
        (void)past;
    }
    return 0;
}
