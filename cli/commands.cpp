#include "cli/commands.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/console.h"
#include "cli/image_report.h"
#include "cli/json_report.h"
#include "media/media_access.h"
#include "cli/output_files.h"
#include "cli/picture_conversion.h"
#include "cli/text_report.h"
#include "cli/tool_messages.h"
#include "core/checksums.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/picture_block.h"

namespace tavix::cli {
namespace {

void ShowError(FrontEnd& frontEnd, const std::string& text) {
    frontEnd.ShowMessage(text, messages::kErrorCaption, MessageIcon::Warning);
}

// --size when given; otherwise a file of exactly 2 MiB is a 2 MiB image and
// any other file (or one whose size cannot be learnt) a 1 MiB image.
FlashSize ChooseFlashSize(const std::optional<FlashSize>& requested, const std::string& imagePath) {
    if (requested) return *requested;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(imagePath), error);
    return !error && size == kImageSize2M ? FlashSize::TwoMiB : FlashSize::OneMiB;
}

// Applies the profile and reads the image, with the editor's message when
// the file cannot be read.
bool ReadImageFile(EditorState& state, const CommandLine& line, FrontEnd& frontEnd) {
    state.sizeChoice = ChooseFlashSize(line.size, line.image);
    ApplyProfile(state);
    state.binPath = line.image;
    // The tool opens one image and stops when it cannot be read.
    if (ReadImage(state, line.image, ImageReadMode::StraightIntoImage) == ReadResult::CannotOpen) {
        ShowError(frontEnd, messages::kBinFileCannotOpen);
        return false;
    }
    return true;
}

// Reads the image, then locates, decodes and splits its picture block, in the
// order the editor's open command uses, so that both report the same messages.
bool OpenImage(EditorState& state, const CommandLine& line, FrontEnd& frontEnd) {
    if (!ReadImageFile(state, line, frontEnd)) return false;
    if (!LocatePictureBlock(state, frontEnd)) {
        ShowError(frontEnd, messages::kPictureAreaNotFound);
        return false;
    }
    return true;
}

bool CheckOutputPath(const std::string& path, FrontEnd& frontEnd) {
    if (CanBeCreated(path)) return true;
    ShowError(frontEnd, std::string(messages::kFileCannotOpen) + " " + path);
    return false;
}

std::string PathInFolder(const std::string& folder, const char* name) {
    return Utf8FromPath(PathFromUtf8(folder) / name);
}

// The pictures the user named, each made into a still for its slot and the
// converted ones fitted to the coded block together; a picture not named is
// the open image's own, taken from memory. Each named picture's line is
// printed whether compose goes on or stops here.
struct ChosenPictures {
    PreparedPictures prepared;
    PicturesInMemory inMemory;
};

void PrintPictureLines(const PreparedPictures& prepared) {
    for (PictureKind kind : kAllPictures) {
        if (const std::optional<media::BlockChoice>& picture = prepared[Index(kind)]) {
            PrintToStandardOutput(PictureReportLine(kind, *picture));
        }
    }
}

bool ChoosePictures(const CommandLine& line, EditorState& state, ChosenPictures& chosen, FrontEnd& frontEnd) {
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        if (!line.pictures[k]) continue;
        state.picturePaths[k] = *line.pictures[k];
        chosen.prepared[k] = PreparePicture(state, kind, *line.pictures[k], {line.screen, line.fit}, frontEnd);
        if (!chosen.prepared[k]) {
            PrintPictureLines(chosen.prepared);
            return false;
        }
        state.pictureChosen[k] = true;
    }
    std::optional<uint32_t> codedSize;
    const bool fits = FitPicturesToBlock(state, chosen.prepared, codedSize, frontEnd);
    PrintPictureLines(chosen.prepared);
    if (!fits) {
        if (codedSize) PrintToStandardOutput(BlockReportLine(state, *codedSize));
        return false;
    }
    chosen.inMemory = AllInMemory(media::BlockPictures(state, chosen.prepared));
    return true;
}

// The core's success message asks the user to save the image. The tool saves
// it itself, so it reports success only once the file is written.
class ComposeFrontEnd final : public FrontEnd {
public:
    explicit ComposeFrontEnd(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
        if (caption != messages::kSuccessCaption) frontEnd_.ShowMessage(text, caption, icon);
    }
    void SetPictureDisplay(PictureKind kind, const std::string& text) override {
        frontEnd_.SetPictureDisplay(kind, text);
    }

private:
    FrontEnd& frontEnd_;
};

}  // namespace

ExitStatus RunInfo(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!OpenImage(state, line, frontEnd)) return ExitStatus::Failed;
    const ImageReport report = DescribeOpenImage(state);
    PrintToStandardOutput(line.json ? FormatInfoJson(report) : FormatInfoText(report));
    return ExitStatus::Done;
}

