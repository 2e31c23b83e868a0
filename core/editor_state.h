// The one editor state and the byte layout of a flash image.
// The formats are described in docs/image-format.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavix {

// Flash image layout: see docs/image-format.md, "Flash image".
constexpr uint32_t kImageCapacity = 0x200000;       // the largest image, 2 MiB
constexpr uint32_t kImageSize1M = 0x100000;         // 1 MiB flash chip
constexpr uint32_t kImageSize2M = 0x200000;         // 2 MiB flash chip
constexpr uint32_t kCodedBlockLimit1M = 0x2D000;    // room for the picture stream, 1 MiB image
constexpr uint32_t kCodedBlockLimit2M = 0x2A000;    // smaller on 2 MiB images
constexpr uint32_t kInfoBlockOffset = 0x20000;      // 256-byte info block
constexpr uint32_t kInfoBlockSize = 0x100;
constexpr uint32_t kImageCrcOffset = 0x20059;       // CRC of the main image, not 4-byte aligned
constexpr uint32_t kImageLengthOffset = 0x2005D;    // L: main-image bytes covered by that CRC
constexpr uint32_t kInfoCrcOffset = 0x200FC;        // CRC of info-block bytes 0x00-0xFB
constexpr uint32_t kInfoCrcCoverage = 0xFC;         // 252 bytes
constexpr uint32_t kMainImageOffset = 0x60000;      // start of the CRC-covered main image
constexpr uint32_t kBlockScanLimit = 0x100000;      // the block header starts below 1 MiB

// Picture block: see docs/image-format.md, "Picture block".
constexpr uint32_t kBlockHeaderSize = 12;           // magic, decoded size D, coded size K
constexpr uint8_t kBlockMagic[4] = {0x55, 0xAA, 0x5A, 0xA5};
constexpr uint32_t kBlockCapacity = 0x100000;       // D and K never exceed 1 MiB
// The encoder's worst case: nine bytes for every eight literals.
constexpr uint32_t kCodedCapacity = kBlockCapacity + kBlockCapacity / 8;

// Slots of the decoded block: see docs/image-format.md, "Decoded block".
constexpr uint32_t kBootSlotStart = 0;
constexpr uint32_t kBootSlotEnd = 44877;            // 0xAF4D, then one spare 0xFF byte
constexpr uint32_t kMenuSlotStart = 44878;          // 0xAF4E
constexpr uint32_t kMenuSlotEnd = 89610;            // 0x15E0A
constexpr uint32_t kBroadcastSlotStart = 89610;
constexpr uint32_t kBroadcastSlotEnd = 134308;      // 0x20CA4
constexpr uint32_t kTailStart = kBroadcastSlotEnd;  // the block tail runs from here to D
constexpr uint8_t kFillByte = 0xFF;                 // slot filler and erased flash

constexpr uint8_t kSequenceHeaderCode[4] = {0x00, 0x00, 0x01, 0xB3};
constexpr uint8_t kSequenceEndCode[4] = {0x00, 0x00, 0x01, 0xB7};

struct FlashProfile {
    uint32_t imageSize = 0;         // bytes read from and written to files
    uint32_t codedBlockLimit = 0;   // the coded stream must stay below this
};

enum class FlashSize { OneMiB, TwoMiB };

FlashProfile ProfileFor(FlashSize size);

enum class PictureKind { BootPicture = 0, MenuBackground = 1, BroadcastBackground = 2 };
constexpr int kPictureCount = 3;
constexpr std::array<PictureKind, kPictureCount> kAllPictures = {
    PictureKind::BootPicture, PictureKind::MenuBackground, PictureKind::BroadcastBackground};

struct PictureRange {
    uint32_t start = 0;  // offset of the sequence header code in the decoded block
    uint32_t end = 0;    // just past the sequence end code
};

enum class MessageIcon { None, Warning };

// What the core asks of a front end: a message box, and a picture's path display.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    virtual void SetPictureDisplay(PictureKind kind, const std::string& text) = 0;
};

