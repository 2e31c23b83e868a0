#include <gtest/gtest.h>

#include <random>

#include "core/crc32_mpeg2.h"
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

TEST(Crc32Mpeg2, AgreesWithTheBytewiseCrcForEveryLengthUpTo100) {
    const Bytes bytes = RandomBytes(100, 1);
    for (size_t length = 0; length <= bytes.size(); ++length) {
        EXPECT_EQ(Crc32Mpeg2(bytes.data(), length), reference::PlainCrc32Mpeg2(bytes.data(), length))
            << length << " bytes";
    }
}

TEST(Crc32Mpeg2, AgreesWithTheBytewiseCrcOnLargeBuffersAtEveryAlignment) {
    const Bytes bytes = RandomBytes(0x200000 + 64, 2);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t length : {size_t{31}, size_t{4097}, size_t{0xFFFFF} - offset, size_t{0x200000} - offset}) {
            EXPECT_EQ(Crc32Mpeg2(bytes.data() + offset, length),
                      reference::PlainCrc32Mpeg2(bytes.data() + offset, length))
                << length << " bytes from offset " << offset;
        }
    }
}

TEST(Crc32Mpeg2, AgreesWithTheBytewiseCrcOnErasedAndZeroFlash) {
    for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        const Bytes bytes(0x40000 + 3, fill);
        EXPECT_EQ(Crc32Mpeg2(bytes.data(), bytes.size()), reference::PlainCrc32Mpeg2(bytes.data(), bytes.size()))
            << "fill " << int{fill};
    }
}

}  // namespace
}  // namespace tavix
