// Every CRC kernel over arbitrary bytes, at every start alignment, equals the
// plain one-table-lookup-per-byte CRC. A kernel the processor cannot run falls
// back to the next, which the comparison then covers twice.
#include <algorithm>
#include <cstdint>

#include "core/crc32_mpeg2.h"
#include "core/crc32_mpeg2_kernels.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/plain_crc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Sixteen starts cover every position of the input within a 16-byte step.
    const size_t starts = std::min<size_t>(size, 16);
    for (size_t start = 0; start <= starts; ++start) {
        const uint8_t* bytes = data + start;
        const size_t length = size - start;
        const uint32_t plain = tavix::reference::PlainCrc32Mpeg2(bytes, length);
        tavix::fuzz::Require(tavix::Crc32Mpeg2Slicing(bytes, length) == plain, "the slicing CRC equals the plain CRC");
        tavix::fuzz::Require(tavix::Crc32Mpeg2Folding(bytes, length) == plain, "the folding CRC equals the plain CRC");
        tavix::fuzz::Require(tavix::Crc32Mpeg2WideFolding(bytes, length) == plain,
                             "the wide folding CRC equals the plain CRC");
        tavix::fuzz::Require(tavix::Crc32Mpeg2(bytes, length) == plain, "the CRC equals the plain CRC");
    }
    return 0;
}
