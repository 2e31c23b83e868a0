// The picture strip's worker thread on its own: outcomes come back in the
// order the jobs were given, each with its generation; a job dropped before
// it starts never runs, one dropped while it runs ends; what a job throws is
// thrown where its outcome is taken; and the window is told of each outcome
// until it says it goes.
#include <atomic>
#include <future>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "ui/strip_work.h"

namespace {

// An outcome that names its job.
StripJob Numbered(unsigned number) {
    return [number] { return StripWorkOutcome{FittedBlock{number, {}, {}}}; };
}

unsigned NumberOf(const StripWorker::Finished& finished) { return std::get<FittedBlock>(finished.outcome).atChange; }

// A job that says when it starts and ends only when released.
struct HeldJob {
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    StripJob Job(unsigned number) {
        return [this, number] {
            started.set_value();
            released.wait();
            return StripWorkOutcome{FittedBlock{number, {}, {}}};
        };
    }
};

TEST(StripWorker, HandsBackEachOutcomeInTheOrderGivenWithItsGenerationAndTellsOfEach) {
    std::atomic<int> told{0};
    StripWorker worker([&] { ++told; });
    const std::vector<std::pair<unsigned, unsigned>> jobs = {{7, 1}, {8, 2}, {12, 3}};  // generation, number
    for (const auto& [generation, number] : jobs) worker.Add(generation, Numbered(number));
    for (const auto& [generation, number] : jobs) {
        const std::optional<StripWorker::Finished> finished = worker.WaitAndTake();
        ASSERT_TRUE(finished);
        EXPECT_EQ(finished->generation, generation);
        EXPECT_EQ(NumberOf(*finished), number);
    }
    EXPECT_EQ(told, 3);
    EXPECT_FALSE(worker.Take());
    EXPECT_FALSE(worker.WaitAndTake()) << "no job left to wait for";
}

TEST(StripWorker, AJobDroppedBeforeItStartsNeverRunsAndOneDroppedWhileItRunsEnds) {
    StripWorker worker([] {});
    HeldJob first;
    std::atomic<bool> secondRan{false};
    worker.Add(1, first.Job(1));
    worker.Add(2, [&] {
        secondRan = true;
        return StripWorkOutcome{FittedBlock{2, {}, {}}};
    });
    worker.Add(3, Numbered(3));
    first.started.get_future().wait();
    worker.Drop(1);
    worker.Drop(2);
    first.release.set_value();

    std::vector<unsigned> generations;
    while (std::optional<StripWorker::Finished> finished = worker.WaitAndTake()) generations.push_back(finished->generation);
    EXPECT_EQ(generations, (std::vector<unsigned>{1, 3}));
    EXPECT_FALSE(secondRan);
}

TEST(StripWorker, WhatAJobThrewIsThrownWhereItsOutcomeIsTakenAndTheNextJobStillRuns) {
    StripWorker worker([] {});
    worker.Add(1, []() -> StripWorkOutcome { throw std::runtime_error("out of room"); });
    worker.Add(2, Numbered(2));
    EXPECT_THROW(worker.WaitAndTake(), std::runtime_error);
    const std::optional<StripWorker::Finished> next = worker.WaitAndTake();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->generation, 2u);
}

TEST(StripWorker, OnceStoppedFromNotifyingItNeverTellsOfAnOutcomeAgain) {
    std::atomic<int> told{0};
    StripWorker worker([&] { ++told; });
    HeldJob running;
    worker.Add(1, running.Job(1));
    running.started.get_future().wait();
    worker.StopNotifying();
    running.release.set_value();
    ASSERT_TRUE(worker.WaitAndTake());
    EXPECT_EQ(told, 0);
}

}  // namespace
