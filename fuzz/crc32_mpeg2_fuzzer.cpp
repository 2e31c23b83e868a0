// Crc32Mpeg2 over arbitrary bytes, at every start alignment, equals the plain
// one-table-lookup-per-byte CRC.
#include <algorithm>
#include <cstdint>

#include "core/crc32_mpeg2.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/plain_crc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Sixteen starts cover every position of the input within a 16-byte step.
    const size_t starts = std::min<size_t>(size, 16);
    for (size_t start = 0; start <= starts; ++start) {
        tavix::fuzz::Require(tavix::Crc32Mpeg2(data + start, size - start) ==
                                 tavix::reference::PlainCrc32Mpeg2(data + start, size - start),
                             "the CRC equals the plain CRC");
    }
    return 0;
}
