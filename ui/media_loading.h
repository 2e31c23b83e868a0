// FFmpeg's part, loaded off the interface thread once the window is mapped,
// in the order the window needs it: first the still decoder that a
// dump's thumbnails wait for, then, once they are drawn, the whole media
// module that only conversions need. On two cores, loading the second while
// the thumbnails decode and draw would take the core they need and the
// dynamic loader's lock the first load needs. A conversion asked for sooner
// loads the media module itself (MediaLibrary waits for a load under way).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "media/still_functions.h"

class MediaLoading {
public:
    MediaLoading() = default;
    MediaLoading(const MediaLoading&) = delete;
    MediaLoading& operator=(const MediaLoading&) = delete;
    // Waits for a load under way; a media module not yet due is not loaded.
    ~MediaLoading();

    // Starts the thread, once only: it loads the still decoder and hands
    // it to stillDecoderIn (null when it did not load). False when no
    // thread could be had: each part then loads where it is first needed.
    bool Start(std::function<void(const tavix::media::StillFunctions*)> stillDecoderIn);
    bool Started() const { return loader_.joinable(); }
    // The media module may load now, after the still decoder.
    void MediaModuleDue();

private:
    std::thread loader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool mediaModuleDue_ = false;
    bool stopping_ = false;
};
