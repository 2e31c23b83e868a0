#include "core/crc32_mpeg2.h"

#include <array>

#include "core/crc32_mpeg2_kernels.h"
#include "core/editor_state.h"

namespace tavix {
namespace {

// Sixteen tables: table 0 is the classic one-byte table, and table k advances
// a byte through k more zero bytes, so sixteen bytes take one step.
constexpr size_t kSlices = 16;
using CrcTables = std::array<std::array<uint32_t, 256>, kSlices>;

CrcTables MakeTables() {
    CrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ kCrc32Mpeg2Polynomial : crc << 1;
        tables[0][i] = crc;
    }
    for (size_t k = 1; k < kSlices; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t previous = tables[k - 1][i];
            tables[k][i] = (previous << 8) ^ tables[0][previous >> 24];
        }
    }
    return tables;
}

const CrcTables& Tables() {
    static const CrcTables tables = MakeTables();
    return tables;
}

// Below this length the folding's fixed cost, the final reduction to 32
// bits, eats its gain: measured, folding is about twice as fast as the
// tables from 32 bytes on.
constexpr size_t kFoldingThreshold = 32;

}  // namespace

void BuildCrcTable() {
    Tables();
    CarrylessMultiplyAvailable();
}

// The widest folding the processor has, each kernel falling back to the next.
uint32_t Crc32Mpeg2(const uint8_t* bytes, size_t length) {
    if (length >= kFoldingThreshold) return Crc32Mpeg2WideFolding(bytes, length);
    return Crc32Mpeg2Slicing(bytes, length);
}

uint32_t Crc32Mpeg2Slicing(const uint8_t* bytes, size_t length) {
    return ContinueCrc32Mpeg2Slicing(kCrc32Mpeg2Initial, bytes, length);
}

uint32_t ContinueCrc32Mpeg2Slicing(uint32_t crc, const uint8_t* bytes, size_t length) {
    const CrcTables& t = Tables();
    for (; length >= kSlices; length -= kSlices, bytes += kSlices) {
        const uint32_t a = crc ^ ReadBigEndian32(bytes);
        const uint32_t b = ReadBigEndian32(bytes + 4);
        const uint32_t c = ReadBigEndian32(bytes + 8);
        const uint32_t d = ReadBigEndian32(bytes + 12);
        crc = t[15][a >> 24] ^ t[14][(a >> 16) & 0xFF] ^ t[13][(a >> 8) & 0xFF] ^ t[12][a & 0xFF] ^
              t[11][b >> 24] ^ t[10][(b >> 16) & 0xFF] ^ t[9][(b >> 8) & 0xFF] ^ t[8][b & 0xFF] ^
              t[7][c >> 24] ^ t[6][(c >> 16) & 0xFF] ^ t[5][(c >> 8) & 0xFF] ^ t[4][c & 0xFF] ^
              t[3][d >> 24] ^ t[2][(d >> 16) & 0xFF] ^ t[1][(d >> 8) & 0xFF] ^ t[0][d & 0xFF];
    }
    for (; length > 0; --length, ++bytes) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *bytes];
    return crc;
}

}  // namespace tavix
