// CRC-32/MPEG-2 by carry-less multiplication ("folding"), after Intel's "Fast
// CRC Computation for Generic Polynomials Using PCLMULQDQ", in its form for a
// CRC taken most significant bit first.
//
// The message is read as one long polynomial over GF(2), its first bit the
// highest power of x. Only its remainder mod P matters, so a 128-bit lane may
// be replaced by anything congruent to it: multiplying the lane's two 64-bit
// halves by x^(d+64) mod P and x^d mod P moves it d bits further on, where it
// is added to the message's bytes there. Four lanes fold over 64 bytes at a
// time, then fold into one, which a Barrett reduction brings to 32 bits.
//
// PCLMULQDQ multiplies one pair of halves per instruction, and on recent
// processors that throughput, not its latency, bounds the loop: about a
// third of memcpy's speed. VPCLMULQDQ on 512-bit registers multiplies four
// pairs at once, so where the processor has it the same folding runs over
// four registers of four lanes, 256 bytes a step, and hands one lane to the
// 128-bit code for the end.
#include "core/crc32_mpeg2_kernels.h"

#include <array>

#if defined(__x86_64__) || (defined(_M_X64) && !defined(_M_ARM64EC))
#define TAVIX_CARRYLESS_KERNEL 1
#include <immintrin.h>
#if defined(_MSC_VER)
#include <intrin.h>
#endif
// GCC and clang build each kernel for its instructions alone, so the rest of
// the program still runs on processors without them; MSVC needs no attribute.
#if defined(__GNUC__) || defined(__clang__)
#define TAVIX_CARRYLESS_TARGET __attribute__((target("pclmul,sse4.1")))
#define TAVIX_WIDE_CARRYLESS_TARGET __attribute__((target("pclmul,sse4.1,avx512f,avx512bw,vpclmulqdq")))
#else
#define TAVIX_CARRYLESS_TARGET
#define TAVIX_WIDE_CARRYLESS_TARGET
#endif
#endif

namespace tavix {
namespace {

struct ProcessorFeatures {
    bool carrylessMultiply = false;      // PCLMULQDQ and SSE4.1
    bool wideCarrylessMultiply = false;  // and VPCLMULQDQ, AVX-512F and BW, with the system saving their registers
};

ProcessorFeatures DetectProcessorFeatures() {
    ProcessorFeatures features;
#if defined(TAVIX_CARRYLESS_KERNEL) && defined(_MSC_VER)
    int leaf0[4];
    int leaf1[4];
    int leaf7[4] = {};
    __cpuid(leaf0, 0);
    __cpuid(leaf1, 1);
    if (leaf0[0] >= 7) __cpuidex(leaf7, 7, 0);
    const auto has = [](int reg, int bit) { return (reg & (1 << bit)) != 0; };
    features.carrylessMultiply = has(leaf1[2], 1) && has(leaf1[2], 19);
    // XCR0 bits 1, 2, 5, 6, 7: the system saves the SSE, AVX and AVX-512 registers.
    const bool systemSavesZmm = has(leaf1[2], 27) && (_xgetbv(0) & 0xE6) == 0xE6;
    features.wideCarrylessMultiply = features.carrylessMultiply && systemSavesZmm && has(leaf7[1], 16) &&
                                     has(leaf7[1], 30) && has(leaf7[2], 10);
#elif defined(TAVIX_CARRYLESS_KERNEL)
    // GCC's and clang's checks of AVX-512 include the system's support for its registers.
    __builtin_cpu_init();
    features.carrylessMultiply = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    features.wideCarrylessMultiply = features.carrylessMultiply && __builtin_cpu_supports("vpclmulqdq") &&
                                     __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    return features;
}

const ProcessorFeatures& Features() {
    static const ProcessorFeatures features = DetectProcessorFeatures();
    return features;
}

#if defined(TAVIX_CARRYLESS_KERNEL)

constexpr size_t kLaneBytes = 16;
constexpr size_t kLanes = 4;
constexpr size_t kBlockBytes = kLanes * kLaneBytes;
constexpr size_t kWideLaneBytes = 64;  // one 512-bit register: four lanes
constexpr size_t kWideLanes = 4;
constexpr size_t kWideBlockBytes = kWideLanes * kWideLaneBytes;

// The two constants that move a lane `bits` further on: its high half is
// worth x^(bits+64) there, its low half x^bits.
struct FoldingPowers {
    uint64_t high;  // x^(bits + 64) mod P
    uint64_t low;   // x^bits mod P
};

constexpr FoldingPowers PowersOver(size_t bits) {
    return {XPowerModCrcPolynomial(static_cast<unsigned>(bits + 64)),
            XPowerModCrcPolynomial(static_cast<unsigned>(bits))};
}

// What moves lane i of `lanes` consecutive ones of `laneBytes` onto the last.
template <size_t lanes>
constexpr std::array<FoldingPowers, lanes - 1> PowersOntoLastLane(size_t laneBytes) {
    std::array<FoldingPowers, lanes - 1> powers{};
    for (size_t lane = 0; lane + 1 < lanes; ++lane) powers[lane] = PowersOver((lanes - 1 - lane) * laneBytes * 8);
    return powers;
}

constexpr FoldingPowers kOverLane = PowersOver(kLaneBytes * 8);
constexpr FoldingPowers kOverBlock = PowersOver(kBlockBytes * 8);
constexpr FoldingPowers kOverWideBlock = PowersOver(kWideBlockBytes * 8);
constexpr auto kOntoLastLane = PowersOntoLastLane<kLanes>(kLaneBytes);
constexpr auto kOntoLastWideLane = PowersOntoLastLane<kWideLanes>(kWideLaneBytes);

TAVIX_CARRYLESS_TARGET __m128i PowersRegister(FoldingPowers powers) {
    return _mm_set_epi64x(static_cast<long long>(powers.high), static_cast<long long>(powers.low));
}

// Within each 16 bytes, the first byte to the top, as the CRC takes them.
TAVIX_CARRYLESS_TARGET __m128i FirstByteHighest() {
    return _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

TAVIX_CARRYLESS_TARGET __m128i LoadLane(const uint8_t* bytes) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), FirstByteHighest());
}

