#include "media/fit_search.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "media/row_sample.h"
#include "media/side_by_side.h"
#include "media/step_search.h"
#include "media/still_finish.h"

namespace tavix::media {
namespace {

constexpr int kSampleEvery = 4;            // bands: about a quarter of the picture ranks the configurations
constexpr int kSmallestSampledBands = 12;  // a frame of fewer bands is ranked whole: a sample would be too thin
constexpr double kFirstStep = 4;           // where the first configuration starts: the usual -q:v
constexpr double kTypicalSlope = -1.2;     // d ln bytes / d ln step of a photograph at these rates
constexpr double kRankingMargin = 0.3;     // dB: a configuration this close to the best on the sample is fitted too
constexpr size_t kWholeFitsAtMost = 2;     // configurations fitted on the whole frame, side by side
constexpr double kSampleFullEnough = 0.97; // the sample only ranks: its estimate interpolates to the limit
constexpr double kSampleCloseEnough = 0.05;
constexpr int kSampleTrials = 4;
constexpr double kWholeFullEnough = 0.993; // the slot this full ends a search
constexpr double kWholeCloseEnough = 0.002;
constexpr int kWholeTrials = 6;

// MPEG-2's non-linear quantiser_scale for codes 1-28, halved into the linear
// scale's steps.
constexpr double kNonLinearSteps[29] = {0,  0.5, 1,  1.5, 2,  2.5, 3,  3.5, 4,  5,  6,  7,  8,  9, 10,
                                        11, 12,  14, 16,  18, 20,  22, 24,  26, 28, 32, 36, 40, 44};
constexpr int kLinearCoarsest = 31;
constexpr int kNonLinearCoarsest = 28;
constexpr int kNonLinearPastLinear = 25;  // the first non-linear code coarser than linear 31

// An encoder configuration and the quantisers it may use.
struct Configuration {
    EncoderSettings settings;
    QuantiserLadder ladder;
};

QuantiserLadder LinearLadder() {
    QuantiserLadder ladder;
    for (int q = 1; q <= kLinearCoarsest; ++q) ladder.push_back({q, false, double(q)});
    return ladder;
}

// The linear codes, with the non-linear scale's codes where it reaches past
// them: its code 1 is half the finest linear step, its codes 25-28 coarser
// than the coarsest. In between the two scales give the same steps.
QuantiserLadder ExtendedLadder() {
    QuantiserLadder ladder{{1, true, kNonLinearSteps[1]}};
    const QuantiserLadder linear = LinearLadder();
    ladder.insert(ladder.end(), linear.begin(), linear.end());
    for (int code = kNonLinearPastLinear; code <= kNonLinearCoarsest; ++code) {
        ladder.push_back({code, true, kNonLinearSteps[code]});
    }
    return ladder;
}

// The configurations tried for an MPEG-1 or MPEG-2 target, in order; ties in
// PSNR go to the earlier one. The first is the command-line route's own.
// Each helps some pictures and hurts others: the flat matrix and finer DC
// keep sharp synthetic edges, the default matrix suits photographs, intra
// VLC suits fine quantisers, the first table coarse ones. (Trellis
// quantisation would not mix with a matrix of our own: libavcodec 5.1's
// trellis then damages chroma.)
std::vector<Configuration> SearchConfigurations(const SequenceParameters& target) {
    EncoderSettings commandLine;  // default matrix and tables, 8-bit DC
    if (target.mpegVersion == 1) {
        EncoderSettings flat;
        flat.flatMatrix = true;
        return {{commandLine, LinearLadder()}, {flat, LinearLadder()}};
    }
    EncoderSettings intraVlc;
    intraVlc.intraVlc = true;
    EncoderSettings fineDc = intraVlc;
    fineDc.dcPrecisionBits = 9;
    EncoderSettings flatFineDc = fineDc;
    flatFineDc.flatMatrix = true;
    return {{commandLine, LinearLadder()},
            {intraVlc, LinearLadder()},
            {fineDc, ExtendedLadder()},
            {flatFineDc, LinearLadder()}};
}

// A search of one configuration: on the whole frame, to fill the slot and
// keep the still; on a sample, only to rank the configurations.
StepSearchRequest RequestFor(const Configuration& configuration, const AVFrame& frame,
                             const SequenceParameters& target, size_t byteLimit, bool whole) {
    StepSearchRequest request;
    request.frame = &frame;
    request.target = &target;
    request.configuration = configuration.settings;
    request.ladder = configuration.ladder;
    request.byteLimit = byteLimit;
    request.fullEnough = whole ? kWholeFullEnough : kSampleFullEnough;
    request.closeEnough = whole ? kWholeCloseEnough : kSampleCloseEnough;
    request.maxTrials = whole ? kWholeTrials : kSampleTrials;
    request.keepBytes = whole;
    request.tryUniformMatrix = whole;
    request.finestMayClip = target.mpegVersion == 1;
    return request;
}

// Each configuration's search on the frame (a sample, or the frame itself when
// it is too small to sample): the first from the usual quantiser, the rest,
// side by side, from where the first ended.
std::vector<StepSearchResult> RankConfigurations(const std::vector<Configuration>& configurations,
                                                 const AVFrame& frame, const SequenceParameters& target,
                                                 size_t byteLimit, bool whole) {
    std::vector<StepSearchResult> results(configurations.size());
    StepSearchRequest first = RequestFor(configurations[0], frame, target, byteLimit, whole);
    first.startStep = kFirstStep;
    first.slope = kTypicalSlope;
    results[0] = SearchSteps(first);
    if (!results[0].error.empty()) return results;
    std::vector<std::function<void()>> jobs;
    for (size_t index = 1; index < configurations.size(); ++index) {
        jobs.emplace_back([&, index] {
            StepSearchRequest request = RequestFor(configurations[index], frame, target, byteLimit, whole);
            request.startStep = results[0].stepAtLimit;
            request.slope = results[0].slope;
            results[index] = SearchSteps(request);
        });
    }
    RunSideBySide(jobs);
    return results;
}

// Whether two configurations make the same picture at the same step, their
// bytes differing only by the VLC table: then the sample's bytes alone rank
// them, and reliably.
bool DifferOnlyInTables(const EncoderSettings& a, const EncoderSettings& b) {
    return a.flatMatrix == b.flatMatrix && a.dcPrecisionBits == b.dcPrecisionBits;
}

// The configurations worth fitting whole: the best estimate on the sample and
// the next when it is within the margin (and makes another picture), best
// first.
std::vector<size_t> Finalists(const std::vector<Configuration>& configurations,
                              const std::vector<StepSearchResult>& ranked) {
    std::vector<size_t> order;
    for (size_t index = 0; index < ranked.size(); ++index) {
        if (ranked[index].best) order.push_back(index);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ranked[a].psnrAtLimit > ranked[b].psnrAtLimit; });
    std::vector<size_t> finalists;
    for (size_t index : order) {
        if (finalists.size() == kWholeFitsAtMost) break;
        if (!finalists.empty()) {
            const size_t leader = finalists.front();
            if (ranked[index].psnrAtLimit < ranked[leader].psnrAtLimit - kRankingMargin) break;
            if (DifferOnlyInTables(configurations[index].settings, configurations[leader].settings)) continue;
        }
        finalists.push_back(index);
    }
    return finalists;
}

// The chosen configurations searched on the whole frame, side by side: each
// from the step and slope its sample search estimated, or from its coarsest
// step when there is no estimate to go by.
std::vector<StepSearchResult> SearchWhole(const std::vector<Configuration>& configurations,
                                          const std::vector<size_t>& chosen,
                                          const std::vector<StepSearchResult>& estimates, bool fromCoarsest,
                                          const AVFrame& frame, const SequenceParameters& target, size_t byteLimit) {
    std::vector<StepSearchResult> results(chosen.size());
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < chosen.size(); ++i) {
        jobs.emplace_back([&, i] {
            const Configuration& configuration = configurations[chosen[i]];
            StepSearchRequest request = RequestFor(configuration, frame, target, byteLimit, true);
            request.startStep = fromCoarsest ? configuration.ladder.back().step : estimates[chosen[i]].stepAtLimit;
            request.slope = estimates[chosen[i]].slope;
            results[i] = SearchSteps(request);
        });
    }
    RunSideBySide(jobs);
    return results;
}

}  // namespace

