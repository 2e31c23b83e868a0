// FFmpeg's part, loaded off the interface thread once the window is mapped,
// in the order the window needs it: first the still decoder that a
// dump's thumbnails wait for, then, once they are drawn, the whole media
// module that only conversions need. On two cores, loading the second while
// the thumbnails decode and draw would take the core they need and the
// dynamic loader's lock the first load needs. A conversion asked for sooner
// loads the media module itself (MediaLibrary waits for a load under way).
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class MediaLoading {
public:
    MediaLoading() = default;
    MediaLoading(const MediaLoading&) = delete;
    MediaLoading& operator=(const MediaLoading&) = delete;
    // Waits for a load under way; a media module not yet due is not loaded.
    ~MediaLoading();

    // Starts the thread, which loads the still decoder; once only.
    void Start();
    // The media module may load now, after the still decoder.
    void MediaModuleDue();

private:
    std::thread loader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool mediaModuleDue_ = false;
    bool stopping_ = false;
};