ExitStatus RunExtract(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!OpenImage(state, line, frontEnd)) return ExitStatus::Failed;
    if (!IsExistingFolder(line.directory)) {
        ShowError(frontEnd, tool_messages::kFolderMissing + line.directory);
        return ExitStatus::Failed;
    }
    struct Output {
        std::string path;
        const uint8_t* data;
        uint32_t size;
    };
    std::vector<Output> outputs;
    for (PictureKind kind : kAllPictures) {
        outputs.push_back({PathInFolder(line.directory, PictureFileName(kind)), state.pictures[Index(kind)].get(),
                           PictureSize(state, kind)});
    }
    outputs.push_back({PathInFolder(line.directory, kBlockFileName), state.block.get(), state.D});
    // Each picture as the box shows it, at its coded size: edited and brought
    // back, it keeps its geometry.
    std::array<std::vector<uint8_t>, kPictureCount> pngs;
    if (line.png) {
        std::string problem;
        std::string detail;
        const media::MediaFunctions* media = media::MediaLibrary(problem, &detail);
        if (!media) {
            ShowError(frontEnd, problem);
            PrintDetailLine(detail);
            return ExitStatus::Failed;
        }
        for (PictureKind kind : kAllPictures) {
            const int k = Index(kind);
            const media::DecodeOutcome decoded =
                media->decodeStill(state.pictures[k].get(), PictureSize(state, kind), {});
            if (!decoded.still) {
                ShowError(frontEnd, tool_messages::kPictureNotDecodable + std::string(PictureName(kind)) + ": " +
                                        decoded.problem);
                PrintDetailLine(decoded.detail);
                return ExitStatus::Failed;
            }
            media::PngOutcome png = media->encodePng(decoded.still->image);
            if (!png.bytes) {
                ShowError(frontEnd, png.problem);
                PrintDetailLine(png.detail);
                return ExitStatus::Failed;
            }
            pngs[k] = std::move(*png.bytes);
            outputs.push_back({PathInFolder(line.directory, PngFileName(kind)), pngs[k].data(),
                               static_cast<uint32_t>(pngs[k].size())});
        }
    }
    // All names are checked first: a folder named block.bin must not stop
    // the extract after three files have been replaced.
    for (const Output& output : outputs) {
        if (!CheckOutputPath(output.path, frontEnd)) return ExitStatus::Failed;
    }
    for (const Output& output : outputs) {
        if (!WriteOutputFile(output.path, output.data, output.size, frontEnd)) return ExitStatus::Failed;
    }
    return ExitStatus::Done;
}

ExitStatus RunCompose(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!OpenImage(state, line, frontEnd)) return ExitStatus::Failed;
    if (!CheckOutputPath(line.output, frontEnd)) return ExitStatus::Failed;
    ChosenPictures chosen;
    if (!ChoosePictures(line, state, chosen, frontEnd)) return ExitStatus::Failed;
    ComposeFrontEnd composeFrontEnd(frontEnd);
    if (!Compose(state, composeFrontEnd, chosen.inMemory)) return ExitStatus::Failed;
    // The whole image was read before, so the output may be the input file itself.
    if (!WriteImageOutputFile(line.output, state, frontEnd)) return ExitStatus::Failed;
    PrintToStandardOutput(BlockReportLine(state, state.K));
    frontEnd.ShowMessage(tool_messages::kComposedImageWritten + line.output, messages::kSuccessCaption,
                         MessageIcon::None);
    return ExitStatus::Done;
}

// The still that compose would put in the slot, written on its own so that
// the user can look at it first; the image is not changed.
ExitStatus RunConvert(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!OpenImage(state, line, frontEnd)) return ExitStatus::Failed;
    if (!CheckOutputPath(line.output, frontEnd)) return ExitStatus::Failed;
    for (PictureKind kind : kAllPictures) {
        const std::optional<std::string>& path = line.pictures[Index(kind)];
        if (!path) continue;
        const std::optional<media::BlockChoice> picture =
            PreparePicture(state, kind, *path, {line.screen, line.fit}, frontEnd);
        if (!picture) return ExitStatus::Failed;
        const std::vector<uint8_t>& still = picture->picture.bytes;
        if (!WriteOutputFile(line.output, still.data(), still.size(), frontEnd)) return ExitStatus::Failed;
        PrintToStandardOutput(PictureReportLine(kind, *picture));
    }
    return ExitStatus::Done;
}

// Only the checksums count here: an image whose picture block is damaged can
// still be checked.
ExitStatus RunVerify(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!ReadImageFile(state, line, frontEnd)) return ExitStatus::Failed;
    bool allMatch = true;
    for (const ChecksumStatus& status : InspectChecksums(state)) {
        PrintToStandardOutput(FormatChecksumLine(status) + "\n");
        allMatch = allMatch && status.Matches();
    }
    // A file cut short or running on past the chip's size is no image to
    // burn, whatever its checksums say.
    if (!ImageIsOneWholeFile(state)) {
        ShowError(frontEnd, messages::ImageSizeMismatch(state) + "!");
        return ExitStatus::Failed;
    }
    return allMatch ? ExitStatus::Done : ExitStatus::Failed;
}

}  // namespace tavix::cli
