#include "ui/media_loading.h"

#include <string>

#include "media/media_access.h"
#include "media/still_access.h"

MediaLoading::~MediaLoading() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (loader_.joinable()) loader_.join();
}

void MediaLoading::Start() {
    if (loader_.joinable()) return;
    loader_ = std::thread([this] {
        std::string problem;
        tavix::media::StillDecoderLibrary(problem);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return mediaModuleDue_ || stopping_; });
            if (stopping_) return;
        }
        tavix::media::MediaLibrary(problem);
    });
}

void MediaLoading::MediaModuleDue() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        mediaModuleDue_ = true;
    }
    changed_.notify_all();
}
