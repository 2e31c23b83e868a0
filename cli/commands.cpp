#include "cli/commands.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/console.h"
#include "cli/image_report.h"
#include "cli/json_report.h"
#include "cli/output_files.h"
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
    if (ReadImage(state, line.image) == ReadResult::CannotOpen) {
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

// A picture the user did not name is the open image's own, taken from memory.
PicturesInMemory ChoosePictures(const CommandLine& line, EditorState& state) {
    PicturesInMemory inMemory;
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        if (line.pictures[k]) {
            state.picturePaths[k] = *line.pictures[k];
        } else {
            inMemory[k] = PictureBytes{state.pictures[k].get(), PictureSize(state, kind)};
        }
        state.pictureChosen[k] = true;
    }
    return inMemory;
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
    std::array<Output, kPictureCount + 1> outputs;
    for (PictureKind kind : kAllPictures) {
        outputs[Index(kind)] = {PathInFolder(line.directory, PictureFileName(kind)), state.pictures[Index(kind)].get(),
                                PictureSize(state, kind)};
    }
    outputs[kPictureCount] = {PathInFolder(line.directory, kBlockFileName), state.block.get(), state.D};
    // All four names are checked first: a folder named block.bin must not
    // stop the extract after three files have been replaced.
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
    const PicturesInMemory inMemory = ChoosePictures(line, state);
    ComposeFrontEnd composeFrontEnd(frontEnd);
    if (!Compose(state, composeFrontEnd, inMemory)) return ExitStatus::Failed;
    // The whole image was read before, so the output may be the input file itself.
    if (!WriteOutputFile(line.output, state.image.get(), state.profile.imageSize, frontEnd)) {
        return ExitStatus::Failed;
    }
    frontEnd.ShowMessage(tool_messages::kComposedImageWritten + line.output, messages::kSuccessCaption,
                         MessageIcon::None);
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
    if (state.imageBytesRead != state.profile.imageSize || state.imageFileLonger) {
        ShowError(frontEnd, tool_messages::kImageSizeMismatch);
        return ExitStatus::Failed;
    }
    return allMatch ? ExitStatus::Done : ExitStatus::Failed;
}

}  // namespace tavix::cli
