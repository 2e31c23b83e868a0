// CRC-32/MPEG-2 one table lookup per byte, the form the checksum is usually
// written in. The tests hold the fast CRC to it; the benchmarks measure against it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavix::reference {

uint32_t PlainCrc32Mpeg2(const uint8_t* bytes, size_t length);

}  // namespace tavix::reference
