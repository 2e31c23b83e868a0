#include "media/step_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix::media {
namespace {

// Matrix scales are whole 4096ths, so that the last bit of a logarithm can
// hardly change which matrix a prediction lands on.
constexpr double kScaleGrid = 4096;
// Trials that barely differ in bytes measure noise rather than a slope.
constexpr double kFlattestSlope = -0.05;
// One prediction moves the step by at most this much, in ln step: a wild
// first guess should not throw the next trial to the end of the ladder.
constexpr double kLargestMove = 2.0;
// Within a bracket, the next trial keeps this share of its width from either
// end, so that a poor line still narrows it.
constexpr double kBracketGuard = 0.05;

// A flat matrix entry this close to a whole number is that number for every
// rounding threshold (the thresholds lie 1/128 and more inside the unit).
constexpr double kUniformEntryTolerance = 1.0 / 256;

// The share of the limit a uniform flat matrix must fill to be chosen.
constexpr double kPlainStepFill = 0.98;

// One trial: ln step, ln bytes, and the picture it gave.
struct Point {
    double x = 0, y = 0, psnr = 0;
};

// The settings for a step: the finest rung at or below it, its matrix scaled
// up to reach the step.
EncoderSettings SettingsAt(const StepSearchRequest& request, double step, double& stepUsed) {
    const QuantiserLadder& ladder = request.ladder;
    step = std::clamp(step, ladder.front().step, ladder.back().step);
    auto rung = ladder.begin();
    for (auto next = ladder.begin(); next != ladder.end() && next->step <= step * (1 + 1e-9); ++next) rung = next;
    const double scale = std::max(1.0, std::round(step / rung->step * kScaleGrid) / kScaleGrid);
    EncoderSettings settings = request.configuration;
    settings.quantiser = rung->quantiser;
    settings.nonLinearQuant = rung->nonLinear;
    settings.matrixScale = scale;
    stepUsed = rung->step * scale;
    return settings;
}

}  // namespace

StepSearchResult SearchSteps(const StepSearchRequest& request) {
    StepSearchResult result;
    result.slope = request.slope;
    const double finestX = std::log(request.ladder.front().step), coarsestX = std::log(request.ladder.back().step);
    const double limitY = std::log(static_cast<double>(request.byteLimit));
    // Aim between the limit and the share that is full enough: a small miss
    // either way still ends the search.
    const double aimY = limitY + std::log((1 + request.fullEnough) / 2);
    std::optional<Point> fits, tooBig;  // the finest trial that fits, the coarsest that does not
    std::optional<Point> previous;
    std::vector<double> tried;
    // One encode at a step, unless that step was tried already; nothing when
    // it was, or when FFmpeg failed (then result.error says why). It can be
    // the best only with at least `fewestBytes`.
    auto trial = [&](double step, double fewestBytes = 0) -> std::optional<Point> {
        double stepUsed = 0;
        const EncoderSettings settings = SettingsAt(request, step, stepUsed);
        const double x = std::log(stepUsed);
        if (std::find(tried.begin(), tried.end(), x) != tried.end()) return std::nullopt;
        tried.push_back(x);
        std::optional<EncodedStill> encoded = EncodeStill(*request.frame, *request.target, settings, result.error);
        ++result.trials;
        if (!encoded) return std::nullopt;
        const Point point{x, std::log(static_cast<double>(encoded->bytes.size())), encoded->psnr};
        if (encoded->bytes.size() <= request.byteLimit) {
            const bool fillsEnough = static_cast<double>(encoded->bytes.size()) >= fewestBytes;
            if (fillsEnough && (!result.best || point.psnr > result.bestPsnr)) {
                result.best = settings;
                result.bestBytes = encoded->bytes.size();
                result.bestPsnr = point.psnr;
                if (request.keepBytes) result.bestCoded = std::move(encoded->bytes);
            }
            if (!fits || point.x < fits->x) fits = point;
        } else if (!tooBig || point.x > tooBig->x) {
            tooBig = point;
        }
        return point;
    };
    double step = request.startStep;
    while (result.trials < request.maxTrials) {
        const std::optional<Point> made = trial(step);
        if (!result.error.empty()) return result;
        if (!made) break;  // the prediction adds nothing
        const Point& point = *made;
        if (previous && point.x != previous->x) {
            const double slope = (point.y - previous->y) / (point.x - previous->x);
            if (slope < kFlattestSlope) result.slope = slope;
        }
        previous = point;

        if (point.y <= limitY && point.y >= limitY + std::log(request.fullEnough)) break;
        if (fits && fits->x <= finestX) break;               // the finest step fits
        if (!fits && tooBig && tooBig->x >= coarsestX) break;  // not even the coarsest does
        double next = 0;
        if (fits && tooBig) {
            if (fits->x <= tooBig->x) break;  // bytes that did not fall as the step grew: keep what fits
            const double width = fits->x - tooBig->x;
            if (width <= request.closeEnough) break;
            const double secant = tooBig->x + (aimY - tooBig->y) * width / (fits->y - tooBig->y);
            next = std::clamp(secant, tooBig->x + kBracketGuard * width, fits->x - kBracketGuard * width);
        } else {
            const Point& anchor = fits ? *fits : *tooBig;
            next = anchor.x + std::clamp((aimY - anchor.y) / result.slope, -kLargestMove, kLargestMove);
        }
        step = std::exp(std::clamp(next, finestX, coarsestX));
    }

    if (result.best && request.tryUniformMatrix && request.configuration.flatMatrix && result.best->matrixScale > 1) {
        const auto rung = std::find_if(request.ladder.begin(), request.ladder.end(), [&](const QuantiserRung& r) {
            return r.quantiser == result.best->quantiser && r.nonLinear == result.best->nonLinearQuant;
        });
        const double entry = kFlatMatrixValue * result.best->matrixScale;
        const double uniformEntry = std::ceil(entry - kUniformEntryTolerance);
        // A plain step that leaves much of the slot unused is not taken over
        // a fuller one, whatever its PSNR.
        const double fewestBytes = kPlainStepFill * static_cast<double>(request.byteLimit);
        if (uniformEntry - entry > kUniformEntryTolerance) trial(rung->step * uniformEntry / kFlatMatrixValue, fewestBytes);
        if (rung + 1 < request.ladder.end()) trial(rung[1].step, fewestBytes);
    } else if (result.best && request.finestMayClip && request.ladder.size() > 1 &&
               result.best->quantiser == request.ladder[0].quantiser &&
               result.best->nonLinearQuant == request.ladder[0].nonLinear && result.best->matrixScale == 1) {
        trial(request.ladder[1].step);
    }
    if (!result.error.empty()) return result;

    // The estimates the caller ranks configurations by and starts from.
    if (fits && tooBig && fits->x > tooBig->x) {
        result.bracketed = true;
        const double atLimit = (limitY - fits->y) / (tooBig->y - fits->y);
        const double atAim = (aimY - fits->y) / (tooBig->y - fits->y);
        result.psnrAtLimit = fits->psnr + atLimit * (tooBig->psnr - fits->psnr);
        result.stepAtLimit = std::exp(fits->x + atAim * (tooBig->x - fits->x));
    } else if (fits || tooBig) {
        const Point& anchor = fits ? *fits : *tooBig;
        result.psnrAtLimit = result.best ? result.bestPsnr : -std::numeric_limits<double>::infinity();
        result.stepAtLimit =
            std::exp(std::clamp(anchor.x + (aimY - anchor.y) / result.slope, finestX, coarsestX));
    }
    return result;
}

}  // namespace tavix::media
