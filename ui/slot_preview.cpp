#include "ui/slot_preview.h"

#include <algorithm>
#include <cstdio>

#include "core/file_io.h"
#include "core/messages.h"
#include "media/media_access.h"
#include "media/sequence_parameters.h"
#include "media/slot_picture.h"

namespace messages = tavix::messages;

namespace {

std::string FileName(const std::string& path) {
    const std::u8string name = tavix::PathFromUtf8(path).filename().u8string();
    return std::string(name.begin(), name.end());
}

// sharesBlock: made smaller than its slot allows, for the block to fit.
std::string HowItWasMade(const tavix::media::SlotPicture& picture, bool sharesBlock) {
    if (picture.originalUnknown) return messages::kStripOriginalUnknown;
    if (!picture.reencoded) return messages::kStripUsedAsIs;
    if (picture.enlarged) {
        return messages::kStripEnlargedPrefix + std::to_string(picture.sourceWidth) + "×" +
               std::to_string(picture.sourceHeight) + messages::kStripEnlargedSuffix +
               (sharesBlock ? messages::kStripBlockShareSuffix : "") +
               (picture.softened ? messages::kStripSoftenedSuffix : "");
    }
    char psnr[32];
    std::snprintf(psnr, sizeof psnr, "%.1f dB", picture.psnr);
    return (sharesBlock ? messages::kStripBlockSharePrefix : messages::kStripConvertedPrefix) + std::string(psnr) +
           (picture.softened ? messages::kStripSoftenedSuffix : "");
}

// Measures and decodes the picture the slot will hold.
void ShowPicture(SlotPreview& preview, tavix::PictureKind kind, const uint8_t* bytes, size_t size,
                 tavix::media::ScreenShape screen) {
    preview.mpeg.assign(bytes, bytes + size);
    preview.bytes = static_cast<uint32_t>(size);
    preview.limit = tavix::SlotCapacity(kind);
    preview.sizeText = tavix::media::GroupedNumber(preview.bytes) + " / " + tavix::media::GroupedNumber(preview.limit) + messages::kStripBytesSuffix;
    std::string unavailable;
    const tavix::media::MediaFunctions* media = tavix::media::MediaLibrary(unavailable);
    if (!media) {
        preview.imageText = unavailable;
        return;
    }
    tavix::media::DecodeOutcome decoded = media->decodeStill(bytes, size);
    if (decoded.still) {
        preview.displayAspect = tavix::media::DisplayAspect(decoded.still->parameters, screen);
        preview.still = std::move(decoded.still);
    } else {
        preview.imageText = messages::kStripCannotShowPrefix + decoded.problem;
    }
}

}  // namespace

SlotPreview PreviewSlot(const tavix::EditorState& state, tavix::PictureKind kind, const ChosenStills& chosen) {
    const int k = tavix::Index(kind);
    // Without an image whose block was found there is no slot format to
    // convert to, and compose would refuse.
    const bool imageOpen = state.blockMatchesImage;
    const uint8_t* original = state.pictures[k].get();
    const uint32_t originalSize = tavix::PictureSize(state, kind);
    SlotPreview preview;
    if (!state.pictureChosen[k]) {
        if (!imageOpen) {
            preview.imageText = messages::kStripNoImage;
            return preview;
        }
        preview.source = messages::kStripOriginal;
        ShowPicture(preview, kind, original, originalSize, chosen.Screen());
        return preview;
    }

    const std::string name = FileName(state.picturePaths[k]);
    const ChosenStill* still = imageOpen ? chosen.Kept(state, kind) : nullptr;
    if (!still) {
        // An image is open, yet the file has no still: it could not be
        // made, or the file was named by a save that failed.
        preview.source = messages::kStripChosenPrefix + name;
        const std::string problem = imageOpen ? chosen.Problem(state, kind) : std::string();
        if (!problem.empty()) {
            preview.imageText = problem;
        } else {
            preview.imageText = imageOpen ? messages::kStripConvertAtCompose : messages::kStripConvertAfterOpen;
        }
        return preview;
    }
    const tavix::media::SlotPicture& burned = still->Burned();
    const std::vector<uint8_t>& bytes = burned.bytes;
    // A file that holds the opened picture itself, as a save of it does,
    // changes nothing in the slot.
    const bool sameAsOriginal = std::equal(bytes.begin(), bytes.end(), original, original + originalSize);
    preview.source = sameAsOriginal ? std::string(messages::kStripOriginal) : messages::kStripReplacedPrefix + name;
    preview.quality = HowItWasMade(burned, still->blockShare.has_value()) +
                      (sameAsOriginal ? messages::kStripSameAsOriginalSuffix : "");
    ShowPicture(preview, kind, bytes.data(), bytes.size(), chosen.Screen());
    return preview;
}

BlockPreview PreviewBlock(const tavix::EditorState& state, BlockMoment moment, uint32_t coded) {
    BlockPreview preview;
    if (moment == BlockMoment::None) return preview;
    preview.coded = coded;
    preview.limit = state.profile.codedBlockLimit;
    const std::string sizes =
        tavix::media::GroupedNumber(preview.coded) + " / " + tavix::media::GroupedNumber(preview.limit) + messages::kStripBytesSuffix;
    switch (moment) {
        case BlockMoment::Opened:
            preview.text = messages::kStripBlockOpenedPrefix + sizes + messages::kStripBlockOpenedSuffix;
            break;
        case BlockMoment::Composed:
            preview.text = messages::kStripBlockComposedPrefix + sizes;
            break;
        case BlockMoment::Planned:
            preview.text = preview.Over() ? messages::kStripBlockOverPrefix + sizes + messages::kStripBlockOverSuffix
                                          : messages::kStripBlockPlannedPrefix + sizes;
            break;
        case BlockMoment::None:
            break;
    }
    return preview;
}
