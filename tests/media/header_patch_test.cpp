/*
 * Tests PatchSequenceFields, which rewrites an MPEG still's sequence-level fields in place, by
 * reading them back through ReadSequenceParameters. It covers an MPEG-2 still with its sequence
 * extension, an MPEG-1 still that has none, and a refusal when the parameters are of the other
 * version, with the bytes left unchanged.
 */
#include <gtest/gtest.h>

#include "media/header_patch.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;

// A failed read yields default parameters, so a comparison fails visibly instead of dereferencing
// an empty optional.
SequenceParameters Read(const Bytes& still) {
    return ReadSequenceParameters(still.data(), still.size()).value_or(SequenceParameters{});
}

TEST(PatchSequenceFields, WritesTheOriginalsFieldsAndLeavesTheRestAlone) {
    Bytes still = Fixture("boot.mpg");
    const Bytes before = still;
    SequenceParameters original = Read(still);
    original.aspectRatioCode = 3;
    original.frameRateCode = 4;
    // The values exceed the sequence header's 18-bit bit-rate and 10-bit buffer-size fields, so
    // their high parts must be written into the extension as well.
    original.bitRateValue = (0x123u << 18) | 0x2BCDEu;
    original.vbvBufferSizeValue = (0xA5u << 10) | 0x2F0u;
    original.constrainedParameters = true;
    original.profileAndLevel = 0x4A;
    original.lowDelay = true;
    original.frameRateExtensionN = 2;
    original.frameRateExtensionD = 17;
    ASSERT_TRUE(PatchSequenceFields(still.data(), still.size(), original));
    SequenceParameters patched = Read(still);
    EXPECT_EQ(patched, original);
    // Nothing past the sequence extension changes: the picture is the same.
    const size_t extensionEnd = 12 + 10;
    EXPECT_TRUE(std::equal(still.begin() + extensionEnd, still.end(), before.begin() + extensionEnd));
}

TEST(PatchSequenceFields, PatchesAnMpeg1HeaderWithoutLookingForAnExtension) {
    Bytes still = Fixture("media/mpeg1_still.m1v");
    SequenceParameters original = Read(still);
    original.aspectRatioCode = 12;
    original.bitRateValue = 0x1234;
    original.vbvBufferSizeValue = 20;
    original.constrainedParameters = true;
    ASSERT_TRUE(PatchSequenceFields(still.data(), still.size(), original));
    EXPECT_EQ(Read(still), original);
}

// MPEG-2 parameters on an MPEG-1 stream must be refused before any byte is written.
TEST(PatchSequenceFields, RefusesAStreamOfTheOtherMpegVersion) {
    Bytes still = Fixture("media/mpeg1_still.m1v");
    const Bytes before = still;
    SequenceParameters mpeg2 = Read(Fixture("boot.mpg"));
    EXPECT_FALSE(PatchSequenceFields(still.data(), still.size(), mpeg2));
    EXPECT_EQ(still, before);
}

}  // namespace
}  // namespace tavix::media
