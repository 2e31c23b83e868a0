// CRC-32/MPEG-2: polynomial 0x04C11DB7 taken most significant bit first, no
// reflection, initial value 0xFFFFFFFF, no final XOR. The box stores every
// checksum big-endian. See docs/image-format.md, "Checksums".
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavix {

constexpr uint32_t kCrc32Mpeg2Polynomial = 0x04C11DB7;
constexpr uint32_t kCrc32Mpeg2Initial = 0xFFFFFFFF;

// Builds the lookup tables and asks the processor which kernel it runs now
// rather than at the first checksum.
void BuildCrcTable();

uint32_t Crc32Mpeg2(const uint8_t* bytes, size_t length);

}  // namespace tavix
