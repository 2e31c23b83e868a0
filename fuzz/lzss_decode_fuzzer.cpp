// LzssDecode on arbitrary bytes into a buffer of arbitrary capacity: it
// writes nothing outside the buffer and produces what the plain decoder does.
// Input: two bytes that pick the capacity, then the stream.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/lzss.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/plain_lzss.h"

namespace {

constexpr size_t kGuardSize = 64;    // bytes watched on each side of the output
constexpr uint8_t kGuardByte = 0xA5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tavix::fuzz::Require;
    if (size < 2) return 0;
    const uint8_t* stream = data + 2;
    const size_t length = size - 2;
    // One flag byte and eight matches of 18 bytes: 144 bytes out of 17 in.
    // Capacities run from nothing to more than any stream this long yields.
    const size_t most = length * 9 + 1;
    const size_t capacity = (size_t{data[0]} << 8 | data[1]) % (most + 1);

    std::vector<uint8_t> buffer(kGuardSize + capacity + kGuardSize, kGuardByte);
    uint8_t* out = buffer.data() + kGuardSize;
    const size_t decoded = tavix::LzssDecode(stream, length, out, capacity);
    Require(decoded <= capacity, "the decoder reports no more bytes than the capacity");
    for (size_t i = 0; i < kGuardSize; ++i) {
        Require(buffer[i] == kGuardByte, "the decoder writes nothing before the buffer");
        Require(buffer[kGuardSize + capacity + i] == kGuardByte, "the decoder writes nothing at or past the capacity");
    }

    std::vector<uint8_t> expected(capacity);
    const size_t expectedSize = tavix::reference::PlainLzssDecode(stream, length, expected.data(), capacity);
    Require(decoded == expectedSize, "the decoder produces as many bytes as the plain decoder");
    Require(std::equal(out, out + decoded, expected.begin()), "the decoder produces the plain decoder's bytes");
    return 0;
}
