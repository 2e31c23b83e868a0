// The picture strip's slow work, on a thread of its own so that the window
// keeps drawing and answering: making a chosen file into its slot's still,
// and fitting the chosen stills to the coded block together. Converting a
// detailed picture takes a good part of a second, a fit that makes three
// pictures smaller several times that.
//
// The worker never sees the editor state or the dialog: each job carries
// copies of what it reads, taken on the interface thread when it is given,
// and hands back an outcome that the interface thread keeps or drops. Each
// job has a generation number; a newer request supersedes an older one
// there, by number, and a job superseded before it starts is never run.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "core/editor_state.h"
#include "media/block_fit.h"
#include "media/slot_picture.h"
#include "ui/chosen_stills.h"

// A chosen file made into the still for the kind's slot, or why it could not be.
struct MadeStill {
    tavix::PictureKind kind;
    ChosenStillOutcome outcome;
};

// The kept stills fitted to the coded block together.
struct FittedBlock {
    unsigned atChange = 0;                // ChosenStills::Changes() when the choices were taken
    tavix::media::BlockFit fit;
    tavix::media::BlockChoices choices;  // each still as the fit left it
};

using StripWorkOutcome = std::variant<MadeStill, FittedBlock>;
using StripJob = std::function<StripWorkOutcome()>;

// Makes the file into the kind's still for the image in state, shaped so.
StripJob MakeStillJob(const tavix::EditorState& state, tavix::PictureKind kind, std::string path,
                      const tavix::media::PictureShaping& shaping, tavix::media::PictureConverter convert);
// Fits the choices (as ChosenStills::ToFit gives them, at change atChange)
// to the coded block of the image in state.
StripJob FitBlockJob(const tavix::EditorState& state, tavix::media::BlockChoices choices, unsigned atChange,
                     tavix::media::PictureConverter convert);

// One worker thread, started with the first job, that runs the jobs in the
// order given and keeps their outcomes until the interface thread takes them.
class StripWorker {
public:
    struct Finished {
        unsigned generation;
        StripWorkOutcome outcome;
    };

    // outcomeReady is called on the worker thread each time an outcome can
    // be taken, until StopNotifying.
    explicit StripWorker(std::function<void()> outcomeReady);
    StripWorker(const StripWorker&) = delete;
    StripWorker& operator=(const StripWorker&) = delete;
    // Drops the jobs not started, and waits for the one running.
    ~StripWorker();

    void Add(unsigned generation, StripJob job);
    // The job of that generation is never run if it has not started yet.
    void Drop(unsigned generation);
    // The oldest outcome not taken yet, if there is one. What a job threw
    // (out of memory) is thrown again here.
    std::optional<Finished> Take();
    // The same, waiting for the job running or waiting to run; nothing
    // when there is none.
    std::optional<Finished> WaitAndTake();
    // Once this returns, outcomeReady is never called again: the window it
    // posts to may go.
    void StopNotifying();

private:
    struct Queued {
        unsigned generation;
        StripJob job;
    };
    struct Done {
        unsigned generation;
        std::optional<StripWorkOutcome> outcome;
        std::exception_ptr failure;  // set when the job threw instead
    };

    void Work();
    // Runs the job, and keeps its outcome; called with the lock not held.
    void Run(Queued queued);
    std::optional<Finished> TakeLocked();

    std::mutex m_mutex;
    std::condition_variable m_jobAdded;
    std::condition_variable m_outcomeAdded;
    std::deque<Queued> m_jobs;
    std::deque<Done> m_done;
    bool m_running = false;  // a job is being run
    bool m_stopping = false;
    std::function<void()> m_outcomeReady;
    std::thread m_thread;
};
