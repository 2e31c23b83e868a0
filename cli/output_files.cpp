/*
 * Path helpers and the two output writers of tavix-pic. Paths arrive as UTF-8 strings and go
 * through PathFromUtf8. The checks use error_code overloads, so a filesystem error gives false
 * instead of throwing. Both writers hand the core's WriteResult to Report, which turns a failure
 * into a warning through the front end.
 */
#include "cli/output_files.h"

#include <system_error>

#include "core/file_io.h"
#include "core/image_read_back.h"
#include "core/messages.h"

namespace tavix::cli {
namespace fs = std::filesystem;

std::string Utf8FromPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    // The UTF-8 code units are copied byte for byte into a char string.
    return std::string(text.begin(), text.end());
}

bool IsExistingFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(PathFromUtf8(path), error);
}

bool CanBeCreated(const std::string& path) {
    const fs::path target = PathFromUtf8(path);
    // An empty path names no file at all.
    if (target.empty()) return false;
    std::error_code error;
    // status follows links: a link to a device is as bad as the device.
    const fs::file_status status = fs::status(target, error);
    // A target that does not exist passes this check; only an existing non-regular file is
    // refused.
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    const fs::path folder = target.parent_path();
    // A bare file name has an empty parent and is written in the current folder.
    return folder.empty() || fs::is_directory(folder, error);
}

namespace {

// Shows why a write failed, followed by the path; true when it did not.
bool Report(WriteResult result, const std::string& path, FrontEnd& frontEnd) {
    const char* problem = messages::WriteFailure(result, messages::kFileCannotOpen);
    // No message from WriteFailure means the write succeeded.
    if (!problem) return true;
    frontEnd.ShowMessage(std::string(problem) + " " + path, messages::kErrorCaption, MessageIcon::Warning);
    return false;
}

}  // namespace

bool WriteOutputFile(const std::string& path, const uint8_t* data, size_t size, FrontEnd& frontEnd) {
    return Report(WriteFileAtomically(path, data, size), path, frontEnd);
}

bool WriteImageOutputFile(const std::string& path, const EditorState& state, FrontEnd& frontEnd) {
    return Report(WriteImageFileChecked(path, state), path, frontEnd);
}

}  // namespace tavix::cli
