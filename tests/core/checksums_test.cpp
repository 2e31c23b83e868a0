/*
 * Tests the checksum code of the editor core. FindImageTrailer finds the trailer CRC by searching
 * back from the end of the profile's image. RefreshChecksums rewrites the trailer, the image CRC
 * and the info-block CRC. InspectChecksums reports all three, and ChecksumsCanBeRefreshed turns
 * away images it cannot fix. Most tests build a fixture image, make it stale or damage it, Load it
 * into an EditorState as opening it at a given flash size would, and compare the outcome with the
 * plain reference CRC-32/MPEG-2 and with the builder's own WriteChecksums.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "core/checksums.h"
#include "core/messages.h"
#include "core/picture_block.h"
#include "tests/core/core_test_support.h"
#include "tests/core/recording_front_end.h"
#include "tests/reference/plain_crc.h"

namespace tavix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Bytes;
using testing::ErrorMessage;
using testing::RecordingFrontEnd;
using testing::SameBytes;

// Where the builder puts things in its default layout.
constexpr uint32_t kDefaultTrailer = 0xE0000 - 4;

// The image bytes as an open of that size would leave them.
void Load(EditorState& state, const Bytes& image, FlashSize size) {
    // The size is applied before the bytes are copied, so state.profile already describes the
    // chosen flash size when the checksum code reads it.
    state.sizeChoice = size;
    ApplyProfile(state);
    std::copy(image.begin(), image.end(), state.image.get());
}

// The most significant byte comes first: bytes 12 34 56 78 read as 0x12345678.
uint32_t BigEndianAt(const uint8_t* image, uint32_t offset) {
    return uint32_t{image[offset]} << 24 | uint32_t{image[offset + 1]} << 16 | uint32_t{image[offset + 2]} << 8 |
           image[offset + 3];
}

void PutBigEndian(Bytes& image, uint32_t offset, uint32_t value) {
    // i = 0 shifts by 24 and stores the top byte first, the inverse of BigEndianAt.
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Zeroes the three stored checksums and changes a main-image byte, so that
// every checksum has to be computed anew.
Bytes StaleCopy(Bytes image, uint32_t trailer) {
    // Zeroed fields mean a refresh that kept the stored values would visibly fail.
    PutBigEndian(image, trailer, 0);
    PutBigEndian(image, kImageCrcOffset, 0);
    PutBigEndian(image, kInfoCrcOffset, 0);
    // The flipped byte lies inside what the trailer and image CRCs cover, so their correct values
    // change as well.
    image[0xA1234] ^= 0x5A;
    return image;
}

bool InsideAField(size_t offset, uint32_t trailer) {
    // Each field is four bytes wide: with the default trailer 0xDFFFC, offsets 0xDFFFC to 0xDFFFF
    // count as inside it.
    for (uint32_t field : {trailer, kImageCrcOffset, kInfoCrcOffset}) {
        if (offset >= field && offset < field + 4) return true;
    }
    return false;
}

// Every value except the stored image length stays at the builder's default, so only that length
// differs between layouts.
testing::ImageLayout WithImageLength(uint32_t length) {
    testing::ImageLayout layout;
    layout.imageLength = length;
    return layout;
}

class ChecksumsLayout : public ::testing::TestWithParam<testing::NamedLayout> {};

TEST_P(ChecksumsLayout, TrailerIsTheLastFourBytesBeforeTheErasedFill) {
    const testing::ImageLayout& layout = GetParam().layout;
    const Bytes image = testing::MakeFixtureImage(layout);
    // The builder fills with erased 0xFF from mainImageEnd on, so the last four data bytes are the
    // trailer.
    EXPECT_EQ(FindImageTrailer(image.data(), layout.imageSize), layout.mainImageEnd - 4);
}

// The refresh must give the same bytes as the builder's WriteChecksums and report nothing. The
// loop then names the first changed byte that lies outside the three checksum fields.
TEST_P(ChecksumsLayout, RefreshWritesWhatTheBuildToolsWouldAndNothingElse) {
    const testing::ImageLayout& layout = GetParam().layout;
    const uint32_t trailer = layout.mainImageEnd - 4;
    const Bytes stale = StaleCopy(testing::MakeFixtureImage(layout), trailer);
    Bytes expected = stale;
    testing::WriteChecksums(expected, layout.imageSize);

    EditorState state;
    Load(state, stale, GetParam().size);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui)) << ui.Texts();
    EXPECT_THAT(ui.messages, IsEmpty());
    const Bytes refreshed = testing::ImageOf(state);
    EXPECT_TRUE(SameBytes(refreshed, expected));
    for (size_t i = 0; i < refreshed.size(); ++i) {
        if (refreshed[i] != stale[i]) {
            ASSERT_TRUE(InsideAField(i, trailer)) << "changed byte at " << i;
        }
    }
}

// Covers fill after the main image and a trailer ending exactly at the image end, at both flash
// sizes. It also covers stored lengths short of the trailer and reaching into the fill, neither of
// which may move the trailer.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ChecksumsLayout,
    ::testing::Values(
        testing::NamedLayout{"OneMiBWithFill", FlashSize::OneMiB, {}},
        testing::NamedLayout{"OneMiBTrailerAtTheImageEnd", FlashSize::OneMiB, testing::Layout(0x100000, 0x70000, 0x100000)},
        testing::NamedLayout{"TwoMiBWithFill", FlashSize::TwoMiB, testing::Layout(0x200000, 0x70000, 0x1C0000)},
        testing::NamedLayout{"TwoMiBTrailerAtTheImageEnd", FlashSize::TwoMiB, testing::Layout(0x200000, 0xF0000, 0x200000)},
        testing::NamedLayout{"ImageLengthShortOfTheTrailer", FlashSize::OneMiB, WithImageLength(0x1000)},
        testing::NamedLayout{"ImageLengthIntoTheFill", FlashSize::OneMiB, WithImageLength(0x90000)}),
    testing::CaseName());

// The values are checked in the order they depend on each other: the trailer, then the image CRC
// over a range that includes the trailer, then the info CRC over 0xFC bytes that include the image
// CRC.
TEST(Checksums, ImageCrcCoversTheNewTrailerAndInfoCrcCoversTheNewImageCrc) {
    EditorState state;
    Load(state, StaleCopy(testing::FixtureImage(), kDefaultTrailer), FlashSize::OneMiB);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui)) << ui.Texts();

    const uint8_t* image = state.image.get();
    const uint32_t length = BigEndianAt(image, kImageLengthOffset);
    // With the default trailer at 0xDFFFC, the stored length is 0xE0000 minus the main image
    // offset.
    ASSERT_EQ(length, kDefaultTrailer + 4 - kMainImageOffset);  // L reaches over the trailer
    EXPECT_EQ(BigEndianAt(image, kDefaultTrailer),
              reference::PlainCrc32Mpeg2(image + kMainImageOffset, kDefaultTrailer - kMainImageOffset));
    EXPECT_EQ(BigEndianAt(image, kImageCrcOffset), reference::PlainCrc32Mpeg2(image + kMainImageOffset, length));
    EXPECT_EQ(BigEndianAt(image, kInfoCrcOffset), reference::PlainCrc32Mpeg2(image + kInfoBlockOffset, 0xFC));
}

TEST(Checksums, RefreshingTwiceChangesNothingTheSecondTime) {
    EditorState state;
    Load(state, StaleCopy(testing::FixtureImage(), kDefaultTrailer), FlashSize::OneMiB);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui));
    const Bytes once = testing::ImageOf(state);
    // Keeps this test away from a trailer CRC that ends in fill; that case is covered by
    // ChecksumsTrailerEndingInFill below.
    ASSERT_NE(once[kDefaultTrailer + 3], 0xFF);
    ASSERT_TRUE(RefreshChecksums(state, ui));
    EXPECT_TRUE(SameBytes(testing::ImageOf(state), once));
}

// CRC-32/MPEG-2 starts at 0xFFFFFFFF and has no final XOR, so its CRC over zero bytes is all ones.
// The info CRC is still computed over that new value.
TEST(Checksums, ImageLengthZeroGivesAllOnes) {
    EditorState state;
    Load(state, StaleCopy(testing::MakeFixtureImage(WithImageLength(0)), kDefaultTrailer), FlashSize::OneMiB);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui));
    EXPECT_EQ(BigEndianAt(state.image.get(), kImageCrcOffset), 0xFFFFFFFFu);
    EXPECT_EQ(BigEndianAt(state.image.get(), kInfoCrcOffset),
              reference::PlainCrc32Mpeg2(state.image.get() + kInfoBlockOffset, 0xFC));
}

// The search starts at the profile's last byte, not at the end of the buffer: a data byte at
// 0xFFFFF gives a trailer at 0xFFFFC for 1 MiB, and one at 0x1FFFFF gives 0x1FFFFC for 2 MiB.
TEST(Checksums, TrailerSearchStartsAtTheLastByteOfTheProfilesImage) {
    // One 2 MiB buffer with data just below 1 MiB and at the very end.
    Bytes image = testing::MakeFixtureImage(testing::Layout(0x200000, 0x70000, 0x1C0000));
    image[0xFFFFF] = 0x12;
    image[0x1FFFFF] = 0x34;
    // A small stored length keeps the 1 MiB refresh from being refused as reaching past the image
    // end.
    PutBigEndian(image, kImageLengthOffset, 0x1000);
    EXPECT_EQ(FindImageTrailer(image.data(), 0x100000), 0xFFFFCu);
    EXPECT_EQ(FindImageTrailer(image.data(), 0x200000), 0x1FFFFCu);

    EditorState state;
    Load(state, image, FlashSize::OneMiB);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui));
    EXPECT_EQ(BigEndianAt(state.image.get(), 0xFFFFC),
              reference::PlainCrc32Mpeg2(state.image.get() + kMainImageOffset, 0xFFFFC - kMainImageOffset));
    // Nothing past the 1 MiB image is touched.
    EXPECT_TRUE(SameBytes(state.image.get() + 0x100000, Bytes(image.begin() + 0x100000, image.end())));
}

// The search skips the fill eight bytes at a time: whatever the last data
// byte's place against those words, and whatever the image size, it finds
// the byte a plain search from the end finds.
TEST(Checksums, TrailerSearchFindsTheLastDataByteAtEveryPlaceAgainstItsWords) {
    // The last byte that is not 0xFF ends the trailer, so the trailer starts three bytes lower: a
    // last data byte at 0x6000B gives 0x60008. The loop stops at kMainImageOffset + 3, so no
    // result starts below the main image.
    const auto plainSearch = [](const Bytes& image, uint32_t imageSize) -> std::optional<uint32_t> {
        for (uint32_t e = imageSize; e-- > kMainImageOffset + 3;) {
            if (image[e] != 0xFF) return e - 3;
        }
        return std::nullopt;
    };
    Bytes image(0x100000, 0xFF);
    // 0xFFFFF and 0x60011 are not multiples of eight, so the search also has to handle a ragged
    // end against its 8-byte words.
    for (uint32_t imageSize : {0x100000u, 0xFFFFFu, 0x60011u}) {
        for (uint32_t lastData : {0x60000u, 0x60002u, 0x60003u, 0x60004u, 0x6000Au, 0x6000Bu, 0x70000u, 0x70001u,
                                  0x70007u, 0xFFFF0u, 0xFFFF7u, 0xFFFF8u, 0xFFFFEu, 0xFFFFFu}) {
            // A byte at or past the image size lies outside what the search may see.
            if (lastData >= imageSize) continue;
            std::fill(image.begin(), image.end(), 0xFF);
            image[lastData] = 0x5A;
            image[kMainImageOffset] = 0x01;  // data below the search's end changes nothing
            SCOPED_TRACE("image size " + std::to_string(imageSize) + ", last data byte " + std::to_string(lastData));
            EXPECT_EQ(FindImageTrailer(image.data(), imageSize), plainSearch(image, imageSize));
        }
    }
    // With nothing but fill in the searched range, there is no trailer at all.
    std::fill(image.begin(), image.end(), 0xFF);
    EXPECT_EQ(FindImageTrailer(image.data(), 0x100000), std::nullopt);
}

// The last data byte at 0x60003 puts the trailer at 0x60000, with nothing between it and the main
// image start. Its CRC over no bytes is therefore all ones, and the image CRC covers just the four
// trailer bytes.
TEST(Checksums, LastDataByteAt0x60003GivesAnEmptyTrailerAt0x60000) {
    Bytes image = testing::FixtureImage();
    std::fill(image.begin() + 0x60004, image.end(), 0xFF);
    image[0x60003] = 0x00;
    PutBigEndian(image, kImageLengthOffset, 4);
    EXPECT_EQ(FindImageTrailer(image.data(), 0x100000), 0x60000u);

    EditorState state;
    Load(state, image, FlashSize::OneMiB);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui)) << ui.Texts();
    EXPECT_EQ(BigEndianAt(state.image.get(), 0x60000), 0xFFFFFFFFu);
    EXPECT_EQ(BigEndianAt(state.image.get(), kImageCrcOffset),
              reference::PlainCrc32Mpeg2(state.image.get() + kMainImageOffset, 4));
}

// A trailer CRC ends in 0xFF one time in 256. Such a trailer must still be
// found where it is, or a refresh writes a CRC over the last firmware byte.
struct TrailerEndingInFill {
    std::string name;
    FlashSize size;
    testing::ImageLayout layout;
    // A trailer value whose low bytes equal the erased fill, so searching for the last non-0xFF
    // byte alone would land too low.
    uint32_t crc;
};

void PrintTo(const TrailerEndingInFill& c, std::ostream* out) { *out << c.name; }

class ChecksumsTrailerEndingInFill : public ::testing::TestWithParam<TrailerEndingInFill> {
protected:
    // The builder ends the main image right after the trailer.
    uint32_t Trailer() const { return GetParam().layout.mainImageEnd - 4; }

    Bytes FactoryImage() const {
        Bytes image = testing::MakeFixtureImage(GetParam().layout);
        // The image is made so that its trailer holds the row's crc and still verifies.
        testing::ForceTrailerCrc(image, Trailer(), GetParam().crc);
        return image;
    }

    // All three checksums hold, with the trailer at its place.
    void ExpectVerifies(const EditorState& state) const {
        const auto statuses = InspectChecksums(state);
        // Index 0 is the trailer; see InspectReportsAllThreeOfABuiltImageAsMatching.
        EXPECT_EQ(statuses[0].offset, Trailer());
        for (const ChecksumStatus& status : statuses) {
            EXPECT_TRUE(status.Matches()) << "checksum " << static_cast<int>(status.kind);
        }
    }
};

TEST_P(ChecksumsTrailerEndingInFill, IsFoundAtItsPlaceAndVerifies) {
    const Bytes image = FactoryImage();
    // With 0x1A2BFFFF, the last data byte is at Trailer() + 1, and a plain search would give
    // Trailer() - 2. With all ones, it would give Trailer() - 4.
    ASSERT_NE(image[Trailer() - 1], 0xFF) << "the case needs data right before the trailer";
    EXPECT_EQ(FindImageTrailer(image.data(), GetParam().layout.imageSize), Trailer());
    EditorState state;
    Load(state, image, GetParam().size);
    ExpectVerifies(state);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui)) << ui.Texts();
    // Because the trailer is found where it really is, the refresh writes the same values back
    // over it.
    EXPECT_TRUE(SameBytes(testing::ImageOf(state), image)) << "a refresh of a correct image changes nothing";
}

// Two composes in a row, each reopened from its bytes: every byte outside the
// picture block and the three checksum fields stays the factory's.
TEST_P(ChecksumsTrailerEndingInFill, ComposingTwiceKeepsEveryFirmwareByte) {
    const TrailerEndingInFill& c = GetParam();
    const Bytes factory = FactoryImage();
    const std::array<Bytes, 3> pictures = testing::FixturePictures();
    const Bytes replacement = testing::LoadFixture("replacement.mpg");
    testing::TestFolder folder;
    Bytes image = factory;
    uint32_t blockEnd = 0;
    // The first round writes the replacement as the boot picture and the second puts the fixture's
    // own boot picture back. Each round reopens the bytes the previous round produced.
    for (const Bytes* boot : {&replacement, &pictures[0]}) {
        EditorState state;
        RecordingFrontEnd ui;
        ASSERT_TRUE(testing::OpenImage(state, ui, folder, image, c.size)) << ui.Texts();
        PicturesInMemory inMemory;
        inMemory[0] = PictureBytes{boot->data(), boot->size()};
        for (int k = 1; k < kPictureCount; ++k) inMemory[k] = PictureBytes{pictures[k].data(), pictures[k].size()};
        // All three pictures are chosen, so each is taken from inMemory.
        state.pictureChosen = {true, true, true};
        ASSERT_TRUE(Compose(state, ui, inMemory)) << ui.Texts();
        ExpectVerifies(state);
        // blockEnd keeps the highest end seen in either round, so bytes changed by the first
        // round's block still count as block bytes in the second.
        blockEnd = std::max(blockEnd, state.H + kBlockHeaderSize + state.K);
        image = testing::ImageOf(state);
        for (size_t i = 0; i < image.size(); ++i) {
            if (image[i] == factory[i] || InsideAField(i, Trailer())) continue;
            // Bytes that differ from the factory image may lie only in the checksum fields or
            // between the block offset and blockEnd.
            ASSERT_TRUE(i >= c.layout.blockOffset && i < blockEnd) << "firmware byte changed at " << i;
        }
    }
}

// One to four trailer bytes equal to the fill, with trailers in the fill layout and at the very
// end of both the 1 MiB and the 2 MiB images.
INSTANTIATE_TEST_SUITE_P(
    Trailers, ChecksumsTrailerEndingInFill,
    ::testing::Values(
        TrailerEndingInFill{"OneFillByte", FlashSize::OneMiB, {}, 0x1A2B3CFF},
        TrailerEndingInFill{"TwoFillBytes", FlashSize::OneMiB, {}, 0x1A2BFFFF},
        TrailerEndingInFill{"ThreeFillBytes", FlashSize::OneMiB, {}, 0x1AFFFFFF},
        TrailerEndingInFill{"AllOnes", FlashSize::OneMiB, {}, 0xFFFFFFFF},
        TrailerEndingInFill{"AllOnesAtTheOneMiBImageEnd", FlashSize::OneMiB, testing::Layout(0x100000, 0x70000, 0x100000),
                            0xFFFFFFFF},
        TrailerEndingInFill{"TwoFillBytesAtTheTwoMiBImageEnd", FlashSize::TwoMiB,
                            testing::Layout(0x200000, 0xF0000, 0x200000), 0x5AC3FFFF},
        TrailerEndingInFill{"AllOnesInATwoMiBImage", FlashSize::TwoMiB, testing::Layout(0x200000, 0x70000, 0x1C0000),
                            0xFFFFFFFF}),
    testing::CaseName());

// Where no place holds its CRC, the image is damaged: its trailer is taken to
// be the last four bytes before the fill, and reported as not matching.
TEST(Checksums, DamagedTrailerEndingInFillFallsBackToTheLastDataBytes) {
    Bytes image = testing::FixtureImage();
    testing::ForceTrailerCrc(image, kDefaultTrailer, 0x1A2BFFFF);
    // With the firmware changed, no candidate place holds the CRC of the bytes before it.
    image[0xA1234] ^= 0x01;  // firmware damaged after the trailer was written
    // The stored value ends in FF FF, so the last data byte is kDefaultTrailer + 1, and the
    // trailer falls back to that minus 3, which is kDefaultTrailer - 2.
    EXPECT_EQ(FindImageTrailer(image.data(), 0x100000), kDefaultTrailer - 2);
    EditorState state;
    Load(state, image, FlashSize::OneMiB);
    const auto statuses = InspectChecksums(state);
    EXPECT_EQ(statuses[0].offset, kDefaultTrailer - 2);
    EXPECT_FALSE(statuses[0].Matches());
}

struct Refusal {
    std::string name;
    FlashSize size;
    // Applied to the fixture image before it is loaded.
    std::function<void(Bytes&)> damage;
    const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class ChecksumsRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ChecksumsRefusal, IsShownAndChangesNothing) {
    const Refusal& refusal = GetParam();
    Bytes image = refusal.size == FlashSize::OneMiB ? testing::FixtureImage()
                                                    : testing::MakeFixtureImage(testing::Layout(0x200000, 0x70000, 0x1C0000));
    refusal.damage(image);
    EditorState state;
    Load(state, image, refusal.size);

    RecordingFrontEnd ui;
    // The check and the refresh each report the problem, hence two identical error messages.
    // Neither may change a byte.
    EXPECT_FALSE(ChecksumsCanBeRefreshed(state, FindImageTrailer(state.image.get(), state.profile.imageSize), ui));
    EXPECT_FALSE(RefreshChecksums(state, ui));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(refusal.message), ErrorMessage(refusal.message)));
    EXPECT_TRUE(SameBytes(testing::ImageOf(state), image));
}

// Lengths one byte past the 1 MiB and the 2 MiB images and the largest 32-bit length are all
// refused. So are images with no data byte above 0x60002, where no trailer can start at or above
// the main image.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ChecksumsRefusal,
    ::testing::Values(
        Refusal{"ImageLengthOneBytePastTheOneMiBImage", FlashSize::OneMiB,
                [](Bytes& image) { PutBigEndian(image, kImageLengthOffset, 0x100000 - kMainImageOffset + 1); },
                messages::kImageLengthPastImageEnd},
        Refusal{"ImageLengthOneBytePastTheTwoMiBImage", FlashSize::TwoMiB,
                [](Bytes& image) { PutBigEndian(image, kImageLengthOffset, 0x200000 - kMainImageOffset + 1); },
                messages::kImageLengthPastImageEnd},
        Refusal{"ImageLengthOfFourGiB", FlashSize::OneMiB,
                [](Bytes& image) { PutBigEndian(image, kImageLengthOffset, 0xFFFFFFFF); },
                messages::kImageLengthPastImageEnd},
        Refusal{"NoDataAbove0x60002", FlashSize::OneMiB,
                [](Bytes& image) { std::fill(image.begin() + 0x60003, image.end(), 0xFF); },
                messages::kTrailerNotFound},
        Refusal{"ErasedMainImage", FlashSize::TwoMiB,
                [](Bytes& image) { std::fill(image.begin() + 0x60000, image.end(), 0xFF); },
                messages::kTrailerNotFound}),
    testing::CaseName());

// The boundary case next to the one-byte-past refusals: a length ending exactly at 0x100000 is
// accepted, and the image CRC covers all of it.
TEST(Checksums, ImageLengthReachingExactlyToTheImageEndIsAccepted) {
    Bytes image = testing::FixtureImage();
    PutBigEndian(image, kImageLengthOffset, 0x100000 - kMainImageOffset);
    EditorState state;
    Load(state, image, FlashSize::OneMiB);
    RecordingFrontEnd ui;
    ASSERT_TRUE(RefreshChecksums(state, ui)) << ui.Texts();
    EXPECT_EQ(BigEndianAt(state.image.get(), kImageCrcOffset),
              reference::PlainCrc32Mpeg2(state.image.get() + kMainImageOffset, 0x100000 - kMainImageOffset));
}

// Without a profile applied, the stored length counts as reaching past the image end, so the
// refresh is refused and neither the trailer nor the image CRC is present.
TEST(Checksums, NothingCanBeRefreshedBeforeAnImageSizeIsApplied) {
    EditorState state;
    RecordingFrontEnd ui;
    EXPECT_FALSE(RefreshChecksums(state, ui));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(messages::kImageLengthPastImageEnd)));
    const auto statuses = InspectChecksums(state);
    EXPECT_FALSE(statuses[0].present);
    EXPECT_FALSE(statuses[1].present);
}

TEST(Checksums, InspectReportsAllThreeOfABuiltImageAsMatching) {
    const Bytes& image = testing::FixtureImage();
    EditorState state;
    Load(state, image, FlashSize::OneMiB);
    const auto statuses = InspectChecksums(state);

    EXPECT_EQ(statuses[0].kind, ChecksumKind::ImageTrailer);
    EXPECT_EQ(statuses[0].offset, kDefaultTrailer);
    // The trailer covers the main image up to itself. The image CRC covers four more bytes, the
    // trailer included, and the info CRC covers 0xFC bytes from the start of the info block.
    EXPECT_EQ(statuses[0].covered, kDefaultTrailer - kMainImageOffset);
    EXPECT_EQ(statuses[1].kind, ChecksumKind::InfoImage);
    EXPECT_EQ(statuses[1].offset, kImageCrcOffset);
    EXPECT_EQ(statuses[1].covered, kDefaultTrailer + 4 - kMainImageOffset);
    EXPECT_EQ(statuses[2].kind, ChecksumKind::InfoBlock);
    EXPECT_EQ(statuses[2].offset, kInfoCrcOffset);
    EXPECT_EQ(statuses[2].covered, 0xFCu);
    for (const ChecksumStatus& status : statuses) {
        EXPECT_TRUE(status.present);
        EXPECT_TRUE(status.Matches());
        EXPECT_EQ(status.stored, BigEndianAt(image.data(), status.offset));
        // The computed value is checked against the reference CRC over the same start and length,
        // so both the coverage and the arithmetic are tested.
        EXPECT_EQ(status.computed, reference::PlainCrc32Mpeg2(
                                       image.data() + (status.kind == ChecksumKind::InfoBlock ? kInfoBlockOffset
                                                                                              : kMainImageOffset),
                                       status.covered));
    }
}

TEST(Checksums, InspectNamesTheOneChecksumThatNoLongerMatches) {
    for (uint32_t field : {kDefaultTrailer, kImageCrcOffset, kInfoCrcOffset}) {
        Bytes image = testing::FixtureImage();
        image[field + 1] ^= 0x01;
        EditorState state;
        Load(state, image, FlashSize::OneMiB);
        for (const ChecksumStatus& status : InspectChecksums(state)) {
            // A changed trailer is inside what the image CRC covers.
            const bool broken = status.offset == field ||
                                (field == kDefaultTrailer && status.kind == ChecksumKind::InfoImage) ||
                                (field == kImageCrcOffset && status.kind == ChecksumKind::InfoBlock);
            EXPECT_EQ(status.Matches(), !broken) << "changed field at " << field << ", checksum at " << status.offset;
        }
    }
}

TEST(Checksums, InspectShowsChecksumsWithoutAPlaceAsAbsent) {
    Bytes image = testing::FixtureImage();
    std::fill(image.begin() + 0x60003, image.end(), 0xFF);
    // No data above 0x60002 leaves no trailer place, and a length past the image leaves no range
    // for the image CRC. The info CRC needs neither, so it is still present. An absent checksum
    // never matches.
    PutBigEndian(image, kImageLengthOffset, 0x100001);
    EditorState state;
    Load(state, image, FlashSize::OneMiB);
    const auto statuses = InspectChecksums(state);
    EXPECT_FALSE(statuses[0].present);
    EXPECT_FALSE(statuses[0].Matches());
    EXPECT_FALSE(statuses[1].present);
    EXPECT_TRUE(statuses[2].present);
}

}  // namespace
}  // namespace tavix
