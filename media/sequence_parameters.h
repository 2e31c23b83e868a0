// The sequence header of an MPEG-1/2 video still, and the extensions that
// follow it, read bit by bit. Pure byte parsing: no FFmpeg. The layout is
// drawn in docs/pictures.md, "Sequence header".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavix::media {

struct SequenceParameters {
    int width = 0, height = 0;          // horizontal/vertical_size, with the MPEG-2 extension's top two bits
    int aspectRatioCode = 0;            // aspect_ratio_information (MPEG-2) or pel aspect ratio (MPEG-1), 4 bits
    int frameRateCode = 0;              // 4 bits: 3 = 25 Hz, 4 = 30000/1001 Hz, ...
    int mpegVersion = 1;                // 2 when a sequence extension follows the header
    int chromaFormat = 1;               // 1 = 4:2:0, 2 = 4:2:2, 3 = 4:4:4 (always 1 for MPEG-1)
    bool progressiveSequence = true;    // always true for MPEG-1
    bool topFieldFirst = false;         // from the first picture coding extension: the field order of an interlaced still
    bool progressiveFrame = true;       // from the same extension
    int profileAndLevel = 0;            // MPEG-2 only, 8 bits: 0x48 = Main Profile at Main Level
    // The combined values: for MPEG-2 the extension bits sit above the
    // header's, as (bit_rate_extension << 18) | bit_rate_value, 30 bits, and
    // (vbv_buffer_size_extension << 10) | vbv_buffer_size_value, 18 bits.
    uint32_t bitRateValue = 0;          // units of 400 bit/s; 0x3FFFF in the header alone means "variable"
    uint32_t vbvBufferSizeValue = 0;    // units of 16 Kibit
    bool constrainedParameters = false; // MPEG-1 flag, written as 0 by MPEG-2 streams
    bool lowDelay = false;              // MPEG-2 only: no B pictures
    int frameRateExtensionN = 0;        // MPEG-2 only, 2 bits
    int frameRateExtensionD = 0;        // MPEG-2 only, 5 bits
    bool loadsIntraMatrix = false;      // the header carries its own intra quantiser matrix
    bool loadsNonIntraMatrix = false;   // ... and non-intra matrix

    bool operator==(const SequenceParameters&) const = default;
};

// Nothing unless the bytes start with the sequence header code 00 00 01 B3
// and hold the whole header (and its extension, when one follows), with a
// non-zero size and a chroma format that exists.
std::optional<SequenceParameters> ReadSequenceParameters(const uint8_t* bytes, size_t size);

const char* ChromaFormatName(int chromaFormat);     // "4:2:0", "4:2:2", "4:4:4", or "?"

// The shape of the television the box drives. The box shows a
// standard-definition frame over the whole screen, so this, not the header's
// aspect code, gives such a frame its shape.
enum class ScreenShape {
    FourByThree,    // the usual standard-definition television
    SixteenByNine,  // a wide-screen television
};

// Whether the frame is one of the standard-definition sizes a set-top box
// sends to the television as it is: 720, 704, 544, 528, 480 or 352 samples
// wide, 576 or 480 lines high or half that.
bool IsStandardDefinition(const SequenceParameters& parameters);

// Width over height of the whole picture as the television shows it. A
// standard-definition frame fills the screen: 4:3 unless the header says
// 16:9 (MPEG-2 code 3, or an MPEG-1 sample shape that makes the frame about
// 16:9); on a 16:9 screen, 16:9 always. Any other frame keeps what its header
// codes: MPEG-2 the display aspect itself (2 = 4:3, 3 = 16:9, 4 = 2.21:1,
// 1 = square samples), MPEG-1 the height/width ratio of one sample. Reserved
// codes are taken as square samples.
double DisplayAspect(const SequenceParameters& parameters, ScreenShape screen = ScreenShape::FourByThree);

// Whether two stills have the same format as the box sees it: size, aspect,
// frame rate, MPEG version, chroma format, scan and field order, profile and
// level. Bit rate, VBV size and the constrained flag are left out: a
// conversion copies them from the original.
bool HasSameStillFormat(const SequenceParameters& a, const SequenceParameters& b);

}  // namespace tavix::media
