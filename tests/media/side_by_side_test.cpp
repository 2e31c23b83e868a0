/*
 * Checks RunSideBySide on job lists of 0, 1, 2 and 7 jobs, each of which must run exactly once. An
 * exception thrown by the job at index 0, 1 or 3 of four must come back out of the call as a
 * std::runtime_error.
 */
#include "media/side_by_side.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tavix::media {
namespace {

TEST(RunSideBySide, RunsEveryJobExactlyOnceWhateverTheirNumber) {
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}}) {
        std::vector<int> runs(count, 0);
        std::vector<std::function<void()>> jobs;
        // Each job bumps only its own element, so a skipped or repeated job shows up as a count
        // other than 1.
        for (size_t i = 0; i < count; ++i) jobs.emplace_back([&runs, i] { ++runs[i]; });
        RunSideBySide(jobs);
        EXPECT_EQ(runs, std::vector<int>(count, 1)) << count << " jobs";
    }
}

TEST(RunSideBySide, ThrowsWhatAJobThrewOnEitherThreadOnceBothHaveStopped) {
    for (size_t failing : {size_t{0}, size_t{1}, size_t{3}}) {
        std::vector<std::function<void()>> jobs(4, [] {});
        jobs[failing] = [] { throw std::runtime_error("out of memory"); };
        EXPECT_THROW(RunSideBySide(jobs), std::runtime_error) << "job " << failing;
    }
}

}  // namespace
}  // namespace tavix::media
