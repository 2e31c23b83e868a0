#include "media/fit_search.h"

#include "media/still_finish.h"

namespace tavix::media {
namespace {

constexpr int kScaleSteps = 10;                // bisections of the matrix scale
constexpr double kFullEnough = 0.995;          // stop once the budget is this full

struct Attempt {
    std::vector<uint8_t> bytes;  // finished
    double psnr = 0;
    EncoderSettings settings;
};

class Search {
public:
    Search(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit)
        : frame_(frame), target_(target), byteLimit_(byteLimit) {}

    // Nothing when it does not fit or FFmpeg failed (then Failed()).
    std::optional<Attempt> TryFit(const EncoderSettings& settings) {
        ++encodes_;
        std::optional<EncodedStill> encoded = EncodeStill(frame_, target_, settings, error_);
        if (!encoded) return std::nullopt;
        if (encoded->bytes.size() + kEndCodeSize > byteLimit_) return std::nullopt;
        if (!FinishStill(encoded->bytes, target_)) {
            error_ = "编码结果不是完整的单幅画面";
            return std::nullopt;
        }
        return Attempt{std::move(encoded->bytes), encoded->psnr, settings};
    }

    // The best fit of one configuration.
    std::optional<Attempt> FitConfiguration(EncoderSettings settings) {
        const int coarsest = settings.nonLinearQuant ? 28 : 31;
        settings.quantiser = 1;
        settings.matrixScale = 1.0;
        // The finest setting: a smaller matrix at quantiser 1 would push
        // coefficient levels past what the syntax can code, and they clip.
        // When it fits, the whole budget is not needed.
        std::optional<Attempt> best = TryFit(settings);
        if (Failed()) return std::nullopt;
        if (best) {
            // Quantiser 1 may clip large coefficients (MPEG-1's levels stop
            // at 255, the non-linear scale's first step is half the linear
            // one): the next quantiser can be the better picture.
            settings.quantiser = 2;
            std::optional<Attempt> next = TryFit(settings);
            if (next && next->psnr > best->psnr) best = std::move(next);
            return best;
        }
        // The coarsest whole quantiser that fits: bytes shrink as it grows.
        int tooBig = 1, fits = coarsest;
        settings.quantiser = coarsest;
        best = TryFit(settings);
        if (!best) return std::nullopt;
        while (fits - tooBig > 1 && !Failed()) {
            settings.quantiser = (tooBig + fits) / 2;
            if (std::optional<Attempt> attempt = TryFit(settings)) {
                fits = settings.quantiser;
                best = std::move(attempt);
            } else {
                tooBig = settings.quantiser;
            }
        }
        // Between the quantiser that fits and the next finer one, which does
        // not: the finer quantiser with its matrix scaled up by as much as
        // q/(q-1). Scaling the finer one up rather than the coarser one down
        // keeps the matrix entries large, so each entry's step moves the
        // bytes less.
        settings.quantiser = fits - 1;
        double fitsScale = double(fits) / (fits - 1), tooBigScale = 1.0;
        for (int step = 0; step < kScaleSteps && !Failed(); ++step) {
            if (static_cast<double>(best->bytes.size()) >= kFullEnough * static_cast<double>(byteLimit_)) break;
            settings.matrixScale = (fitsScale + tooBigScale) / 2;
            if (std::optional<Attempt> attempt = TryFit(settings)) {
                fitsScale = settings.matrixScale;
                if (attempt->psnr > best->psnr) best = std::move(attempt);
            } else {
                tooBigScale = settings.matrixScale;
            }
        }
        return best;
    }

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    int Encodes() const { return encodes_; }

private:
    const AVFrame& frame_;
    const SequenceParameters& target_;
    size_t byteLimit_;
    std::string error_;
    int encodes_ = 0;
};

}  // namespace

std::vector<EncoderSettings> SearchConfigurations(const SequenceParameters& target) {
    // Each helps some pictures and hurts others: the flat matrix and finer
    // DC keep sharp synthetic edges, the default matrix suits photographs,
    // intra VLC suits fine quantisers. (Trellis quantisation would not mix
    // with a matrix of our own: libavcodec 5.1's trellis then damages chroma.)
    EncoderSettings commandLine;  // default matrix and tables, 8-bit DC
    EncoderSettings flat;
    flat.flatMatrix = true;
    if (target.mpegVersion == 1) return {commandLine, flat};
    EncoderSettings intraVlc;
    intraVlc.intraVlc = true;
    EncoderSettings fineDc = intraVlc;
    fineDc.dcPrecisionBits = 9;
    EncoderSettings flatFineDc = fineDc;
    flatFineDc.flatMatrix = true;
    EncoderSettings nonLinear = fineDc;
    nonLinear.nonLinearQuant = true;
    return {commandLine, intraVlc, fineDc, flatFineDc, nonLinear};
}

std::optional<FittedStill> FitToBudget(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit,
                                       std::string& error) {
    Search search(frame, target, byteLimit);
    std::optional<Attempt> best;
    for (const EncoderSettings& settings : SearchConfigurations(target)) {
        std::optional<Attempt> attempt = search.FitConfiguration(settings);
        if (search.Failed()) {
            error = search.Error();
            return std::nullopt;
        }
        if (attempt && (!best || attempt->psnr > best->psnr)) best = std::move(attempt);
    }
    if (!best) return std::nullopt;
    return FittedStill{std::move(best->bytes), best->psnr, best->settings, search.Encodes()};
}

bool CoarsestFits(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit, std::string& error) {
    Search search(frame, target, byteLimit);
    EncoderSettings coarsest = SearchConfigurations(target).front();
    coarsest.quantiser = 31;
    const bool fits = search.TryFit(coarsest).has_value();
    error = search.Error();
    return fits;
}

}  // namespace tavix::media
