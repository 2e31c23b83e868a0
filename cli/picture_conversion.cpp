#include "cli/picture_conversion.h"

#include <algorithm>
#include <cstdio>

#include "cli/console.h"
#include "cli/image_report.h"
#include "media/media_access.h"
#include "core/messages.h"
#include "core/translation.h"
#include "media/slot_picture.h"

namespace tavix::cli {

std::optional<media::BlockChoice> PreparePicture(const EditorState& state, PictureKind kind, const std::string& path,
                                                 const media::PictureShaping& shaping, FrontEnd& frontEnd) {
    media::SlotPictureOutcome outcome =
        media::PrepareSlotPicture(state, kind, path, media::ConvertThroughMediaLibrary, shaping, SlotCapacity(kind));
    if (!outcome.picture) {
        frontEnd.ShowMessage(outcome.problem, messages::kErrorCaption, MessageIcon::Warning);
        PrintDetailLine(outcome.detail);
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
    // Items of a list after the sizes: other languages may write them in
    // lower case there.
    std::string how = Message("item of a list", "原样使用");
    if (picture.originalUnknown) {
        how = Message("item of a list", "原画面参数无法读取，原样使用").Text();
    } else if (picture.enlarged) {
        // Its PSNR is measured against the enlarged picture: it would promise
        // a sharpness the television will not show.
        how = FillIn(Message("已转换, 原图仅 %1, 放大后会模糊"),
                     {std::to_string(picture.sourceWidth) + "×" + std::to_string(picture.sourceHeight)});
    } else if (picture.reencoded) {
        char psnr[32];
        std::snprintf(psnr, sizeof psnr, "%.2f dB", picture.psnr);
        how = FillIn(Message("已转换, PSNR %1"), {psnr});
    }
    if (picture.reencoded && picture.softened) how = FillIn(Message("%1, 已柔化才能放下"), {how});
    return FillIn(Message("%1: %2 -> %3 / %4 字节, %5\n"),
                  {PictureName(kind), choice.path, media::GroupedNumber(picture.bytes.size()),
                   media::GroupedNumber(SlotCapacity(kind)), how});
}

std::string BlockReportLine(const EditorState& state, uint32_t codedSize) {
    return FillIn(Message("图片区压缩后: %1 / %2 字节\n"),
                  {media::GroupedNumber(codedSize), media::GroupedNumber(state.profile.codedBlockLimit)});
}

}  // namespace tavix::cli
