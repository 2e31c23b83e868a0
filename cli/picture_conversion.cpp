#include "cli/picture_conversion.h"

#include <cstdio>

#include "cli/image_report.h"
#include "cli/media_access.h"
#include "core/messages.h"
#include "media/slot_picture.h"

namespace tavix::cli {
namespace {

std::string ReportLine(PictureKind kind, const std::string& path, const media::SlotPicture& picture) {
    std::string how = "原样使用";
    if (picture.originalUnknown) {
        how = "原画面参数无法读取，原样使用";
    } else if (picture.reencoded) {
        char quality[96];
        std::snprintf(quality, sizeof quality, "已转换, PSNR %.2f dB%s", picture.psnr,
                      picture.softened ? ", 已柔化才能放下" : "");
        how = quality;
    }
    return std::string(PictureName(kind)) + ": " + path + " -> " + media::GroupedNumber(picture.bytes.size()) + " / " +
           media::GroupedNumber(SlotCapacity(kind)) + " 字节, " + how + "\n";
}

}  // namespace

std::optional<PreparedPicture> PreparePicture(const EditorState& state, PictureKind kind, const std::string& path,
                                              FrontEnd& frontEnd) {
    media::SlotPictureOutcome outcome = media::PrepareSlotPicture(state, kind, path, ConvertThroughMediaLibrary);
    if (!outcome.picture) {
        frontEnd.ShowMessage(outcome.problem, messages::kErrorCaption, MessageIcon::Warning);
        return std::nullopt;
    }
    PreparedPicture prepared{{}, ReportLine(kind, path, *outcome.picture)};
    prepared.bytes = std::move(outcome.picture->bytes);
    return prepared;
}

}  // namespace tavix::cli
