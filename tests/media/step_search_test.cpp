/*
 * Tests SearchSteps, which codes one slot frame at trial quantiser steps to find the setting whose
 * bytes best fill a byte limit. Every test shares one test card, read from a JPEG and fitted to
 * the boot slot's frame once, and a ladder of 31 linear rungs; RequestFor builds each request from
 * them with the coded bytes kept. The checks are that a fill lands within 2% under the limit in
 * bounded trials and repeats byte for byte, that a roomy limit stops at the finest rung, that an
 * impossible one gives no result, and that a rung added to the ladder is used.
 */
#include "media/step_search.h"

#include <gtest/gtest.h>

#include "media/picture_reader.h"
#include "media/slot_frame.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;
using testing::TargetOf;

// A photograph-like test card in the boot slot's frame.
struct SlotFrame {
    // Target from boot.mpg's header and the boot slot's size; the frame stays null if the card
    // can't be read or fitted, which each test asserts against first.
    SlotTarget target = TargetOf("boot.mpg", testing::BootSlotSize());
    FramePtr frame;
};

const SlotFrame& TestCardFrame() {
    // Built once on first use and shared by every test; the error text is dropped, so only a null
    // frame shows a failure.
    static const SlotFrame slot = [] {
        SlotFrame made;
        const Bytes input = Fixture("media/test_card_640x480.jpg");
        PictureRead read = ReadFirstPicture(input.data(), input.size(), InputLimits{});
        std::string error;
        if (read.picture) made.frame = MakeSlotFrame(*read.picture->frame, made.target, error);
        return made;
    }();
    return slot;
}

QuantiserLadder Linear() {
    QuantiserLadder ladder;
    // Rung q has step q: q1 is step 1.0 and q31 is 31.0, all linear, so step estimates read
    // directly as quantisers.
    for (int q = 1; q <= 31; ++q) ladder.push_back({q, false, double(q)});
    return ladder;
}

StepSearchRequest RequestFor(size_t byteLimit, double startStep) {
    const SlotFrame& slot = TestCardFrame();
    StepSearchRequest request;
    request.frame = slot.frame.get();
    // Pointers into the static slot frame, which outlives every request.
    request.target = &slot.target.original;
    request.ladder = Linear();
    request.byteLimit = byteLimit;
    request.startStep = startStep;
    // Makes the result carry bestCoded, which the tests compare in size and across runs.
    request.keepBytes = true;
    return request;
}

struct FillCase {
    const char* name;
    size_t byteLimit;
    double startStep;
};

class StepSearchFill : public ::testing::TestWithParam<FillCase> {};

// From a start far from the answer on either side, a few trials fill the
// limit: the bytes predict the step.
TEST_P(StepSearchFill, FillsTheLimitInAFewTrials) {
    ASSERT_TRUE(TestCardFrame().frame);
    const FillCase& c = GetParam();
    const StepSearchRequest request = RequestFor(c.byteLimit, c.startStep);
    const StepSearchResult result = SearchSteps(request);
    EXPECT_TRUE(result.error.empty()) << result.error;
    ASSERT_TRUE(result.best);
    EXPECT_LE(result.bestBytes, c.byteLimit);
    // At least 98% of the limit: for 12000 bytes, 11760 or more.
    EXPECT_GE(double(result.bestBytes), 0.98 * double(c.byteLimit));
    EXPECT_LE(result.trials, request.maxTrials);
    EXPECT_EQ(result.bestCoded.size(), result.bestBytes);
    // Either trials fell on both sides of the limit, or the best already reached the request's
    // fullEnough share of it.
    EXPECT_TRUE(result.bracketed || double(result.bestBytes) >= request.fullEnough * double(c.byteLimit));
    // The estimate for the limit lies between the trials that bracket it.
    EXPECT_GT(result.stepAtLimit, 1.0);
    EXPECT_LT(result.stepAtLimit, 31.0);

    // The same request must give the same bytes again.
    const StepSearchResult again = SearchSteps(request);
    EXPECT_EQ(again.bestCoded, result.bestCoded);
}

// Each limit is tried from two starts; 1.5 lies between rungs 1 and 2, so a start need not be a
// rung.
INSTANTIATE_TEST_SUITE_P(Limits, StepSearchFill,
                         ::testing::Values(FillCase{"roomy_from_coarse", 40000, 24}, FillCase{"roomy_from_fine", 40000, 1},
                                           FillCase{"tight_from_usual", 12000, 4},
                                           FillCase{"tight_from_fine", 12000, 1.5}),
                         testing::CaseName());

TEST(StepSearch, StopsAtTheFinestStepWhenItFits) {
    ASSERT_TRUE(TestCardFrame().frame);
    // A limit of 1 << 20 = 1048576 bytes, which the finest rung fits: no trial lies above it, so
    // nothing is bracketed, and from a start of 4 at most two trials run.
    const StepSearchResult result = SearchSteps(RequestFor(1 << 20, 4));
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->quantiser, 1);
    EXPECT_EQ(result.best->matrixScale, 1.0);
    EXPECT_FALSE(result.bracketed);
    EXPECT_LE(result.trials, 2);
}

TEST(StepSearch, FindsNothingWhenEvenTheCoarsestStepIsTooBig) {
    ASSERT_TRUE(TestCardFrame().frame);
    // 300 bytes is below what even q31 makes, so the estimate stays at the coarsest step, 31.0,
    // and no bytes are kept.
    const StepSearchResult result = SearchSteps(RequestFor(300, 4));
    EXPECT_TRUE(result.error.empty());
    EXPECT_FALSE(result.best);
    EXPECT_TRUE(result.bestCoded.empty());
    EXPECT_EQ(result.stepAtLimit, 31.0);
}

// The non-linear scale's first code is half the finest linear step: with it
// at the bottom of the ladder, a budget between the two is filled with it.
TEST(StepSearch, UsesTheRungsOfTheLadderItIsGiven) {
    ASSERT_TRUE(TestCardFrame().frame);
    StepSearchRequest request = RequestFor(1 << 20, 4);
    request.configuration.intraVlc = true;
    // A non-linear rung, quantiser code 1, step 0.5, below linear q1; intraVlc is turned on in the
    // configuration too.
    request.ladder.insert(request.ladder.begin(), QuantiserRung{1, true, 0.5});
    const StepSearchResult finest = SearchSteps(request);
    ASSERT_TRUE(finest.best);
    EXPECT_TRUE(finest.best->nonLinearQuant);
    EXPECT_EQ(finest.best->quantiser, 1);

    // 97% of what the finest rung made, e.g. 50000 bytes gives 48500: that rung unscaled no longer
    // fits, and the result must stay on the non-linear rung with its matrix scaled above 1 rather
    // than move to linear q1.
    request.byteLimit = finest.bestBytes * 97 / 100;
    const StepSearchResult between = SearchSteps(request);
    ASSERT_TRUE(between.best);
    EXPECT_TRUE(between.best->nonLinearQuant);
    EXPECT_GT(between.best->matrixScale, 1.0);
    EXPECT_LE(between.bestBytes, request.byteLimit);
}

}  // namespace
}  // namespace tavix::media