// Each product has at most 95 bits, so their sum fits one lane again.
TAVIX_CARRYLESS_TARGET __m128i Fold(__m128i lane, __m128i powers) {
    return _mm_xor_si128(_mm_clmulepi64_si128(lane, powers, 0x11), _mm_clmulepi64_si128(lane, powers, 0x00));
}

// The CRC register of a message congruent to `lane`, lane·x^32 mod P.
TAVIX_CARRYLESS_TARGET uint32_t ReduceToCrc(__m128i lane) {
    // lane·x^32 = high·x^96 + low·x^32: under 96 bits once x^96 is reduced.
    const __m128i x96 = _mm_set_epi64x(0, static_cast<long long>(XPowerModCrcPolynomial(96)));
    __m128i value = _mm_xor_si128(_mm_clmulepi64_si128(lane, x96, 0x01), _mm_slli_si128(_mm_move_epi64(lane), 4));
    // Its top 32 bits stand at x^64: under 64 bits once x^64 is reduced.
    const __m128i x64 = _mm_set_epi64x(0, static_cast<long long>(XPowerModCrcPolynomial(64)));
    value = _mm_xor_si128(_mm_clmulepi64_si128(_mm_srli_si128(value, 8), x64, 0x00), _mm_move_epi64(value));
    // Barrett: below x^64 the quotient by P is exactly
    // floor(floor(value / x^32) · floor(x^64 / P) / x^32); value minus
    // quotient·P is the remainder, in the low 32 bits.
    const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kCrc32Mpeg2FullPolynomial),
                                           static_cast<long long>(CrcBarrettQuotient()));
    const __m128i quotient = _mm_srli_epi64(_mm_clmulepi64_si128(_mm_srli_epi64(value, 32), barrett, 0x00), 32);
    value = _mm_xor_si128(value, _mm_clmulepi64_si128(quotient, barrett, 0x10));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(value));
}

// Starting the register at 0xFFFFFFFF is the same as inverting the message's
// first 32 bits and starting at zero.
TAVIX_CARRYLESS_TARGET __m128i InitialValueLane() {
    return _mm_set_epi32(static_cast<int>(kCrc32Mpeg2Initial), 0, 0, 0);
}

// Folds the last whole lanes into `remainder`, reduces it, and leaves the
// last few bytes to the tables.
TAVIX_CARRYLESS_TARGET uint32_t FinishFolding(__m128i remainder, const uint8_t* bytes, size_t length) {
    const __m128i overLane = PowersRegister(kOverLane);
    for (; length >= kLaneBytes; bytes += kLaneBytes, length -= kLaneBytes) {
        remainder = _mm_xor_si128(Fold(remainder, overLane), LoadLane(bytes));
    }
    return ContinueCrc32Mpeg2Slicing(ReduceToCrc(remainder), bytes, length);
}

