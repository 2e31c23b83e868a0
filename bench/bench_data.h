// The data every benchmark runs over, built once per process from the fixture
// pictures by the image builder, so that the figures are those of real blocks.
#pragma once

#include <cstdint>
#include <optional>

#include "core/editor_state.h"
#include "tests/support/image_builder.h"

namespace tavix::bench {

using testing::Bytes;

// Three MPEG-2 stills in their 0xFF-padded slots and a 45 KB tail of code,
// text and tables: about 180 KB, the block a real image holds.
const Bytes& RealisticBlock();

// The realistic block followed by more tail-like bytes up to the largest block
// the format allows, 1 MiB.
const Bytes& OneMiBBlock();

// The streams the two blocks encode to.
const Bytes& RealisticStream();
const Bytes& OneMiBStream();

// 2 MiB of image bytes, the largest run a checksum covers.
const Bytes& TwoMiBImage();

// A 1 MiB image with the realistic block at its usual place, and the same
// image with the block's magic erased, so that a scan finds nothing.
const Bytes& FixtureImage();
const Bytes& ImageWithoutBlock();

// The scan the core's block search is measured against: memmem for the
// block magic from the image's start, again and again, keeping the last hit
// that the stream's first five bytes follow.
std::optional<uint32_t> MemmemFindPictureBlock(const uint8_t* image, uint32_t searchable);

// Pictures the fit search finds hard, as PNG files of 720x576 (the boot
// slot's size), made here from formulas so that every run and every machine
// has the same bytes: a Mandelbrot render whose edge is detailed down to the
// pixel, a photo-like surface of fine grain (gravel, grass), and noise.
const Bytes& MandelbrotPng();
const Bytes& FineTexturePng();
const Bytes& NoisePng();

// A front end that drops every message.
struct DiscardingFrontEnd : FrontEnd {
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    void SetPictureDisplay(PictureKind, const std::string&) override {}
};

}  // namespace tavix::bench
