/*
 * Computes CRC-32/MPEG-2 most significant bit first, starting from all ones with no final
 * inversion, using one table lookup per byte.
 */
#include "tests/reference/plain_crc.h"

namespace tavix::reference {
namespace {

struct Table {
    uint32_t entries[256];
    Table() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i << 24;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
            entries[i] = crc;
        }
    }
};

}  // namespace

uint32_t PlainCrc32Mpeg2(const uint8_t* bytes, size_t length) {
    static const Table table;
    uint32_t crc = 0xFFFFFFFFu;
    // The register's top byte, XORed with the input byte, picks the entry.
    for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ table.entries[(crc >> 24) ^ bytes[i]];
    return crc;
}

}  // namespace tavix::reference
