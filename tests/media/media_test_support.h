// What the media tests share: the fixture stills as slot targets, and a
// comparison of two RGB pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "media/still_converter.h"
#include "media/still_decoder.h"
#include "tests/support/image_builder.h"

namespace tavix::media::testing {

using tavix::testing::Bytes;

// A file of tests/fixtures (the box's stills) or tests/fixtures/media.
Bytes Fixture(const std::string& name);

// The slot a fixture still stands in: its parameters, the byte limit, a name.
SlotTarget TargetOf(const std::string& stillFixture, size_t byteLimit, const char* pictureName = "开机画面");

// The byte limits of the three slots (core/editor_state.h).
size_t BootSlotSize();
size_t MenuSlotSize();
size_t BroadcastSlotSize();

// PSNR in dB over all RGB samples of two pictures of the same size.
double RgbPsnr(const RgbImage& a, const RgbImage& b);

// Names parameterised tests after the `name` member of their case.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// One pixel of an RGB picture.
struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const RgbImage& image, int x, int y);

}  // namespace tavix::media::testing
