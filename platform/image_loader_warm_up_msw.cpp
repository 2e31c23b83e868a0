#include "platform/image_loader_warm_up.h"

namespace afx {

// Windows draws the marks of its check boxes and radio buttons itself, with
// nothing to load for them.
ImageLoaderWarmUp::ImageLoaderWarmUp() = default;

ImageLoaderWarmUp::~ImageLoaderWarmUp() = default;

}  // namespace afx
