// Brings the toolkit's image loading in, on a thread of its own, while the
// toolkit starts on the main thread: the first dialog then finds it ready.
#pragma once

#include <thread>

namespace afx {

class ImageLoaderWarmUp {
public:
    ImageLoaderWarmUp();
    ~ImageLoaderWarmUp();
    ImageLoaderWarmUp(const ImageLoaderWarmUp&) = delete;
    ImageLoaderWarmUp& operator=(const ImageLoaderWarmUp&) = delete;

private:
    std::thread m_thread;
};

}  // namespace afx
