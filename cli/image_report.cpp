#include "cli/image_report.h"

namespace tavix::cli {

ImageReport DescribeOpenImage(const EditorState& state) {
    ImageReport report{state.profile, state.H, state.D, state.K, {}, state.tailLength, InspectChecksums(state)};
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        const uint32_t size = PictureSize(state, kind);
        report.pictures[k] =
            PictureReport{kind, state.ranges[k], size, ReadPictureDimensions(state.pictures[k].get(), size)};
    }
    return report;
}

}  // namespace tavix::cli