std::optional<FittedStill> FitToBudget(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit,
                                       std::string& error) {
    if (byteLimit <= kEndCodeSize) return std::nullopt;
    const size_t codedLimit = byteLimit - kEndCodeSize;
    const std::vector<Configuration> configurations = SearchConfigurations(target);
    FittedStill fitted;
    std::vector<StepSearchResult> whole;

    if (frame.height / kBandLines < kSmallestSampledBands) {
        whole = RankConfigurations(configurations, frame, target, codedLimit, true);
    } else {
        const FramePtr sample = SampleBands(frame, kSampleEvery);
        if (!sample) {
            error = ErrorText(AVERROR(ENOMEM));
            return std::nullopt;
        }
        SequenceParameters sampleTarget = target;
        sampleTarget.height = sample->height;
        const auto sampleLimit = static_cast<size_t>(double(codedLimit) * sample->height / frame.height);
        const std::vector<StepSearchResult> ranked =
            RankConfigurations(configurations, *sample, sampleTarget, sampleLimit, false);
        for (const StepSearchResult& result : ranked) {
            if (!result.error.empty()) {
                error = result.error;
                return std::nullopt;
            }
            fitted.sampleEncodes += result.trials;
        }
        const std::vector<size_t> finalists = Finalists(configurations, ranked);
        whole = SearchWhole(configurations, finalists, ranked, false, frame, target, codedLimit);
        // The sample only estimates the whole: near the coarsest steps, what
        // did not fit the sample may fit the whole, and the other way round.
        // Then every other configuration is tried whole from its coarsest
        // step, which settles it in one encode when it does not fit.
        const bool anyFits = std::any_of(whole.begin(), whole.end(), [](const StepSearchResult& r) { return r.best; });
        if (!anyFits) {
            std::vector<size_t> others;
            for (size_t index = 0; index < configurations.size(); ++index) {
                if (std::find(finalists.begin(), finalists.end(), index) == finalists.end()) others.push_back(index);
            }
            std::vector<StepSearchResult> more = SearchWhole(configurations, others, ranked, true, frame, target, codedLimit);
            whole.insert(whole.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
    }

    std::optional<size_t> best;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (!whole[i].error.empty()) {
            error = whole[i].error;
            return std::nullopt;
        }
        fitted.encodes += whole[i].trials;
        if (whole[i].best && (!best || whole[i].bestPsnr > whole[*best].bestPsnr)) best = i;
    }
    if (!best) return std::nullopt;
    fitted.bytes = std::move(whole[*best].bestCoded);
    fitted.psnr = whole[*best].bestPsnr;
    fitted.settings = *whole[*best].best;
    if (!FinishStill(fitted.bytes, target)) {
        error = "the encoder gave no whole single picture";
        return std::nullopt;
    }
    return fitted;
}

bool CoarsestFits(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit, std::string& error) {
    EncoderSettings coarsest;  // the command-line route's configuration
    coarsest.quantiser = kLinearCoarsest;
    std::optional<EncodedStill> encoded = EncodeStill(frame, target, coarsest, error);
    if (!encoded || encoded->bytes.size() + kEndCodeSize > byteLimit) return false;
    if (!FinishStill(encoded->bytes, target)) {
        error = "the encoder gave no whole single picture";
        return false;
    }
    return true;
}

}  // namespace tavix::media
