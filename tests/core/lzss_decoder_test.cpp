#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/lzss.h"
#include "tests/core/core_test_support.h"
#include "tests/reference/plain_lzss.h"
#include "tests/support/image_builder.h"

namespace tavix {
namespace {

using testing::Bytes;

constexpr size_t kGuardSize = 64;
constexpr uint8_t kGuardByte = 0xA5;

struct Decoded {
    size_t count = 0;
    Bytes bytes;  // the first `count` bytes of the output
};

// Decodes into a buffer of `capacity` bytes followed by guard bytes, and
// checks that the decoder neither wrote a guard byte nor claimed more output
// than the buffer holds. The buffer starts as guard bytes too, so zeros in the
// output were written by the decoder.
Decoded Decode(const Bytes& stream, size_t capacity) {
    Bytes out(capacity + kGuardSize, kGuardByte);
    Decoded decoded;
    decoded.count = LzssDecode(stream.data(), stream.size(), out.data(), capacity);
    EXPECT_LE(decoded.count, capacity);
    for (size_t i = capacity; i < out.size(); ++i) {
        if (out[i] != kGuardByte) {
            ADD_FAILURE() << "wrote " << i - capacity << " bytes past the end of a " << capacity << "-byte buffer";
            break;
        }
    }
    decoded.bytes.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(decoded.count, capacity)));
    return decoded;
}

Decoded ReferenceDecode(const Bytes& stream, size_t capacity) {
    Bytes out(capacity);
    Decoded decoded;
    decoded.count = reference::PlainLzssDecode(stream.data(), stream.size(), out.data(), capacity);
    decoded.bytes.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(decoded.count));
    return decoded;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// `count` bytes repeating `pattern`.
Bytes Repeat(const std::string& pattern, size_t count) {
    Bytes bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(pattern[i % pattern.size()]));
    return bytes;
}

struct DecodeCase {
    std::string name;
    Bytes stream;
    Bytes expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class LzssDecoderCase : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(LzssDecoderCase, DecodesToTheBytesTheFormatGives) {
    const DecodeCase& c = GetParam();
    const Decoded decoded = Decode(c.stream, 0x1000);
    EXPECT_EQ(decoded.count, c.expected.size());
    EXPECT_EQ(decoded.bytes, c.expected);
}

// Streams worked out by hand from the format: flag bits from the least
// significant up (1 = literal), match tokens (length - 3) << 12 | distance,
// big-endian, and a window of zeros with the write position at 4080.
INSTANTIATE_TEST_SUITE_P(
    Streams, LzssDecoderCase,
    ::testing::Values(
        // Flag 07: literals a, b, c, then a match of 0xC + 3 = 15 bytes from 3 back.
        DecodeCase{"WorkedExample", {0x07, 0x61, 0x62, 0x63, 0xC0, 0x03}, Text("abcabcabcabcabcabc")},
        DecodeCase{"EmptyStream", {}, {}},
        DecodeCase{"EndsRightAfterAFlagByte",
                   {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xFF},
                   Text("abcdefgh")},
        DecodeCase{"EndsRightAfterTheFirstByteOfAMatch",
                   {0x07, 0x61, 0x62, 0x63, 0xC0, 0x03, 0xC0},
                   Text("abcabcabcabcabcabc")},
        DecodeCase{"EndsInsideAGroupOfLiterals", {0x0F, 'a', 'b'}, Text("ab")},
        DecodeCase{"FlagByteAloneGivesNothing", {0x00}, {}},
        DecodeCase{"DistanceOneRepeatsTheLastByte", {0x01, 'x', 0x30, 0x01}, Repeat("x", 7)},
        DecodeCase{"DistanceBelowLengthRepeatsRecentBytes", {0x03, 'a', 'b', 0x50, 0x02}, Repeat("ab", 10)},
        DecodeCase{"LengthNibble14Gives17Bytes", {0x07, 'a', 'b', 'c', 0xE0, 0x03}, Repeat("abc", 20)},
        DecodeCase{"LengthNibble15Gives18Bytes", {0x07, 'a', 'b', 'c', 0xF0, 0x03}, Repeat("abc", 21)},
        DecodeCase{"DistanceZeroAtTheStartCopiesZeros", {0x00, 0x00, 0x00}, Bytes(3, 0)},
        DecodeCase{"DistanceZeroAfterLiteralsCopiesZeros", {0x03, 'a', 'b', 0x10, 0x00}, {'a', 'b', 0, 0, 0, 0}},
        DecodeCase{"MatchAtTheStartFromOneBackCopiesZeros", {0x00, 0x20, 0x01}, Bytes(5, 0)},
        DecodeCase{"MatchAtTheStartFrom4079BackCopiesZeros", {0x00, 0xDF, 0xEF}, Bytes(16, 0)},
        DecodeCase{"MatchAtTheStartFrom4080BackCopiesZeros", {0x00, 0xDF, 0xF0}, Bytes(16, 0)},
        DecodeCase{"MatchReachingPastTheStartMixesZerosAndOutput",
                   {0x03, 'a', 'b', 0x20, 0x04},
                   {'a', 'b', 0, 0, 'a', 'b', 0}},
        DecodeCase{"TwoGroups",
                   {0xFF, '0', '1', '2', '3', '4', '5', '6', '7', 0x01, '8', 0x20, 0x05},
                   Text("01234567845678")}),
    testing::CaseName());

TEST(LzssDecoder, DistanceZeroCopiesWhatWasWrittenAWholeWindowAgo) {
    // 4096 literals in 512 full groups, then one match of 16 from distance 0.
    Bytes stream;
    Bytes written;
    for (int group = 0; group < 512; ++group) {
        stream.push_back(0xFF);
        for (int k = 0; k < 8; ++k) {
            const auto byte = static_cast<uint8_t>((group * 8 + k) * 7 + 3);
            stream.push_back(byte);
            written.push_back(byte);
        }
    }
    stream.insert(stream.end(), {0x00, 0xD0, 0x00});

    Bytes expected = written;
    expected.insert(expected.end(), written.begin(), written.begin() + 16);
    const Decoded decoded = Decode(stream, 0x2000);
    EXPECT_EQ(decoded.count, 4096u + 16u);
    EXPECT_EQ(decoded.bytes, expected);
}

TEST(LzssDecoder, MatchFrom4095BackReadsTheByteWritten4095BytesAgo) {
    Bytes stream;
    Bytes written;
    for (int group = 0; group < 512; ++group) {
        stream.push_back(0xFF);
        for (int k = 0; k < 8; ++k) {
            const auto byte = static_cast<uint8_t>(group ^ (k * 31));
            stream.push_back(byte);
            written.push_back(byte);
        }
    }
    // Length 3 from 4095 back: output bytes 1, 2, 3.
    stream.insert(stream.end(), {0x00, 0x0F, 0xFF});
    const Decoded decoded = Decode(stream, 0x2000);
    ASSERT_EQ(decoded.count, 4099u);
    EXPECT_EQ(Bytes(decoded.bytes.begin() + 4096, decoded.bytes.end()), Bytes(written.begin() + 1, written.begin() + 4));
}

// A stream with every kind of token: full literal groups (the decoder's
// eight-literal path), long overlapping matches, far matches and a match from
// the zero window.
Bytes MixedStream() {
    Bytes stream = {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00, 0xD0, 0x08, 0xF0, 0x01, 0x30, 0x10,
                    0x00, 0x20, 0xF0, 0xDF, 0xF0, 0x50, 0x05, 0x10, 0x02, 0x00, 0x00, 0xE0, 0x11, 0x01, 0x07,
                    0x55, 0x11, 0x12, 0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0xFF,
                    'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H'};
    return stream;
}

class LzssDecoderCapacity : public ::testing::TestWithParam<size_t> {};

TEST_P(LzssDecoderCapacity, StopsAtTheBufferEndAndReturnsTheBytesWritten) {
    const size_t capacity = GetParam();
    const Bytes stream = MixedStream();
    const Decoded whole = ReferenceDecode(stream, 0x10000);
    ASSERT_GT(whole.count, 100u);

    const Decoded decoded = Decode(stream, capacity);
    EXPECT_EQ(decoded.count, std::min(capacity, whole.count));
    EXPECT_EQ(decoded.bytes, Bytes(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                                 std::min(capacity, whole.count))));
}

