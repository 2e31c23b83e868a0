/*
 * Checks the band sampler. SampledBandCount gives how many whole bands a picture of a given height
 * yields when every Nth band is kept, starting from band 0. SampleBands stacks those bands of each
 * plane into a shorter frame of the same width and format. NumberedFrame writes each byte as its
 * row plus 64 times its plane, so every byte of a sample shows which source line and plane it was
 * copied from.
 */
#include "media/row_sample.h"

#include <gtest/gtest.h>

namespace tavix::media {
namespace {

struct BandCountCase {
    int height, every, bands;
};

TEST(SampledBandCount, CountsTheWholeBandsFromTheFirstOnEveryNth) {
    // The 576-line case giving 18 bands puts 32 lines in a band. Keeping every 4th band of 576
    // lines takes bands 0, 4, 8, 12 and 16, which is 5. 1080 lines hold 33 whole bands, and every
    // 4th from band 0 gives 9. A height under one band, or an every of 0, gives 0.
    for (const BandCountCase& c : {BandCountCase{576, 4, 5}, BandCountCase{576, 1, 18}, BandCountCase{1080, 4, 9},
                                   BandCountCase{144, 4, 1}, BandCountCase{31, 1, 0}, BandCountCase{64, 0, 0}}) {
        EXPECT_EQ(SampledBandCount(c.height, c.every), c.bands) << c.height << " lines, every " << c.every;
    }
}

// Every sample names the line and plane it came from, so that a sample
// shows which lines it took.
FramePtr NumberedFrame(int width, int height, AVPixelFormat format) {
    FramePtr frame = AllocateFrame(width, height, format);
    const int chromaRowShift = format == AV_PIX_FMT_YUV420P ? 1 : 0;
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? height : height >> chromaRowShift;
        const int columns = plane == 0 ? width : width / 2;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                frame->data[plane][row * frame->linesize[plane] + column] = static_cast<uint8_t>(row + 64 * plane);
            }
        }
    }
    return frame;
}

TEST(SampleBands, StacksEveryNthBandOfEachPlaneInOrder) {
    for (AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV422P}) {
        // Five bands and a part of one: bands 0, 2 and 4 are kept.
        const FramePtr frame = NumberedFrame(48, 5 * kBandLines + 16, format);
        ASSERT_TRUE(frame);
        const FramePtr sample = SampleBands(*frame, 2);
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->width, 48);
        EXPECT_EQ(sample->height, 3 * kBandLines);
        EXPECT_EQ(sample->format, format);
        const int chromaRowShift = format == AV_PIX_FMT_YUV420P ? 1 : 0;
        for (int plane = 0; plane < 3; ++plane) {
            const int bandLines = plane == 0 ? kBandLines : kBandLines >> chromaRowShift;
            const int columns = plane == 0 ? 48 : 24;
            for (int row = 0; row < 3 * bandLines; ++row) {
                const int from = (row / bandLines) * 2 * bandLines + row % bandLines;
                for (int column = 0; column < columns; ++column) {
                    ASSERT_EQ(sample->data[plane][row * sample->linesize[plane] + column],
                              static_cast<uint8_t>(from + 64 * plane))
                        << "plane " << plane << ", row " << row << ", column " << column;
                }
            }
        }
    }
}

TEST(SampleBands, GivesNothingForAFrameShorterThanOneBand) {
    const FramePtr frame = NumberedFrame(32, kBandLines - 2, AV_PIX_FMT_YUV420P);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(SampleBands(*frame, 1));
}

}  // namespace
}  // namespace tavix::media