// At least one lane of bytes.
TAVIX_CARRYLESS_TARGET uint32_t FoldWithCarrylessMultiply(const uint8_t* bytes, size_t length) {
    if (length < kBlockBytes) {
        return FinishFolding(_mm_xor_si128(LoadLane(bytes), InitialValueLane()), bytes + kLaneBytes,
                             length - kLaneBytes);
    }
    // Independent lanes, so that each multiplication's latency hides behind
    // the others'.
    __m128i lanes[kLanes];
    for (size_t lane = 0; lane < kLanes; ++lane) lanes[lane] = LoadLane(bytes + lane * kLaneBytes);
    lanes[0] = _mm_xor_si128(lanes[0], InitialValueLane());
    bytes += kBlockBytes;
    length -= kBlockBytes;
    const __m128i overBlock = PowersRegister(kOverBlock);
    for (; length >= kBlockBytes; bytes += kBlockBytes, length -= kBlockBytes) {
        for (size_t lane = 0; lane < kLanes; ++lane) {
            lanes[lane] = _mm_xor_si128(Fold(lanes[lane], overBlock), LoadLane(bytes + lane * kLaneBytes));
        }
    }
    __m128i remainder = lanes[kLanes - 1];
    for (size_t lane = 0; lane + 1 < kLanes; ++lane) {
        remainder = _mm_xor_si128(remainder, Fold(lanes[lane], PowersRegister(kOntoLastLane[lane])));
    }
    return FinishFolding(remainder, bytes, length);
}

// The zero-masked forms of broadcast and extract, with every element kept:
// GCC 12 takes the unset register the plain forms start from for an
// uninitialised variable.
constexpr __mmask16 kAllElements = 0xFFFF;
constexpr __mmask8 kAllOfALane = 0xFF;

TAVIX_WIDE_CARRYLESS_TARGET __m512i Broadcast(__m128i lane) { return _mm512_maskz_broadcast_i32x4(kAllElements, lane); }

template <int index>
TAVIX_WIDE_CARRYLESS_TARGET __m128i Extract(__m512i lanes) {
    return _mm512_maskz_extracti32x4_epi32(kAllOfALane, lanes, index);
}

// Four lanes: the first 16 bytes in the lowest.
TAVIX_WIDE_CARRYLESS_TARGET __m512i LoadWideLane(const uint8_t* bytes) {
    return _mm512_shuffle_epi8(_mm512_loadu_si512(bytes), Broadcast(FirstByteHighest()));
}

TAVIX_WIDE_CARRYLESS_TARGET __m512i FoldWide(__m512i lanes, __m512i powers) {
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(lanes, powers, 0x11),
                            _mm512_clmulepi64_epi128(lanes, powers, 0x00));
}

// At least one wide block of bytes.
TAVIX_WIDE_CARRYLESS_TARGET uint32_t FoldWithWideCarrylessMultiply(const uint8_t* bytes, size_t length) {
    __m512i wide[kWideLanes];
    for (size_t lane = 0; lane < kWideLanes; ++lane) wide[lane] = LoadWideLane(bytes + lane * kWideLaneBytes);
    wide[0] = _mm512_xor_si512(wide[0], _mm512_inserti32x4(_mm512_setzero_si512(), InitialValueLane(), 0));
    bytes += kWideBlockBytes;
    length -= kWideBlockBytes;
    const __m512i overBlock = Broadcast(PowersRegister(kOverWideBlock));
    for (; length >= kWideBlockBytes; bytes += kWideBlockBytes, length -= kWideBlockBytes) {
        for (size_t lane = 0; lane < kWideLanes; ++lane) {
            wide[lane] = _mm512_xor_si512(FoldWide(wide[lane], overBlock), LoadWideLane(bytes + lane * kWideLaneBytes));
        }
    }
    __m512i last = wide[kWideLanes - 1];
    for (size_t lane = 0; lane + 1 < kWideLanes; ++lane) {
        last = _mm512_xor_si512(last, FoldWide(wide[lane], Broadcast(PowersRegister(kOntoLastWideLane[lane]))));
    }
    // The register's four lanes are consecutive 16-byte lanes of the message.
    __m128i remainder = Extract<3>(last);
    remainder = _mm_xor_si128(remainder, Fold(Extract<0>(last), PowersRegister(kOntoLastLane[0])));
    remainder = _mm_xor_si128(remainder, Fold(Extract<1>(last), PowersRegister(kOntoLastLane[1])));
    remainder = _mm_xor_si128(remainder, Fold(Extract<2>(last), PowersRegister(kOntoLastLane[2])));
    return FinishFolding(remainder, bytes, length);
}

#endif

}  // namespace

bool CarrylessMultiplyAvailable() { return Features().carrylessMultiply; }

bool WideCarrylessMultiplyAvailable() { return Features().wideCarrylessMultiply; }

uint32_t Crc32Mpeg2Folding(const uint8_t* bytes, size_t length) {
#if defined(TAVIX_CARRYLESS_KERNEL)
    if (length >= kLaneBytes && CarrylessMultiplyAvailable()) return FoldWithCarrylessMultiply(bytes, length);
#endif
    return Crc32Mpeg2Slicing(bytes, length);
}

uint32_t Crc32Mpeg2WideFolding(const uint8_t* bytes, size_t length) {
#if defined(TAVIX_CARRYLESS_KERNEL)
    if (length >= kWideBlockBytes && WideCarrylessMultiplyAvailable()) {
        return FoldWithWideCarrylessMultiply(bytes, length);
    }
#endif
    return Crc32Mpeg2Folding(bytes, length);
}

}  // namespace tavix
