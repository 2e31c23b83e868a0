#include "media/side_by_side.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace tavix::media {

void RunSideBySide(const std::vector<std::function<void()>>& jobs) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t job = next++; job < jobs.size(); job = next++) jobs[job]();
    };
    // What the second thread threw (out of memory) is thrown again here, once
    // both have stopped.
    std::exception_ptr helperFailure;
    std::thread helper;
    if (jobs.size() > 1 && std::thread::hardware_concurrency() != 1) {
        try {
            helper = std::thread([&] {
                try {
                    work();
                } catch (...) {
                    helperFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the calling thread does it all.
        }
    }
    try {
        work();
    } catch (...) {
        if (helper.joinable()) helper.join();
        throw;
    }
    if (helper.joinable()) helper.join();
    if (helperFailure) std::rethrow_exception(helperFailure);
}

}  // namespace tavix::media
