#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "core/crc32_mpeg2.h"
#include "core/crc32_mpeg2_kernels.h"
#include "tests/reference/plain_crc.h"
#include "tests/support/image_builder.h"

namespace tavix {
namespace {

using testing::Bytes;

Bytes RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() >> 7);
    return bytes;
}

TEST(Crc32Mpeg2, GivesTheStandardCheckValueForTheNineDigits) {
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32Mpeg2(digits, sizeof digits), 0x0376E6E7u);
}

TEST(Crc32Mpeg2, OfNothingIsTheInitialValue) {
    EXPECT_EQ(Crc32Mpeg2(nullptr, 0), 0xFFFFFFFFu);
}

// Without reflection and final XOR, a message followed by its own CRC
// (big-endian) leaves a remainder of zero.
TEST(Crc32Mpeg2, MessageFollowedByItsChecksumHasChecksumZero) {
    for (size_t length : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{1000}}) {
        Bytes message = RandomBytes(length, static_cast<uint32_t>(length));
        const uint32_t crc = Crc32Mpeg2(message.data(), message.size());
        for (int shift = 24; shift >= 0; shift -= 8) message.push_back(static_cast<uint8_t>(crc >> shift));
        EXPECT_EQ(Crc32Mpeg2(message.data(), message.size()), 0u) << length << " bytes";
    }
}

// A set bit followed by n zero bits leaves x^n mod P, so a message whose
// first bit differs, (n - 31) bits long in all, changes the CRC by
// x^n mod P: the folding constants checked against the plain CRC.
TEST(Crc32Mpeg2, PowersOfXModPAreTheCrcDifferenceOfAMessageWithItsFirstBitFlipped) {
    for (unsigned bytes : {1u, 4u, 8u, 12u, 16u, 20u, 24u, 56u, 64u, 72u}) {
        Bytes zeros(bytes, 0);
        Bytes firstBitSet = zeros;
        firstBitSet[0] = 0x80;
        const uint32_t difference = reference::PlainCrc32Mpeg2(zeros.data(), zeros.size()) ^
                                    reference::PlainCrc32Mpeg2(firstBitSet.data(), firstBitSet.size());
        EXPECT_EQ(XPowerModCrcPolynomial(bytes * 8 + 31), difference) << "x^" << bytes * 8 + 31;
    }
}

// The carry-less product of two polynomials, as its powers x^64 and up and
// its powers below x^64.
struct CarrylessProduct {
    uint64_t high = 0;
    uint64_t low = 0;
    CarrylessProduct(uint64_t a, uint64_t b) {
        for (int power = 0; power < 64; ++power) {
            if (((b >> power) & 1) == 0) continue;
            low ^= a << power;
            if (power > 0) high ^= a >> (64 - power);
        }
    }
};

// x^64 = quotient·P + remainder with the remainder under x^32.
TEST(Crc32Mpeg2, BarrettQuotientTimesPLeavesARemainderOfX64BelowX32) {
    const uint64_t quotient = CrcBarrettQuotient();
    EXPECT_EQ(quotient >> 32, 1u) << "the quotient of x^64 by a degree 32 polynomial has degree 32";
    const CarrylessProduct product(quotient, kCrc32Mpeg2FullPolynomial);
    EXPECT_EQ(product.high, 1u) << "x^64 and nothing above it";
    EXPECT_EQ(product.low >> 32, 0u) << "nothing from x^32 to x^63";
}

struct Kernel {
    const char* name;
    uint32_t (*crc)(const uint8_t*, size_t);
    bool (*available)();  // whether this processor runs the kernel's own code; null for every processor
    const char* fallback; // what the kernel falls back to elsewhere
};

void PrintTo(const Kernel& kernel, std::ostream* out) { *out << kernel.name; }

class Crc32Mpeg2Kernel : public ::testing::TestWithParam<Kernel> {
protected:
    void SetUp() override {
        if (GetParam().available != nullptr && !GetParam().available()) {
            GTEST_SKIP() << "this processor lacks the instructions " << GetParam().name << " needs, so it runs "
                         << GetParam().fallback << ", which its own row tests";
        }
    }
    uint32_t Crc(const uint8_t* bytes, size_t length) const { return GetParam().crc(bytes, length); }
};

// Every length up to 600 crosses each step of the folding: a single lane,
// the 64- and 256-byte blocks, the lanes after them and the bytes after those.
TEST_P(Crc32Mpeg2Kernel, AgreesWithTheBytewiseCrcForEveryLengthUpTo600AtEveryAlignment) {
    const Bytes bytes = RandomBytes(600 + 16, 1);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t length = 0; length <= 600; ++length) {
            ASSERT_EQ(Crc(bytes.data() + offset, length), reference::PlainCrc32Mpeg2(bytes.data() + offset, length))
                << length << " bytes from offset " << offset;
        }
    }
}

TEST_P(Crc32Mpeg2Kernel, AgreesWithTheBytewiseCrcOnLargeBuffersAtEveryAlignment) {
    const Bytes bytes = RandomBytes(0x200000 + 64, 2);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t length : {size_t{511}, size_t{512}, size_t{4097}, size_t{65536 + 63}, size_t{0xFFFFF} - offset,
                              size_t{0x200000} - offset}) {
            EXPECT_EQ(Crc(bytes.data() + offset, length), reference::PlainCrc32Mpeg2(bytes.data() + offset, length))
                << length << " bytes from offset " << offset;
        }
    }
}

TEST_P(Crc32Mpeg2Kernel, AgreesWithTheBytewiseCrcOnErasedAndZeroFlash) {
    for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        const Bytes bytes(0x40000 + 3, fill);
        EXPECT_EQ(Crc(bytes.data(), bytes.size()), reference::PlainCrc32Mpeg2(bytes.data(), bytes.size()))
            << "fill " << int{fill};
    }
}

TEST_P(Crc32Mpeg2Kernel, GivesTheStandardCheckValueForTheNineDigitsRepeated) {
    // "123456789" thirty times over: 270 bytes, a wide block, a lane and more.
    Bytes digits;
    for (int copy = 0; copy < 30; ++copy) {
        for (char digit = '1'; digit <= '9'; ++digit) digits.push_back(static_cast<uint8_t>(digit));
    }
    EXPECT_EQ(Crc(digits.data(), 9), 0x0376E6E7u);
    EXPECT_EQ(Crc(digits.data(), digits.size()), reference::PlainCrc32Mpeg2(digits.data(), digits.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, Crc32Mpeg2Kernel,
                         ::testing::Values(Kernel{"Slicing", Crc32Mpeg2Slicing, nullptr, ""},
                                           Kernel{"Folding", Crc32Mpeg2Folding, CarrylessMultiplyAvailable,
                                                  "slicing"},
                                           Kernel{"WideFolding", Crc32Mpeg2WideFolding, WideCarrylessMultiplyAvailable,
                                                  "128-bit folding"},
                                           Kernel{"ChosenForThisProcessor", Crc32Mpeg2, nullptr, ""}),
                         [](const ::testing::TestParamInfo<Kernel>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tavix
