/*
 * Runs one loader thread that hands the still decoder to the caller and then waits on the
 * condition variable until MediaModuleDue or the destructor sets its flag under the mutex. The
 * destructor wakes the thread and joins it, so a thread still waiting exits without loading the
 * media module.
 */
#include "ui/media_loading.h"

#include <string>
#include <system_error>
#include <utility>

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

bool MediaLoading::Start(std::function<void(const tavix::media::StillFunctions*)> stillDecoderIn) {
    if (loader_.joinable()) return false;
    try {
        loader_ = std::thread([this, stillDecoderIn = std::move(stillDecoderIn)] {
            std::string problem;
            stillDecoderIn(tavix::media::StillDecoderLibrary(problem));
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // A flag set before the wait starts is seen at once, so MediaModuleDue may come
                // early.
                changed_.wait(lock, [this] { return mediaModuleDue_ || stopping_; });
                if (stopping_) return;
            }
            tavix::media::MediaLibrary(problem);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void MediaLoading::MediaModuleDue() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        mediaModuleDue_ = true;
    }
    changed_.notify_all();
}
