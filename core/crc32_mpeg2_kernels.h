// The ways this program computes CRC-32/MPEG-2. Crc32Mpeg2 picks one per
// call; they are exposed here so that tests and fuzz targets hold each of them
// to the plain CRC, whichever the machine would pick.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/crc32_mpeg2.h"

namespace tavix {

// Sixteen bytes a step through sixteen lookup tables; runs on any processor.
uint32_t Crc32Mpeg2Slicing(const uint8_t* bytes, size_t length);

// Carries on from the CRC register `crc` over more bytes: the folding kernel
// hands its last, shorter-than-16-byte stretch to the tables this way.
uint32_t ContinueCrc32Mpeg2Slicing(uint32_t crc, const uint8_t* bytes, size_t length);

// True where the processor has PCLMULQDQ (and SSE4.1), which folding needs.
bool CarrylessMultiplyAvailable();

// 64 bytes a step by carry-less multiplication, then a Barrett reduction.
// Where CarrylessMultiplyAvailable() is false, the slicing result.
uint32_t Crc32Mpeg2Folding(const uint8_t* bytes, size_t length);

// True where the processor also has VPCLMULQDQ on 512-bit registers (with
// AVX-512F and BW) and the system saves those registers.
bool WideCarrylessMultiplyAvailable();

// The same folding 256 bytes a step on 512-bit registers. Where
// WideCarrylessMultiplyAvailable() is false, or under 256 bytes, the result
// of Crc32Mpeg2Folding.
uint32_t Crc32Mpeg2WideFolding(const uint8_t* bytes, size_t length);

// x^n mod P. A set bit followed by n zero bits leaves this remainder, so a
// 128-bit lane of the message is moved n bits on by multiplying its halves by
// such powers: these are the folding constants.
constexpr uint32_t XPowerModCrcPolynomial(unsigned n) {
    uint32_t remainder = 1;
    for (unsigned i = 0; i < n; ++i) {
        remainder = (remainder & 0x80000000u) ? (remainder << 1) ^ kCrc32Mpeg2Polynomial : remainder << 1;
    }
    return remainder;
}

// P with its x^32 term: 33 bits.
constexpr uint64_t kCrc32Mpeg2FullPolynomial = (uint64_t{1} << 32) | kCrc32Mpeg2Polynomial;

// floor(x^64 / P), 33 bits: Barrett's reciprocal, which turns the division of
// a 64-bit remainder by P into two carry-less multiplications.
constexpr uint64_t CrcBarrettQuotient() {
    uint64_t remainder = 0;
    uint64_t quotient = 0;
    for (int power = 64; power >= 0; --power) {
        remainder = (remainder << 1) | (power == 64 ? 1u : 0u);
        quotient <<= 1;
        if (remainder >> 32) {
            remainder ^= kCrc32Mpeg2FullPolynomial;
            quotient |= 1;
        }
    }
    return quotient;
}

}  // namespace tavix