INSTANTIATE_TEST_SUITE_P(Capacities, LzssDecoderCapacity,
                         ::testing::Values(0, 1, 2, 7, 8, 9, 15, 16, 17, 18, 19, 24, 25, 31, 40, 57, 58, 64, 100,
                                           1000));

TEST(LzssDecoder, DecodingStopsAtOneMiBForAStreamThatWouldGiveMore) {
    // 65536 matches of 18 bytes from the zero window: 1.1 MiB of output.
    Bytes stream;
    for (int group = 0; group < 8192; ++group) {
        stream.push_back(0x00);
        for (int k = 0; k < 8; ++k) stream.insert(stream.end(), {0xF0, 0x01});
    }
    const Decoded decoded = Decode(stream, 0x100000);
    EXPECT_EQ(decoded.count, 0x100000u);
    EXPECT_EQ(std::count(decoded.bytes.begin(), decoded.bytes.end(), 0), 0x100000);
}

// Random bytes as a stream: every flag pattern, length and distance, cut
// anywhere, into buffers of every size.
TEST(LzssDecoder, AgreesWithThePlainDecoderOnRandomAndHostileStreams) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const size_t length = random() % 1200;
        Bytes stream(length);
        const unsigned style = round % 4;
        for (size_t i = 0; i < length; ++i) {
            uint8_t byte = static_cast<uint8_t>(random());
            // Some streams are mostly matches, some mostly long literal runs,
            // some mostly short distances.
            if (style == 1 && random() % 3 != 0) byte &= 0x0F;
            if (style == 2 && random() % 2 == 0) byte = 0xFF;
            if (style == 3 && random() % 2 == 0) byte = static_cast<uint8_t>(random() % 4);
            stream[i] = byte;
        }
        const size_t capacity = round % 5 == 0 ? random() % 64 : random() % (length * 12 + 1);
        const Decoded expected = ReferenceDecode(stream, capacity);
        const Decoded decoded = Decode(stream, capacity);
        ASSERT_EQ(decoded.count, expected.count) << "round " << round;
        ASSERT_EQ(decoded.bytes, expected.bytes) << "round " << round;
    }
}

TEST(LzssDecoder, AgreesWithThePlainDecoderOnARealBlockStream) {
    const Bytes block = testing::MakeDecodedBlock(testing::FixturePictures(), testing::MakeBlockTail(45 * 1024));
    Bytes stream(LzssMaxCodedSize(block.size()));
    stream.resize(reference::PlainLzssEncode(block.data(), block.size(), stream.data()));

    const Decoded decoded = Decode(stream, 0x100000);
    EXPECT_EQ(decoded.count, block.size());
    EXPECT_EQ(decoded.bytes, block);
    // Cut anywhere, the stream decodes to what the plain decoder makes of it.
    for (size_t cut : {size_t{1}, size_t{5}, size_t{4097}, stream.size() / 2, stream.size() - 1}) {
        const Bytes head(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(Decode(head, 0x100000).bytes, ReferenceDecode(head, 0x100000).bytes) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace tavix
