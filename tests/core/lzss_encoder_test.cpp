/*
 * Checks the LZSS encoder against streams worked out by hand, against a plain reference encoder on
 * many generated inputs, and against the token rules of the format. Each input goes through
 * Encode, which also checks that the encoder stays inside LzssMaxCodedSize. The stream is then
 * compared byte for byte with ReferenceEncode, read token by token by
 * TokensAreOnesTheEncoderMayEmit, and decoded with LzssDecode. A stream is a series of groups: one
 * flag byte, read from its lowest bit, then up to eight tokens, where a set bit is one literal
 * byte and a clear bit a two-byte match. The last tests pin how a block's first group must look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "core/editor_state.h"
#include "core/lzss.h"
#include "tests/core/core_test_support.h"
#include "tests/reference/plain_lzss.h"
#include "tests/support/image_builder.h"

namespace tavix {
namespace {

using testing::Bytes;

// Slack after the worst-case room, filled with kGuardByte, so an encoder writing past its room
// changes bytes that Encode inspects.
constexpr size_t kGuardSize = 64;
constexpr uint8_t kGuardByte = 0xA5;

// Encodes into a buffer of exactly LzssMaxCodedSize(n) bytes followed by
// guard bytes, and checks that the guard bytes are untouched.
Bytes Encode(const Bytes& input) {
    const size_t room = LzssMaxCodedSize(input.size());
    // The encoder is handed the whole vector, but only the first room bytes count as the room it
    // may use.
    Bytes out(room + kGuardSize, kGuardByte);
    const size_t size = LzssEncode(input.data(), input.size(), out.data());
    EXPECT_LE(size, room);
    for (size_t i = room; i < out.size(); ++i) {
        if (out[i] != kGuardByte) {
            ADD_FAILURE() << "wrote past LzssMaxCodedSize(" << input.size() << ")";
            break;
        }
    }
    // Cutting to at most room keeps the returned stream inside the allowed room, even after the
    // size check above has failed.
    out.resize(std::min(size, room));
    return out;
}

// The plain encoder gets the same worst-case room, and its buffer is then cut to the length it
// reports.
Bytes ReferenceEncode(const Bytes& input) {
    Bytes out(LzssMaxCodedSize(input.size()));
    out.resize(reference::PlainLzssEncode(input.data(), input.size(), out.data()));
    return out;
}

// The characters are copied as bytes, with no terminating zero.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Reads a stream token by token as the format defines it and checks what the
// encoder promises: matches of 3 to 16 bytes from 1 to 4080 back, and no flag
// bit set beyond the last token. Returns the decoded length.
::testing::AssertionResult TokensAreOnesTheEncoderMayEmit(const Bytes& stream, size_t decodedSize) {
    size_t i = 0;
    size_t produced = 0;
    while (i < stream.size()) {
        const size_t flagAt = i;
        unsigned flags = stream[i++];
        // flags is shifted right after each token, so bit 0 always belongs to the token being
        // read.
        for (int token = 0; token < 8; ++token, flags >>= 1) {
            if (i == stream.size()) {
                // A stream may end inside a group, and its unused high bits must then be clear,
                // since a set bit would announce a literal that is not there. Clear bits at the
                // end cannot be told from matches, so only the length check below catches a match
                // that is missing.
                if (flags != 0) {
                    return ::testing::AssertionFailure() << "flag byte at " << flagAt << " announces tokens past the end";
                }
                break;
            }
            if (flags & 1) {
                ++i;
                ++produced;
                continue;
            }
            if (stream.size() - i < 2) return ::testing::AssertionFailure() << "match cut at the end";
            // The upper nibble is the length minus 3, and the lower nibble with the next byte is a
            // 12-bit distance: C0 03 reads as 15 bytes from 3 back.
            const unsigned length = (stream[i] >> 4) + 3u;
            const unsigned distance = (stream[i] & 0x0Fu) << 8 | stream[i + 1];
            // Nibbles 14 and 15 would mean 17 or 18 bytes; they fit the format, but the test
            // refuses them because the encoder promises at most 16.
            if (length > 16) return ::testing::AssertionFailure() << "match of " << length << " at " << i;
            // Distance 0 and 4081 to 4095 fit in 12 bits but lie outside the reach that the test
            // allows.
            if (distance == 0 || distance > 4080) {
                return ::testing::AssertionFailure() << "match from " << distance << " back at " << i;
            }
            i += 2;
            produced += length;
        }
    }
    // Literals add one byte each and matches add their length, so the sum must equal the input
    // length exactly.
    if (produced != decodedSize) {
        return ::testing::AssertionFailure() << "tokens give " << produced << " bytes instead of " << decodedSize;
    }
    return ::testing::AssertionSuccess();
}

// Random bytes from 1 to 255 in which no three bytes in a row occur twice:
// no match of three or more exists, not even with the window's initial
// zeros. (A de Bruijn sequence would do too, but its sorted order makes the
// match tree a long list.)
Bytes Incompressible(size_t size) {
    std::mt19937 random(99);
    // One bit for each possible three-byte value, 2^24 entries; a byte that would complete a
    // triple already seen is drawn again.
    std::vector<bool> seen(1u << 24);
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        const auto byte = static_cast<uint8_t>(1 + random() % 255);
        const size_t n = out.size();
        // The first two bytes cannot complete a triple, so they are always kept.
        if (n >= 2) {
            const uint32_t triple = uint32_t{out[n - 2]} << 16 | uint32_t{out[n - 1]} << 8 | byte;
            if (seen[triple]) continue;
            seen[triple] = true;
        }
        out.push_back(byte);
    }
    return out;
}

// The same seed and generator always give the same bytes, so a failing input can be rebuilt.
Bytes RandomBytes(size_t size, uint32_t seed, const std::function<uint8_t(std::mt19937&)>& next) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = next(random);
    return bytes;
}

// mt19937 yields 32 bits per draw; the cast keeps bits 11 to 18 of each draw.
uint8_t AnyByte(std::mt19937& random) { return static_cast<uint8_t>(random() >> 11); }

// The pattern is seeded with its period, so Repeating(4080, 40000) is one fixed 4080-byte pattern,
// each copy exactly 4080 back from the one before.
Bytes Repeating(size_t period, size_t size) {
    const Bytes pattern = RandomBytes(period, static_cast<uint32_t>(period), AnyByte);
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = pattern[i % period];
    return bytes;
}

// A case derived by hand: a name for the test label, the input, and the exact stream expected.
struct WorkedExample {
    std::string name;
    Bytes input;
    Bytes stream;
};

// gtest prints a parameter through PrintTo; only the name is shown, not the byte vectors.
void PrintTo(const WorkedExample& example, std::ostream* out) { *out << example.name; }

class LzssEncoderExample : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(LzssEncoderExample, GivesTheStreamWorkedOutByHand) {
    EXPECT_EQ(Encode(GetParam().input), GetParam().stream);
}

// RepeatedAbc: flag 07 sets bits 0 to 2 for three literals and leaves bit 3 clear for the match C0
// 03, so 3 + 15 = 18 bytes. PictureLikeBytes: flag 7F holds seven literals and then 30 03 (6 bytes
// from 3 back). The second group's flag 02 gives the match 00 0D and then the literal B7, so 7 + 6
// + 3 + 1 = 17 bytes.
INSTANTIATE_TEST_SUITE_P(
    Examples, LzssEncoderExample,
    ::testing::Values(
        // Three literals, then 15 bytes from 3 back.
        WorkedExample{"RepeatedAbc", Text("abcabcabcabcabcabc"), {0x07, 0x61, 0x62, 0x63, 0xC0, 0x03}},
        WorkedExample{"ThreeLiterals", Text("abc"), {0x07, 0x61, 0x62, 0x63}},
        // Seven literals, 6 bytes from 3 back, then 00 00 01 from 13 back
        // and the literal B7.
        WorkedExample{"PictureLikeBytes",
                      {0x00, 0x00, 0x01, 0xB3, 0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0x00, 0x00,
                       0x01, 0xB7},
                      {0x7F, 0x00, 0x00, 0x01, 0xB3, 0x61, 0x62, 0x63, 0x30, 0x03, 0x02, 0x00, 0x0D, 0xB7}},
        // Eight literals fill a group exactly: no empty group follows.
        WorkedExample{"EightLiteralsFillOneGroup", Text("abcdefgh"),
                      {0xFF, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68}},
        // A ninth literal opens a second group whose flag byte announces only it.
        WorkedExample{"NinthLiteralOpensASecondGroup", Text("abcdefghi"),
                      {0xFF, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x01, 0x69}},
        WorkedExample{"EmptyInput", {}, {}}),
    testing::CaseName());

// make builds the input only when its case runs, so a large input exists only for its own case.
struct EncoderInput {
    std::string name;
    std::function<Bytes()> make;
};

void PrintTo(const EncoderInput& input, std::ostream* out) { *out << input.name; }

class LzssEncoderInput : public ::testing::TestWithParam<EncoderInput> {};

TEST_P(LzssEncoderInput, MatchesThePlainEncoderAndDecodesBackExactly) {
    const Bytes input = GetParam().make();
    const Bytes stream = Encode(input);

    const Bytes expected = ReferenceEncode(input);
    // Sizes are asserted first, so a length mismatch stops the case before a long byte-by-byte
    // comparison is printed.
    ASSERT_EQ(stream.size(), expected.size());
    EXPECT_EQ(stream, expected);

    EXPECT_TRUE(TokensAreOnesTheEncoderMayEmit(stream, input.size()));

    Bytes decoded(input.size() + kGuardSize, kGuardByte);
    // The decoder is given input.size() as its output limit and must report exactly that many
    // bytes; the guard tail is dropped before the comparison.
    EXPECT_EQ(LzssDecode(stream.data(), stream.size(), decoded.data(), input.size()), input.size());
    decoded.resize(input.size());
    EXPECT_EQ(decoded, input);
}

// Periods of 4080, 4081 and 4096 put each repeat exactly at the farthest allowed distance, one
// past it, and 16 past it. Zeros64K and Erased64K repeat a single byte value throughout.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LzssEncoderInput,
    ::testing::Values(
        EncoderInput{"OneByte", [] { return Bytes{0x42}; }},
        EncoderInput{"SixteenZeros", [] { return Bytes(16, 0); }},
        EncoderInput{"ThirtyRandomBytes", [] { return RandomBytes(30, 1, AnyByte); }},
        EncoderInput{"ThirtyOneRandomBytes", [] { return RandomBytes(31, 2, AnyByte); }},
        EncoderInput{"RandomKilobyte", [] { return RandomBytes(1024, 3, AnyByte); }},
        EncoderInput{"Random100K", [] { return RandomBytes(100000, 4, AnyByte); }},
        EncoderInput{"Zeros64K", [] { return Bytes(0x10000, 0x00); }},
        EncoderInput{"Erased64K", [] { return Bytes(0x10000, 0xFF); }},
        EncoderInput{"ShortRuns",
                     [] {
                         // Runs of 1 to 40 copies of one byte are added until there are at least
                         // 100000 bytes, so the last run may overshoot.
                         std::mt19937 random(5);
                         Bytes bytes;
                         while (bytes.size() < 100000) bytes.insert(bytes.end(), 1 + random() % 40, AnyByte(random));
                         return bytes;
                     }},
        EncoderInput{"StartCodeSymbols",
                     [] {
                         return RandomBytes(100000, 6, [](std::mt19937& random) {
                             // With only four values, three-byte repeats occur almost everywhere.
                             static const uint8_t kSymbols[] = {0x00, 0x01, 0xB3, 0xB7};
                             return kSymbols[random() % 4];
                         });
                     }},
        EncoderInput{"TwoSymbols",
                     [] { return RandomBytes(50000, 7, [](std::mt19937& random) { return uint8_t(random() % 2); }); }},
        EncoderInput{"MostlyErased",
                     [] {
                         // About one byte in ten is arbitrary, and the rest are 0xFF.
                         return RandomBytes(100000, 8, [](std::mt19937& random) {
                             return random() % 10 == 0 ? AnyByte(random) : uint8_t{0xFF};
                         });
                     }},
        EncoderInput{"RepeatEvery4080Bytes", [] { return Repeating(4080, 40000); }},
        EncoderInput{"RepeatEvery4081Bytes", [] { return Repeating(4081, 40000); }},
        EncoderInput{"RepeatEvery4096Bytes", [] { return Repeating(4096, 40000); }},
        EncoderInput{"FixtureBlock",
                     [] {
                         return testing::MakeDecodedBlock(testing::FixturePictures(),
                                                          testing::MakeBlockTail(45 * 1024));
                     }},
        EncoderInput{"BlockWithReplacementPicture",
                     [] {
                         // Only the middle picture is swapped for another fixture before the block
                         // is built.
                         std::array<Bytes, 3> pictures = testing::FixturePictures();
                         pictures[1] = testing::LoadFixture("replacement.mpg");
                         return testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(3000, 11));
                     }},
        EncoderInput{"LargestBlock",
                     [] {
                         return testing::MakeDecodedBlock(testing::FixturePictures(),
                                                          testing::MakeBlockTail(kBlockCapacity - kTailStart, 12));
                     }},
        EncoderInput{"IncompressibleOneMiB", [] { return Incompressible(kBlockCapacity); }}),
    testing::CaseName());

// Inputs built from copies of earlier bytes at every distance up to just past
// the window, runs and fresh bytes from small and large alphabets: they reach
// full-length matches, chains of them, ties between equally long matches and
// the removal of nodes with two children.
Bytes CopiesOfEarlierBytes(std::mt19937& random) {
    // One input in four is short, 0 to 39 bytes, and the rest reach up to 5999. Half use an
    // alphabet of 2 to 4 values, half all 256.
    const size_t size = random() % 4 == 0 ? random() % 40 : random() % 6000;
    const auto alphabet = static_cast<unsigned>(random() % 2 == 0 ? 2 + random() % 3 : 256);
    Bytes bytes;
    while (bytes.size() < size) {
        const size_t length = 1 + random() % 40;
        // Until four bytes exist, only fresh bytes are added, so the copies below have something
        // to copy from.
        switch (bytes.size() < 4 ? 0 : random() % 4) {
            case 0:
                bytes.push_back(static_cast<uint8_t>(random() % alphabet));
                break;
            case 1: {
                // Distances go up to 4200, past 4080, so some copies lie beyond the reach of any
                // match.
                const size_t distance = 1 + random() % std::min<size_t>(bytes.size(), 4200);
                // Copying one byte at a time lets a copy overlap itself: with distance 2 and
                // length 7, ab becomes ababababa.
                for (size_t k = 0; k < length; ++k) bytes.push_back(bytes[bytes.size() - distance]);
                break;
            }
            case 2:
                bytes.insert(bytes.end(), length, static_cast<uint8_t>(random() % alphabet));
                break;
            default: {
                // Right at the window's far end: 4080 back is the farthest the
                // coder may reach.
                const size_t distance = std::min<size_t>(bytes.size(), 4070 + random() % 20);
                for (size_t k = 0; k < length; ++k) bytes.push_back(bytes[bytes.size() - distance]);
                break;
            }
        }
    }
    // The last chunk may overshoot, and cutting back to size keeps the length that was drawn.
    bytes.resize(size);
    return bytes;
}

TEST(LzssEncoder, MatchesThePlainEncoderOnManyInputsWithRepeats) {
    // A fixed seed makes the 400 inputs the same on every run, so a failing round number
    // identifies its input.
    std::mt19937 random(4096);
    for (int round = 0; round < 400; ++round) {
        const Bytes input = CopiesOfEarlierBytes(random);
        const Bytes stream = Encode(input);
        ASSERT_EQ(stream, ReferenceEncode(input)) << "round " << round << ", " << input.size() << " bytes";
        ASSERT_TRUE(TokensAreOnesTheEncoderMayEmit(stream, input.size())) << "round " << round;
    }
}

TEST(LzssEncoder, IncompressibleMiBTakesTheWholeWorstCaseRoomOfTheCodedBuffer) {
    const Bytes input = Incompressible(kBlockCapacity);
    const Bytes stream = Encode(input);
    // Every byte a literal: nine bytes for every eight, more than the block.
    EXPECT_EQ(stream.size(), kBlockCapacity + kBlockCapacity / 8);
    // This equality means LzssMaxCodedSize leaves no slack for this size, and the next checks
    // require kCodedCapacity to still hold the stream.
    EXPECT_EQ(stream.size(), LzssMaxCodedSize(kBlockCapacity));
    EXPECT_GT(stream.size(), kBlockCapacity);
    EXPECT_LE(stream.size(), kCodedCapacity);
}

class LzssEncoderFirstPicture : public ::testing::TestWithParam<std::string> {};

// The locator finds a block by FF 00 00 01 B3 right after its header.
TEST_P(LzssEncoderFirstPicture, BlockStartingWithASequenceHeaderGetsAnAllLiteralFirstGroup) {
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    // Only the first picture changes; the other two stay the standard fixtures.
    pictures[0] = testing::LoadFixture(GetParam());
    const Bytes stream = Encode(testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(2000)));
    ASSERT_GE(stream.size(), 9u);
    // The expected literals are 00 00 01 B3 followed by the picture's bytes 4 to 7, so each
    // fixture must open with that start code.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 9), Bytes({0xFF, 0x00, 0x00, 0x01, 0xB3, pictures[0][4],
                                                                pictures[0][5], pictures[0][6], pictures[0][7]}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LzssEncoderFirstPicture,
                         ::testing::Values("boot.mpg", "menu.mpg", "broadcast.mpg", "replacement.mpg"),
                         [](const ::testing::TestParamInfo<std::string>& file) {
                             // Each case is named by the file name before its first dot, as boot
                             // for boot.mpg.
                             return file.param.substr(0, file.param.find('.'));
                         });

TEST(LzssEncoder, BlockRepeatingItsFirstFourBytesAtOnceStartsWithAMatchInsteadOfEightLiterals) {
    // Offset 4 repeats offset 0, so the fifth token is a match from 4 back.
    const Bytes input = {0x00, 0x00, 0x01, 0xB3, 0x00, 0x00, 0x01, 0xB3, 0x21, 0x43, 0x65, 0x87};
    const Bytes stream = Encode(input);
    ASSERT_GE(stream.size(), 7u);
    // The low five flag bits 01111 mean four literals and then a match as the fifth token. The
    // match stops at 4 because 21 differs from 00.
    EXPECT_EQ(stream[0] & 0x1F, 0x0F);
    EXPECT_EQ(stream[5], 0x10);  // length 4
    EXPECT_EQ(stream[6], 0x04);  // from 4 back
}

}  // namespace
}  // namespace tavix
