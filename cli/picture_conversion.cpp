#include "cli/picture_conversion.h"

#include <algorithm>
#include <cstdio>

#include "cli/image_report.h"
#include "media/media_access.h"
#include "core/messages.h"
#include "media/slot_picture.h"

namespace tavix::cli {

std::optional<media::BlockChoice> PreparePicture(const EditorState& state, PictureKind kind, const std::string& path,
                                                 const media::PictureShaping& shaping, FrontEnd& frontEnd) {
    media::SlotPictureOutcome outcome =
        media::PrepareSlotPicture(state, kind, path, media::ConvertThroughMediaLibrary, shaping, SlotCapacity(kind));
    if (!outcome.picture) {
        frontEnd.ShowMessage(outcome.problem, messages::kErrorCaption, MessageIcon::Warning);
        return std::nullopt;
    }
    return media::BlockChoice{path, std::move(*outcome.picture), shaping};
}

bool FitPicturesToBlock(const EditorState& state, PreparedPictures& pictures, std::optional<uint32_t>& codedSize,
                        FrontEnd& frontEnd) {
    // Only converted stills can be made smaller. With none, measuring the
    // block would be an encode as long as compose's own, which says itself
    // by how much a block is too large.
    const bool anyConverted = std::any_of(pictures.begin(), pictures.end(), [](const auto& choice) {
        return choice && choice->picture.reencoded;
    });
    if (!anyConverted) return true;
    const media::BlockFit fit = media::FitChoicesToBlock(state, pictures, media::ConvertThroughMediaLibrary);
    codedSize = fit.codedSize;
    if (fit.problem.empty()) return true;
    frontEnd.ShowMessage(fit.problem, messages::kErrorCaption, MessageIcon::Warning);
    return false;
}

std::string PictureReportLine(PictureKind kind, const media::BlockChoice& choice) {
    const media::SlotPicture& picture = choice.picture;
    std::string how = "原样使用";
    if (picture.originalUnknown) {
        how = "原画面参数无法读取，原样使用";
    } else if (picture.enlarged) {
        // Its PSNR is measured against the enlarged picture: it would promise
        // a sharpness the television will not show.
        how = "已转换, 原图仅 " + std::to_string(picture.sourceWidth) + "×" + std::to_string(picture.sourceHeight) +
              ", 放大后会模糊" + (picture.softened ? ", 已柔化才能放下" : "");
    } else if (picture.reencoded) {
        char quality[96];
        std::snprintf(quality, sizeof quality, "已转换, PSNR %.2f dB%s", picture.psnr,
                      picture.softened ? ", 已柔化才能放下" : "");
        how = quality;
    }
    return std::string(PictureName(kind)) + ": " + choice.path + " -> " + media::GroupedNumber(picture.bytes.size()) +
           " / " + media::GroupedNumber(SlotCapacity(kind)) + " 字节, " + how + "\n";
}

std::string BlockReportLine(const EditorState& state, uint32_t codedSize) {
    return "图片区压缩后: " + media::GroupedNumber(codedSize) + " / " +
           media::GroupedNumber(state.profile.codedBlockLimit) + " 字节\n";
}

}  // namespace tavix::cli
