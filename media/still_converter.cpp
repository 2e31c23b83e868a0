/*
 * ConvertPicture first rejects a slot whose original parameters no encode could match, then reads
 * the file's first picture and turns any read failure into a message naming the slot's picture. A
 * file that already holds one MPEG still that StillAsItIs accepts for the slot is copied as it is.
 * Any other picture goes to Reencode, which scales it into a slot frame, searches for settings
 * that fit the byte limit, and blurs it when even the coarsest quantiser overflows. Every outcome
 * carries either a still with empty texts, or no still with a problem and perhaps a detail.
 */
#include "media/still_converter.h"

#include "media/ffmpeg_holders.h"
#include "media/fit_search.h"
#include "media/media_messages.h"
#include "media/picture_quality.h"
#include "media/picture_reader.h"
#include "media/picture_softener.h"
#include "media/ready_still.h"
#include "media/slot_frame.h"

namespace tavix::media {
namespace {

// Doubling from radius 1 tries 1, 2, 4 … 64; if none fits, the next value, 128, ends the search
// with 0.
constexpr int kLargestSoftening = 64;     // blur radius in pixels; past it the picture is a wash
constexpr int kMpeg1LargestSize = 4095;   // 12-bit sizes without MPEG-2's extension
constexpr size_t kSmallestByteLimit = 64; // a header, a picture header and the end code

// A failed outcome: no still, the user's message and an optional technical detail.
ConvertOutcome Problem(std::string text, std::string detail = {}) { return {std::nullopt, std::move(text), std::move(detail)}; }

// Only FileTooLarge and TooManyPixels use the size and limits.
std::string DescribeReadFailure(const ReadFailure& failure, size_t size, const SlotTarget& target,
                                const InputLimits& limits) {
    const char* name = target.pictureName;
    switch (failure.fault) {
        case ReadFault::Empty: return messages::EmptyFile(name);
        case ReadFault::FileTooLarge: return messages::FileTooLarge(name, size, limits);
        case ReadFault::Unsupported: return messages::UnsupportedFile(name);
        case ReadFault::NoPicture: return messages::NoPictureInFile(name);
        case ReadFault::UnsupportedVideo: return messages::UnsupportedVideo(name, failure.codecName.c_str());
        case ReadFault::TooManyPixels:
            return messages::TooManyPixels(name, failure.pixels.width, failure.pixels.height, limits);
        case ReadFault::Damaged: return messages::DamagedFile(name);
    }
    // A fault value outside the listed cases is reported as a damaged file.
    return messages::DamagedFile(name);
}

// What in the original's parameters no encode can reproduce, or nothing.
std::optional<std::string> UnusableOriginal(const SlotTarget& target) {
    const SequenceParameters& p = target.original;
    const char* name = target.pictureName;
    // The size check comes first, so a sizeless original is reported as that and not as a chroma
    // or version problem.
    if (p.width <= 0 || p.height <= 0) return messages::OriginalWithoutSize(name);
    if (p.chromaFormat != 1 && p.chromaFormat != 2) return messages::OriginalChroma(name, ChromaFormatName(p.chromaFormat));
    // An MPEG-1 original can only be reproduced as 4:2:0 with both sides within 12 bits.
    if (p.mpegVersion == 1 && (p.chromaFormat != 1 || p.width > kMpeg1LargestSize || p.height > kMpeg1LargestSize)) {
        return messages::OriginalNotMpeg1(name);
    }
    // Below this limit not even a minimal still fits, so no encode is tried.
    if (target.byteLimit < kSmallestByteLimit) return messages::OriginalSlotTooSmall(name);
    return std::nullopt;
}

// The file's own MPEG still, used as it is when it already is what the slot
// holds.
std::optional<ConvertedStill> CopiedStill(const InputPicture& input, const SlotTarget& target) {
    // A stream with more than one picture is never copied. When StillAsItIs refuses, the picture
    // is re-encoded instead.
    if (!input.singlePicture) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = StillAsItIs(input.videoBytes, target.original, target.byteLimit);
    if (!bytes) return std::nullopt;
    return ConvertedStill{std::move(*bytes), false, 0, false, "copied from the file's MPEG video"};
}

// The smallest blur radius at which the coarsest quantiser fits, found by
// doubling then bisecting; 0 when none up to the largest does.
int SofteningRadius(const AVFrame& frame, const SlotTarget& target, std::string& error) {
    // Example: radii 1, 2 and 4 fail and 8 fits; the bisection tries 6 (fits) and 5 (fails), then
    // returns 6. If CoarsestFits sets an error, the function returns 0 and the caller sees the
    // error.
    int fits = 1;
    while (fits <= kLargestSoftening) {
        FramePtr soft = Soften(frame, fits);
        if (!soft) {
            error = ErrorText(AVERROR(ENOMEM));
            return 0;
        }
        if (CoarsestFits(*soft, target.original, target.byteLimit, error)) break;
        if (!error.empty()) return 0;
        fits *= 2;
    }
    if (fits > kLargestSoftening) return 0;
    // Every radius tried below `fits` failed. When radius 1 fits, tooBig is 0 and the bisection is
    // skipped.
    int tooBig = fits / 2;
    while (fits - tooBig > 1) {
        const int middle = (fits + tooBig) / 2;
        FramePtr soft = Soften(frame, middle);
        if (!soft) {
            error = ErrorText(AVERROR(ENOMEM));
            return 0;
        }
        if (CoarsestFits(*soft, target.original, target.byteLimit, error)) {
            fits = middle;
        } else {
            if (!error.empty()) return 0;
            tooBig = middle;
        }
    }
    return fits;
}

ConvertOutcome Reencode(const AVFrame& picture, const SlotTarget& target) {
    const char* name = target.pictureName;
    std::string error;
    FramePtr frame = MakeSlotFrame(picture, target, error);
    if (!frame) return Problem(messages::EncodingFailed(name), error);
    // No result with an empty error means nothing fitted. A non-empty error means FFmpeg failed,
    // and blurring is not tried.
    std::optional<FittedStill> fitted = FitToBudget(*frame, target.original, target.byteLimit, error);
    int radius = 0;
    if (!fitted && error.empty()) {
        radius = SofteningRadius(*frame, target, error);
        if (radius > 0) {
            // SofteningRadius keeps none of its frames, so the chosen radius is applied again. Its
            // settings then come from a full fit, not from the coarsest-quantiser check.
            FramePtr soft = Soften(*frame, radius);
            if (!soft) return Problem(messages::EncodingFailed(name), ErrorText(AVERROR(ENOMEM)));
            fitted = FitToBudget(*soft, target.original, target.byteLimit, error);
        }
    }
    // A failure is reported before the no-fit case. This also covers an error from SofteningRadius
    // that left radius 0.
    if (!error.empty()) return Problem(messages::EncodingFailed(name), error);
    if (!fitted) return Problem(messages::CannotFit(name, target.byteLimit));

    // Read back what the encoder made rather than trusting the settings.
    const std::optional<SequenceParameters> made = ReadSequenceParameters(fitted->bytes.data(), fitted->bytes.size());
    if (!made || !HasSameStillFormat(*made, target.original)) {
        return Problem(messages::EncodingFailed(name), "the encoded still differs from the original's format");
    }
    ConvertedStill still{std::move(fitted->bytes), true, fitted->psnr, radius > 0,
                         fitted->settings.Describe(target.original.mpegVersion)};
    if (still.softened) {
        still.settings += ", softened with radius " + std::to_string(radius);
        // The fitted PSNR was measured against the blurred frame, so it is measured again against
        // the unblurred slot frame.
        const std::optional<double> psnr = MeasurePsnr(*frame, still.bytes);
        if (!psnr) return Problem(messages::EncodingFailed(name), "the encoded still does not decode");
        still.psnr = *psnr;
    }
    // The placement is taken from the file's picture, not the scaled frame, so the source size is
    // given in the file's pixels.
    const SlotPlacement placement = PlacementOf(picture, target);
    still.enlarged = IsMuchEnlarged(placement);
    still.sourceWidth = placement.source.width;
    still.sourceHeight = placement.source.height;
    return {std::move(still), {}, {}};
}

}  // namespace

ConvertOutcome ConvertPicture(const uint8_t* fileBytes, size_t size, const SlotTarget& target) {
    return ConvertPicture(fileBytes, size, target, InputLimits{});
}

ConvertOutcome ConvertPicture(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                              const InputLimits& limits) {
    // The slot is checked before the file is read, so a bad slot is reported whatever the file
    // holds.
    if (const std::optional<std::string> why = UnusableOriginal(target)) {
        return Problem(*why);
    }
    PictureRead read = ReadFirstPicture(fileBytes, size, limits);
    if (!read.picture) return Problem(DescribeReadFailure(read.failure, size, target, limits), read.failure.detail);
    if (std::optional<ConvertedStill> copied = CopiedStill(*read.picture, target)) return {std::move(copied), {}, {}};
    return Reencode(*read.picture->frame, target);
}

}  // namespace tavix::media
