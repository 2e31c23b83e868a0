#include "ui/strip_work.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

namespace {

// What making a still and fitting the block read of the state: each slot's
// picture and range (the picture's sequence header is what a file is
// converted to, and the picture itself goes into the block where nothing is
// chosen), the block's tail, and the layout's limit. The worker reads this
// copy while the interface thread may open another image into the state.
std::shared_ptr<const tavix::EditorState> CopyOfSlotsAndTail(const tavix::EditorState& state) {
    auto copy = std::make_shared<tavix::EditorState>();
    copy->sizeChoice = state.sizeChoice;
    copy->profile = state.profile;
    copy->ranges = state.ranges;
    for (tavix::PictureKind kind : tavix::kAllPictures) {
        const int k = tavix::Index(kind);
        std::memcpy(copy->pictures[k].get(), state.pictures[k].get(),
                    std::min(tavix::PictureSize(state, kind), tavix::kBlockCapacity));
    }
    copy->tailLength = state.tailLength;
    copy->tailValid = state.tailValid;
    std::memcpy(copy->tail.get(), state.tail.get(), std::min(state.tailLength, tavix::kBlockCapacity));
    copy->blockMatchesImage = state.blockMatchesImage;
    return copy;
}

}  // namespace

StripJob MakeStillJob(const tavix::EditorState& state, tavix::PictureKind kind, std::string path,
                      const tavix::media::PictureShaping& shaping, tavix::media::PictureConverter convert) {
    return [image = CopyOfSlotsAndTail(state), kind, path = std::move(path), shaping, convert] {
        return StripWorkOutcome{MadeStill{kind, MakeChosenStill(*image, kind, path, shaping, convert)}};
    };
}

StripJob FitBlockJob(const tavix::EditorState& state, tavix::media::BlockChoices choices, unsigned atChange,
                     tavix::media::PictureConverter convert) {
    return [image = CopyOfSlotsAndTail(state), choices = std::move(choices), atChange, convert]() mutable {
        FittedBlock fitted{atChange, tavix::media::FitChoicesToBlock(*image, choices, convert), {}};
        fitted.choices = std::move(choices);
        return StripWorkOutcome{std::move(fitted)};
    };
}

StripWorker::StripWorker(std::function<void()> outcomeReady) : m_outcomeReady(std::move(outcomeReady)) {}

StripWorker::~StripWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
        m_outcomeReady = nullptr;
    }
    m_jobAdded.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void StripWorker::Add(unsigned generation, StripJob job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({generation, std::move(job)});
    }
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&StripWorker::Work, this);
        } catch (const std::system_error&) {
            // No thread to be had: the job runs here, and the window waits
            // for it as it did before there was a worker.
            std::unique_lock lock(m_mutex);
            Queued next = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_running = true;
            lock.unlock();
            Run(std::move(next));
            return;
        }
    }
    m_jobAdded.notify_one();
}

void StripWorker::Drop(unsigned generation) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_jobs, [generation](const Queued& queued) { return queued.generation == generation; });
}

std::optional<StripWorker::Finished> StripWorker::Take() {
    std::lock_guard lock(m_mutex);
    return TakeLocked();
}

std::optional<StripWorker::Finished> StripWorker::WaitAndTake() {
    std::unique_lock lock(m_mutex);
    m_outcomeAdded.wait(lock, [this] { return !m_done.empty() || (!m_running && m_jobs.empty()); });
    return TakeLocked();
}

void StripWorker::StopNotifying() {
    std::lock_guard lock(m_mutex);
    m_outcomeReady = nullptr;
}

void StripWorker::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_jobAdded.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) return;
        Queued next = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        Run(std::move(next));
        lock.lock();
    }
}

void StripWorker::Run(Queued queued) {
    Done done{queued.generation, std::nullopt, nullptr};
    try {
        done.outcome = queued.job();
    } catch (...) {
        done.failure = std::current_exception();
    }
    std::lock_guard lock(m_mutex);
    m_done.push_back(std::move(done));
    m_running = false;
    m_outcomeAdded.notify_all();
    // Under the lock: StopNotifying cannot return while the window is told.
    if (m_outcomeReady) m_outcomeReady();
}

std::optional<StripWorker::Finished> StripWorker::TakeLocked() {
    if (m_done.empty()) return std::nullopt;
    Done done = std::move(m_done.front());
    m_done.pop_front();
    if (done.failure) std::rethrow_exception(done.failure);
    return Finished{done.generation, std::move(*done.outcome)};
}