// A buffer that reads as zeros until written. It comes from calloc, whose
// fresh pages the system maps on first touch: the 10 MiB of buffers cost
// neither a memset nor resident memory for the parts a run never uses.
struct FreeZeroedBuffer {
    void operator()(uint8_t* bytes) const;
};
using ZeroedBuffer = std::unique_ptr<uint8_t[], FreeZeroedBuffer>;
ZeroedBuffer AllocateZeroedBuffer(size_t size);

// Asks the system for the pages under the first `size` bytes of a buffer
// that a large write is about to fill, all in one call. Taken a fault at a
// time on first touch they cost far more than the write: under
// virtualisation each fault costs about 10 microseconds, so a megabyte read
// into fresh pages takes 2.3 ms against 1.2 ms. Only a hint: where the
// system cannot, the pages come on first touch as before.
void MapForFilling(uint8_t* bytes, size_t size);

// All buffers are allocated once, at their full capacity, and never resized.
struct EditorState {
    EditorState();
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    FlashSize sizeChoice = FlashSize::OneMiB;  // which profile the next open applies
    FlashProfile profile;                      // applied at each open
    ZeroedBuffer image;                         // kImageCapacity bytes
    // How many bytes the last open read, and whether the file held more than the
    // image size. Compose needs an image that is exactly one whole file.
    uint32_t imageBytesRead = 0;
    bool imageFileLonger = false;
    // The file's own size, for messages; nothing for a longer file whose
    // size the system does not tell (a pipe, a device).
    std::optional<uint64_t> imageFileSize;

    uint32_t H = 0;  // offset of the picture block in the image
    uint32_t D = 0;  // decoded size of the block
    uint32_t K = 0;  // coded size of the block
    ZeroedBuffer coded;  // kCodedCapacity bytes
    ZeroedBuffer block;  // kBlockCapacity bytes
    std::array<PictureRange, kPictureCount> ranges{};
    std::array<ZeroedBuffer, kPictureCount> pictures;  // kBlockCapacity bytes each
    ZeroedBuffer tail;   // kBlockCapacity bytes
    uint32_t tailLength = 0;
    bool tailValid = false;            // false after a split of a block shorter than its slots
    // True while H, the tail and the image all come from the last open, whose
    // locate and split succeeded: only then may compose write into the image.
    bool blockMatchesImage = false;
    // True once a compose has rewritten the image since the last open: its
    // three checksums are then the program's own and must all hold.
    bool imageComposed = false;
    // A second image-sized buffer: an open reads the file here first, so that
    // a read that fails part-way leaves the image alone, and compose keeps
    // here, at their own offsets, the image bytes it is about to write over,
    // so that a compose that fails half-way can put every byte back.
    ZeroedBuffer imageScratch;

    std::string binPath;
    std::array<std::string, kPictureCount> picturePaths;
    std::array<bool, kPictureCount> pictureChosen{};
};

// The process-wide editor state of the editor and the command-line tool.
EditorState& TheEditorState();

void ApplyProfile(EditorState& state);

enum class ReadResult { Read, CannotOpen };
// Where an open reads the file: into the second buffer first, so that the
// image changes only when the read succeeds; or straight into the image, for
// a state that holds no image worth keeping (a command-line run, which stops
// at a failed read), sparing the copy and a megabyte of fresh memory.
enum class ImageReadMode { KeepImageOnFailure, StraightIntoImage };
// Reads at most the image size from the file; a short file is not an error.
ReadResult ReadImage(EditorState& state, const std::string& path,
                     ImageReadMode mode = ImageReadMode::KeepImageOnFailure);

// Whether the last read took exactly one whole file of the image size: only
// such an image may be composed, saved or called good.
bool ImageIsOneWholeFile(const EditorState& state);

uint32_t ReadBigEndian32(const uint8_t* bytes);
void WriteBigEndian32(uint8_t* bytes, uint32_t value);

int Index(PictureKind kind);
uint32_t PictureSize(const EditorState& state, PictureKind kind);
// The largest picture file that fits the kind's slot: 44877, 44732 or 44698 bytes.
uint32_t SlotCapacity(PictureKind kind);

}  // namespace tavix
