/*
 * Turns a file the user picked into the still for one picture slot. PrepareSlotPicture checks the
 * file and reads it under the input limits, then reads the slot's current sequence header. It
 * takes the file as it is when that header cannot be read, or when StillAsItIs accepts the file as
 * a bare still. Otherwise it hands the file to the injected converter. Each refusal comes back as
 * an outcome with no picture and a message naming the picture.
 */
#include "media/slot_picture.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/file_io.h"
#include "core/messages.h"
#include "core/translation.h"
#include "media/media_messages.h"
#include "media/sequence_parameters.h"
#include "media/ready_still.h"

namespace tavix::media {
namespace {

// Indexed by Index(kind), with one message for each of the kPictureCount kinds.
constexpr Message kCannotOpen[kPictureCount] = {tavix::messages::kBootFileCannotOpen,
                                                    tavix::messages::kMenuFileCannotOpen,
                                                    tavix::messages::kBroadcastFileCannotOpen};

// Sets only the problem and its detail; the picture stays empty, which is what callers test.
SlotPictureOutcome Problem(std::string text, std::string detail = {}) {
    return {std::nullopt, std::move(text), std::move(detail)};
}

}  // namespace

const char* PictureTitle(PictureKind kind) {
    switch (kind) {
        case PictureKind::BootPicture: return Message("开机画面");
        case PictureKind::MenuBackground: return Message("菜单背景");
        case PictureKind::BroadcastBackground: return Message("广播背景");
    }
    // Reached only for a value outside the enumeration.
    return "";
}

const char* PictureInSentence(PictureKind kind) {
    // Other languages may write a name inside a sentence otherwise than as a
    // title (English: "boot picture" against "Boot picture").
    switch (kind) {
        case PictureKind::BootPicture: return Message("picture name in a sentence", "开机画面");
        case PictureKind::MenuBackground: return Message("picture name in a sentence", "菜单背景");
        case PictureKind::BroadcastBackground: return Message("picture name in a sentence", "广播背景");
    }
    return "";
}

// A comma goes before each digit that has a multiple of three digits after it: 1234567 gives
// "1,234,567", while 999 and 0 get none.
std::string GroupedNumber(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

SlotPictureOutcome PrepareSlotPicture(const EditorState& state, PictureKind kind, const std::string& path,
                                      PictureConverter convert) {
    // Uses the default shaping (a 4:3 screen with bars) and the slot's whole capacity as the byte
    // limit.
    return PrepareSlotPicture(state, kind, path, convert, PictureShaping{}, SlotCapacity(kind));
}

SlotPictureOutcome PrepareSlotPicture(const EditorState& state, PictureKind kind, const std::string& path,
                                      PictureConverter convert, const PictureShaping& shaping, size_t byteLimit) {
    // Default limits, so the same file-size cap applies whichever front end calls.
    const InputLimits limits;
    const int k = Index(kind);
    const std::filesystem::path file = PathFromUtf8(path);
    std::error_code error;
    // A missing file, a directory or any filesystem error all give the same cannot-open message.
    if (!std::filesystem::is_regular_file(file, error)) return Problem(kCannotOpen[k]);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return Problem(kCannotOpen[k]);
    // The size is checked before the buffer is allocated, so an oversized file is never read into
    // memory.
    if (size > limits.maxFileBytes) {
        return Problem(messages::FileTooLarge(PictureInSentence(kind), static_cast<size_t>(size), limits));
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream stream(file, std::ios::binary);
    // A short read fails the stream, so a partly filled buffer is never used.
    if (!stream || !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return Problem(kCannotOpen[k]);
    }

    // The slot's current picture in the editor state supplies the geometry to convert to.
    const std::optional<SequenceParameters> original =
        ReadSequenceParameters(state.pictures[k].get(), PictureSize(state, kind));
    // Without the original's header there is nothing to convert to: the file
    // goes in as it is, and compose says whether it is a still that fits.
    if (!original) {
        SlotPicture asIs;
        asIs.bytes = std::move(bytes);
        asIs.originalUnknown = true;
        return {std::move(asIs), {}, {}};
    }
    // A bare still that StillAsItIs rejects falls through to conversion rather than failing.
    if (IsBareStill(bytes.data(), bytes.size())) {
        if (std::optional<std::vector<uint8_t>> still = StillAsItIs(bytes, *original, byteLimit)) {
            SlotPicture asIs;
            asIs.bytes = std::move(*still);
            return {std::move(asIs), {}, {}};
        }
    }
    const SlotTarget target{*original, byteLimit, PictureInSentence(kind), shaping.screen, shaping.fit};
    // The converter's problem and detail pass through unchanged. On success its fields are copied
    // into SlotPicture with originalUnknown set to false.
    ConvertOutcome outcome = convert(bytes.data(), bytes.size(), target, limits);
    if (!outcome.still) return Problem(std::move(outcome.problem), std::move(outcome.detail));
    ConvertedStill& still = *outcome.still;
    return {SlotPicture{std::move(still.bytes), still.reencoded, still.psnr, still.softened, false, still.enlarged,
                        still.sourceWidth, still.sourceHeight},
            {},
            {}};
}

}  // namespace tavix::media
