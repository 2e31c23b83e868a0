/*
 * Builds what the picture strip shows for one slot, and the text for the coded block against its
 * limit, from the editor state. PreviewSlot picks one of three cases: no file chosen (the opened
 * image's own picture, or a note when no image is open), a chosen file with no kept still (its
 * problem, or when it will be converted), or a chosen file's burned still, which also gets notes
 * on how it was made. In the first and last cases the local ShowPicture copies the bytes, measures
 * them against the slot's capacity and decodes them. It first asks StillsDecodedAhead for a decode
 * made earlier of the same bytes at the same thumbnail size. PreviewBlock words the block's size
 * against the profile's limit for the chosen moment.
 */
#include "ui/slot_preview.h"

#include <algorithm>
#include <cstdio>

#include "core/file_io.h"
#include "core/messages.h"
#include "media/sequence_parameters.h"
#include "media/slot_picture.h"
#include "media/still_access.h"

namespace messages = tavix::messages;
using tavix::FillIn;

namespace {

// The path goes to a filesystem path and back as UTF-8, so a name with non-ASCII characters keeps
// them; the u8string is copied byte for byte into a std::string.
std::string FileName(const std::string& path) {
    const std::u8string name = tavix::PathFromUtf8(path).filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

// The text is built from the inside out: first a base (original unknown, used as is, enlarged from
// its source size, or converted at its PSNR), then the block-share, softened and same-as-original
// messages each wrap it. For example, a re-encoded, not enlarged still with psnr 38.24 that shares
// the block fills the block-share message with "38.2 dB".
std::string HowItWasMade(const tavix::media::SlotPicture& picture, bool sharesBlock, bool sameAsOriginal) {
    std::string how;
    if (picture.originalUnknown) {
        how = messages::kStripOriginalUnknown.Text();
    } else if (!picture.reencoded) {
        how = messages::kStripUsedAsIs.Text();
    } else {
        // A still that came out as the box's own picture changes nothing:
        // the block's share and the softening, which say why it differs
        // from a plain conversion, would only crowd the column.
        const bool notes = !sameAsOriginal;
        if (picture.enlarged) {
            how = FillIn(messages::kStripEnlarged,
                         {std::to_string(picture.sourceWidth) + "×" + std::to_string(picture.sourceHeight)});
            if (sharesBlock && notes) how = FillIn(messages::kStripAlsoBlockShare, {how});
        } else {
            char psnr[32];
            std::snprintf(psnr, sizeof psnr, "%.1f dB", picture.psnr);
            how = FillIn(sharesBlock && notes ? messages::kStripBlockShare : messages::kStripConverted, {psnr});
        }
        // Softened wraps whichever of the enlarged or converted texts came before, so its note
        // lies outside the block-share one.
        if (picture.softened && notes) how = FillIn(messages::kStripSoftened, {how});
    }
    // This wrap applies in every case, including an unknown original or one used as is, where the
    // notes flag plays no part.
    return sameAsOriginal ? FillIn(messages::kStripSameAsOriginal, {how}) : how;
}

namespace {

std::string SizeAgainstLimit(uint32_t bytes, uint32_t limit) {
    return FillIn(messages::kStripBytes, {tavix::media::GroupedNumber(bytes), tavix::media::GroupedNumber(limit)});
}

// Measures and decodes the picture the slot will hold, with its thumbnail.
void ShowPicture(SlotPreview& preview, tavix::PictureKind kind, const uint8_t* bytes, size_t size,
                 tavix::media::ScreenShape screen, const ThumbnailBox& box, StillsDecodedAhead& decodedAhead) {
    // The preview keeps its own copy of the bytes: the picture view decodes its full-size still
    // from mpeg and saves mpeg as it is.
    preview.mpeg.assign(bytes, bytes + size);
    preview.bytes = static_cast<uint32_t>(size);
    preview.limit = tavix::SlotCapacity(kind);
    preview.sizeText = SizeAgainstLimit(preview.bytes, preview.limit);
    const tavix::media::ThumbnailSize thumbnail = ThumbnailPixelsOfStill(bytes, size, screen, box);
    // A decode made ahead is used only when its bytes and thumbnail size both match; Take removes
    // it, so a later preview of the same slot decodes again.
    std::optional<tavix::media::DecodeOutcome> decoded = decodedAhead.Take(bytes, size, thumbnail);
    if (!decoded) {
        std::string unavailable;
        const tavix::media::StillFunctions* decoder = tavix::media::StillDecoderLibrary(unavailable);
        // Without the decoder library, its explanation stands in place of the picture; mpeg and
        // sizeText are already set, so the size is still shown while still stays empty and
        // displayAspect stays 0.
        if (!decoder) {
            preview.imageText = unavailable;
            return;
        }
        decoded = decoder->decodeStill(bytes, size, thumbnail);
    }
    if (decoded->still) {
        // displayAspect is only set when the still decodes; it stays 0 otherwise.
        preview.displayAspect = tavix::media::DisplayAspect(decoded->still->parameters, screen);
        preview.still = std::move(decoded->still);
    } else {
        preview.imageText = FillIn(messages::kStripCannotShow, {decoded->problem});
    }
}

}  // namespace

SlotPreview PreviewSlot(const tavix::EditorState& state, tavix::PictureKind kind, const ChosenStills& chosen,
                        const ThumbnailBox& box, StillsDecodedAhead& decodedAhead) {
    // k indexes the per-kind arrays pictures, pictureChosen and picturePaths.
    const int k = tavix::Index(kind);
    // Without an image whose block was found there is no slot format to
    // convert to, and compose would refuse.
    const bool imageOpen = state.blockMatchesImage;
    const uint8_t* original = state.pictures[k].get();
    const uint32_t originalSize = tavix::PictureSize(state, kind);
    SlotPreview preview;
    // No file chosen for this slot: the opened image's own picture, when an image whose block was
    // found is open.
    if (!state.pictureChosen[k]) {
        if (!imageOpen) {
            preview.imageText = messages::kStripNoImage.Text();
            return preview;
        }
        preview.source = messages::kStripOriginal.Text();
        ShowPicture(preview, kind, original, originalSize, chosen.Screen(), box, decodedAhead);
        return preview;
    }

    const std::string name = FileName(state.picturePaths[k]);
    // Without an open image no still is looked up, so the preview falls through to the note that
    // conversion waits for an open.
    const ChosenStill* still = imageOpen ? chosen.Kept(state, kind) : nullptr;
    if (!still) {
        // An image is open, yet the file has no still: it could not be
        // made, or the file was named by a save that failed.
        preview.source = FillIn(messages::kStripChosen, {name});
        const std::string problem = imageOpen ? chosen.Problem(state, kind) : std::string();
        // An empty problem means the still is simply not made yet: the note says it will be made
        // at compose, or once an image is opened.
        if (!problem.empty()) {
            preview.imageText = problem;
        } else {
            preview.imageText = (imageOpen ? messages::kStripConvertAtCompose : messages::kStripConvertAfterOpen).Text();
        }
        return preview;
    }
    const tavix::media::SlotPicture& burned = still->Burned();
    const std::vector<uint8_t>& bytes = burned.bytes;
    // A file that holds the opened picture itself, as a save of it does,
    // changes nothing in the slot.
    const bool sameAsOriginal = std::equal(bytes.begin(), bytes.end(), original, original + originalSize);
    preview.source = sameAsOriginal ? std::string(messages::kStripOriginal) : FillIn(messages::kStripReplaced, {name});
    // sharesBlock is true only when the block fit gave this still a share of the block.
    preview.quality = HowItWasMade(burned, still->blockShare.has_value(), sameAsOriginal);
    ShowPicture(preview, kind, bytes.data(), bytes.size(), chosen.Screen(), box, decodedAhead);
    return preview;
}

BlockPreview PreviewBlock(const tavix::EditorState& state, BlockMoment moment, uint32_t coded) {
    BlockPreview preview;
    // None leaves text empty and limit 0, which Over reads as no gauge.
    if (moment == BlockMoment::None) return preview;
    preview.coded = coded;
    preview.limit = state.profile.codedBlockLimit;
    const std::string sizes = SizeAgainstLimit(preview.coded, preview.limit);
    switch (moment) {
        case BlockMoment::Opened:
            preview.text = FillIn(messages::kStripBlockOpened, {sizes});
            break;
        case BlockMoment::Composed:
            preview.text = FillIn(messages::kStripBlockComposed, {sizes});
            break;
        case BlockMoment::Planned:
            // Only a planned block is worded as over; BlockPreview::Over counts a block equal to
            // the limit as over, unlike SlotPreview::Over, which allows bytes equal to the slot's
            // size.
            preview.text = FillIn(preview.Over() ? messages::kStripBlockOver : messages::kStripBlockPlanned, {sizes});
            break;
        // None is listed so that the switch names every enumerator; the early return above means
        // it is never reached.
        case BlockMoment::None:
            break;
    }
    return preview;
}
