#include "core/picture_block.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/checksums.h"
#include "core/file_io.h"
#include "core/lzss.h"
#include "core/messages.h"

namespace tavix {
namespace {

// Where each picture goes in the decoded block: the file may fill the slot up
// to `end`; 0xFF fills from the picture's end up to `next`. The boot slot has
// one spare 0xFF byte after it.
struct Slot {
    uint32_t start;
    uint32_t end;
    uint32_t next;
};
constexpr Slot kSlots[kPictureCount] = {
    {kBootSlotStart, kBootSlotEnd, kMenuSlotStart},
    {kMenuSlotStart, kMenuSlotEnd, kBroadcastSlotStart},
    {kBroadcastSlotStart, kBroadcastSlotEnd, kTailStart},
};

struct PictureMessages {
    Message cannotOpen;
    Message tooLarge;
    Message noSequenceHeader;
    Message noEndCode;
    Message severalEndCodes;
    Message severalHeaders;
};
constexpr PictureMessages kPictureMessages[kPictureCount] = {
    {messages::kBootFileCannotOpen, messages::kBootFileTooLarge, messages::kBootFileNoSequenceHeader,
     messages::kBootFileNoEndCode, messages::kBootFileSeveralEndCodes, messages::kBootFileSeveralHeaders},
    {messages::kMenuFileCannotOpen, messages::kMenuFileTooLarge, messages::kMenuFileNoSequenceHeader,
     messages::kMenuFileNoEndCode, messages::kMenuFileSeveralEndCodes, messages::kMenuFileSeveralHeaders},
    {messages::kBroadcastFileCannotOpen, messages::kBroadcastFileTooLarge,
     messages::kBroadcastFileNoSequenceHeader, messages::kBroadcastFileNoEndCode,
     messages::kBroadcastFileSeveralEndCodes, messages::kBroadcastFileSeveralHeaders},
};

void ShowError(FrontEnd& frontEnd, const std::string& text) {
    frontEnd.ShowMessage(text, messages::kErrorCaption, MessageIcon::Warning);
}

bool IsStartCode(const uint8_t* bytes, const uint8_t (&code)[4]) { return std::memcmp(bytes, code, 4) == 0; }

// The first offset at or after `from` where a start code (00 00 01, then
// its code byte) begins, or `size` when none does. memchr hops from zero to
// zero: pictures and the 0xFF fill hold few of them, so the scan runs at
// memchr's speed rather than a byte at a time.
size_t NextStartCode(const uint8_t* bytes, size_t from, size_t size) {
    while (from + 4 <= size) {
        const void* zero = std::memchr(bytes + from, 0x00, size - 3 - from);
        if (!zero) break;
        from = static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes);
        if (bytes[from + 1] == 0x00 && bytes[from + 2] == 0x01) return from;
        ++from;
    }
    return size;
}

size_t CountStartCodes(const uint8_t* bytes, size_t size, const uint8_t (&code)[4]) {
    size_t count = 0;
    for (size_t j = NextStartCode(bytes, 0, size); j < size; j = NextStartCode(bytes, j + 1, size)) {
        count += bytes[j + 3] == code[3];
    }
    return count;
}

// A picture must come back out of the block as the same bytes on the next
// open: the split cuts from the last sequence header before an end code to
// just past that end code, and it expects exactly three end codes.
const char* WhyPictureWouldNotSplit(const uint8_t* bytes, size_t size, const PictureMessages& text) {
    if (size == 0) return nullptr;  // an empty slot is allowed; it holds only 0xFF
    if (size < 4 || !IsStartCode(bytes, kSequenceHeaderCode)) return text.noSequenceHeader;
    if (size < 8 || !IsStartCode(bytes + size - 4, kSequenceEndCode)) return text.noEndCode;
    if (CountStartCodes(bytes, size, kSequenceEndCode) != 1) return text.severalEndCodes;
    if (CountStartCodes(bytes, size, kSequenceHeaderCode) != 1) return text.severalHeaders;
    return nullptr;
}

enum class SlotResult { Filled, CannotOpen, TooLarge };

// Reads a picture file into its slot; never writes past the slot's end.
SlotResult ReadIntoSlot(const std::string& path, uint8_t* slot, uint32_t capacity, uint32_t& size) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) return SlotResult::CannotOpen;
    file.read(reinterpret_cast<char*>(slot), capacity);
    size = static_cast<uint32_t>(file.gcount());
    if (size < capacity) return file.eof() ? SlotResult::Filled : SlotResult::CannotOpen;
    return file.peek() == std::ifstream::traits_type::eof() ? SlotResult::Filled : SlotResult::TooLarge;
}

SlotResult CopyIntoSlot(const PictureBytes& picture, uint8_t* slot, uint32_t capacity, uint32_t& size) {
    if (picture.size > capacity) return SlotResult::TooLarge;
    size = static_cast<uint32_t>(picture.size);
    if (size != 0) std::memcpy(slot, picture.data, size);
    return SlotResult::Filled;
}

}  // namespace

bool LocatePictureBlock(EditorState& state, FrontEnd& frontEnd) {
    // Only bytes the open read from the file belong to this image.
    const uint32_t available = std::min(state.imageBytesRead, state.profile.imageSize);
    return LocatePictureBlockIn(state.image.get(), available, state, frontEnd);
}

bool LocatePictureBlockIn(const uint8_t* image, uint32_t available, EditorState& state, FrontEnd& frontEnd) {
    // A failed locate can leave H, D and the block from this image and the
    // tail from an earlier one: compose must not trust them.
    state.blockMatchesImage = false;
    const std::optional<uint32_t> found = FindPictureBlock(image, available);
    if (!found) {
        ShowError(frontEnd, messages::kPictureDataNotFound);
        return false;
    }
    const std::optional<BlockSizes> sizes = ReadBlockSizes(image, available, *found);
    if (!sizes) {
        ShowError(frontEnd, messages::kBlockSizesDamaged);
        return false;
    }
    state.H = *found;
    state.D = sizes->decoded;
    state.K = sizes->coded;
    MapForFilling(state.coded.get(), sizes->coded);
    std::memcpy(state.coded.get(), image + *found + kBlockHeaderSize, sizes->coded);
    MapForFilling(state.block.get(), sizes->decoded);
    const size_t decoded = LzssDecode(state.coded.get(), sizes->coded, state.block.get(), kBlockCapacity);
    // A stream that stops short of D would leave the block's end to whatever
    // an earlier image left in the buffer.
    if (decoded < sizes->decoded) {
        ShowError(frontEnd, messages::kBlockSizesDamaged);
        return false;
    }
    if (!SplitDecodedBlock(state)) {
        ShowError(frontEnd, messages::kNotThreePictures);
        return false;
    }
    state.blockMatchesImage = true;
    return true;
}

std::optional<BlockSizes> ReadBlockSizes(const uint8_t* image, uint32_t available, uint32_t header) {
    const uint32_t decodedSize = ReadBigEndian32(image + header + 4);
    const uint32_t codedSize = ReadBigEndian32(image + header + 8);
    if (decodedSize > kBlockCapacity || codedSize > kBlockCapacity ||
        codedSize > available - header - kBlockHeaderSize) {
        return std::nullopt;
    }
    return BlockSizes{decodedSize, codedSize};
}

std::optional<std::array<PictureRange, kPictureCount>> FindPictureRanges(const uint8_t* block, uint32_t size) {
    std::array<PictureRange, kPictureCount> ranges{};
    int picture = 0;
    bool haveStart = false;
    for (uint32_t j = static_cast<uint32_t>(NextStartCode(block, 0, size)); j < size;
         j = static_cast<uint32_t>(NextStartCode(block, j + 1, size))) {
        if (block[j + 3] == kSequenceHeaderCode[3]) {
            // A later sequence header before the same end code replaces the start.
            if (picture < kPictureCount) ranges[picture].start = j;
            haveStart = true;
        } else if (block[j + 3] == kSequenceEndCode[3]) {
            if (picture == kPictureCount || !haveStart) return std::nullopt;
            ranges[picture].end = j + 4;
            haveStart = false;
            ++picture;
        }
    }
    if (picture != kPictureCount) return std::nullopt;
    return ranges;
}

bool SplitDecodedBlock(EditorState& state) {
    const uint8_t* block = state.block.get();
    const std::optional<std::array<PictureRange, kPictureCount>> ranges = FindPictureRanges(block, state.D);
    if (!ranges) return false;
    for (int k = 0; k < kPictureCount; ++k) {
        const PictureRange& range = (*ranges)[k];
        state.ranges[k] = range;
        MapForFilling(state.pictures[k].get(), range.end - range.start);
        std::memcpy(state.pictures[k].get(), block + range.start, range.end - range.start);
    }
    // A block too short for the three slots has no tail that compose could
    // carry over.
    state.tailValid = state.D >= kTailStart;
    state.tailLength = state.tailValid ? state.D - kTailStart : 0;
    MapForFilling(state.tail.get(), state.tailLength);
    std::memcpy(state.tail.get(), block + kTailStart, state.tailLength);
    return true;
}

bool ComposeDecodedBlock(EditorState& state, FrontEnd& frontEnd, const PicturesInMemory& inMemory) {
    state.D = 0;
    uint8_t* block = state.block.get();
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        const Slot& slot = kSlots[k];
        const PictureMessages& text = kPictureMessages[k];
        uint32_t size = 0;
        const uint32_t capacity = slot.end - slot.start;
        const SlotResult filled = inMemory[k] ? CopyIntoSlot(*inMemory[k], block + slot.start, capacity, size)
                                              : ReadIntoSlot(state.picturePaths[k], block + slot.start, capacity, size);
        switch (filled) {
            case SlotResult::CannotOpen:
                ShowError(frontEnd, text.cannotOpen);
                frontEnd.SetPictureDisplay(kind, "");
                state.pictureChosen[k] = false;
                return false;
            case SlotResult::TooLarge:
                ShowError(frontEnd, text.tooLarge);
                return false;
            case SlotResult::Filled:
                break;
        }
        if (const char* problem = WhyPictureWouldNotSplit(block + slot.start, size, text)) {
            ShowError(frontEnd, problem);
            return false;
        }
        std::memset(block + slot.start + size, kFillByte, slot.next - slot.start - size);
    }
    if (!state.tailValid || state.tailLength > kBlockCapacity - kTailStart) {
        ShowError(frontEnd, messages::kBlockTooLarge);
        return false;
    }
    // An opened block whose third picture ran past its slot leaves that
    // picture's end code in the tail; the new block would then hold four.
    if (CountStartCodes(state.tail.get(), state.tailLength, kSequenceEndCode) != 0) {
        ShowError(frontEnd, messages::kTailHoldsEndCode);
        return false;
    }
    std::memcpy(block + kTailStart, state.tail.get(), state.tailLength);
    state.D = kTailStart + state.tailLength;
    return true;
}

PicturesInMemory AllInMemory(const std::array<PictureBytes, kPictureCount>& pictures) {
    PicturesInMemory inMemory;
    for (int k = 0; k < kPictureCount; ++k) inMemory[k] = pictures[k];
    return inMemory;
}

std::optional<uint32_t> CodedBlockSize(const EditorState& state, const std::array<PictureBytes, kPictureCount>& pictures) {
    if (!state.tailValid || state.tailLength > kBlockCapacity - kTailStart) return std::nullopt;
    const uint32_t decodedSize = kTailStart + state.tailLength;
    std::vector<uint8_t> block(decodedSize, kFillByte);
    for (int k = 0; k < kPictureCount; ++k) {
        const PictureBytes& picture = pictures[k];
        if (picture.size > kSlots[k].end - kSlots[k].start) return std::nullopt;
        if (picture.size != 0) std::memcpy(block.data() + kSlots[k].start, picture.data, picture.size);
    }
    std::memcpy(block.data() + kTailStart, state.tail.get(), state.tailLength);
    std::vector<uint8_t> coded(LzssMaxCodedSize(decodedSize));
    return static_cast<uint32_t>(LzssEncode(block.data(), decodedSize, coded.data()));
}

bool WritePictureBlock(EditorState& state, FrontEnd& frontEnd) {
    state.K = static_cast<uint32_t>(LzssEncode(state.block.get(), state.D, state.coded.get()));
    const uint32_t limit = state.profile.codedBlockLimit;
    if (state.K >= limit) {
        ShowError(frontEnd, FillIn(messages::kBytesOverLimit, {std::to_string(state.K - limit)}));
        return false;
    }
    const uint64_t blockEnd = uint64_t{state.H} + kBlockHeaderSize + state.K;
    // Bytes past the image's end would never be saved: the box would read a cut stream.
    if (blockEnd > state.profile.imageSize) {
        ShowError(frontEnd, messages::kStreamPastImageEnd);
        return false;
    }
    // The checksum refresh writes into the info block; a stream there would
    // be overwritten by it.
    if (state.H < kInfoBlockOffset + kInfoBlockSize && blockEnd > kInfoBlockOffset) {
        ShowError(frontEnd, messages::kStreamOverInfoBlock);
        return false;
    }
    uint8_t* header = &state.image[state.H];
    WriteBigEndian32(header + 4, state.D);
    WriteBigEndian32(header + 8, state.K);
    std::memcpy(header + kBlockHeaderSize, state.coded.get(), state.K);
    return true;
}

namespace {

// The block buffers as the image holds them, taken from the image again:
// its stream at H, decoded.
void TakeBlockFromImage(EditorState& state, uint32_t decodedSize, uint32_t codedSize) {
    std::memcpy(state.coded.get(), state.image.get() + state.H + kBlockHeaderSize, codedSize);
    LzssDecode(state.coded.get(), codedSize, state.block.get(), kBlockCapacity);
    state.D = decodedSize;
    state.K = codedSize;
}

// A run of image bytes, in bytes from the image's start.
struct ImageRegion {
    uint32_t offset;
    uint32_t size;
};

// Every byte a compose may write into the image: the block's header and
// stream, which WritePictureBlock keeps below the coded-block limit and
// inside the image; the image and info CRCs in the info block; the trailer.
// Only these are kept aside before the write, not the whole image: a copy of
// a megabyte would cost more than the encode it guards.
std::array<ImageRegion, 3> RegionsComposeWrites(const EditorState& state, uint32_t trailer) {
    const uint32_t blockRoom = kBlockHeaderSize + state.profile.codedBlockLimit;
    return {{{state.H, std::min(blockRoom, state.profile.imageSize - state.H)},
             {kInfoBlockOffset, kInfoBlockSize},
             {trailer, 4}}};
}

void CopyRegions(uint8_t* to, const uint8_t* from, const std::array<ImageRegion, 3>& regions) {
    for (const ImageRegion& region : regions) {
        MapForFilling(to + region.offset, region.size);
        std::memcpy(to + region.offset, from + region.offset, region.size);
    }
}

}  // namespace

bool Compose(EditorState& state, FrontEnd& frontEnd, const PicturesInMemory& inMemory) {
    // H and the tail must belong to the image in the buffer, and the image
    // must be one whole file of the chosen size, or the saved image is broken.
    if (!state.blockMatchesImage) {
        ShowError(frontEnd, messages::kComposeNeedsOpenImage);
        return false;
    }
    if (!ImageIsOneWholeFile(state)) {
        ShowError(frontEnd, FillIn(messages::kCannotComposeImageSize, {messages::ImageSizeMismatch(state)}));
        return false;
    }
    // A compose that fails leaves the block, D and K of the image it leaves
    // unchanged: a save's check, or an export of the block, then speaks of
    // the image, not of the block that was refused.
    const uint32_t decodedBefore = state.D;
    const uint32_t codedBefore = state.K;
    const auto keepImagesBlock = [&] {
        TakeBlockFromImage(state, decodedBefore, codedBefore);
        return false;
    };
    if (!ComposeDecodedBlock(state, frontEnd, inMemory)) return keepImagesBlock();
    const uint32_t imageSize = state.profile.imageSize;
    // The trailer is found while it still holds the CRC of the bytes it
    // covers: that is what tells a trailer ending in 0xFF from the fill.
    const std::optional<uint32_t> trailer = FindImageTrailer(state.image.get(), imageSize);
    if (!ChecksumsCanBeRefreshed(state, trailer, frontEnd)) return keepImagesBlock();

    const std::array<ImageRegion, 3> written = RegionsComposeWrites(state, *trailer);
    CopyRegions(state.imageScratch.get(), state.image.get(), written);
    if (!WritePictureBlock(state, frontEnd)) return keepImagesBlock();
    // Every check from here on comes after the write: a failure restores the copy.
    const auto putOldImageBack = [&](const char* message) {
        CopyRegions(state.image.get(), state.imageScratch.get(), written);
        if (message) ShowError(frontEnd, message);
        return keepImagesBlock();
    };
    // A new stream longer than the old one can run over the trailer when the
    // block is the main image's last data: the refresh would then write a
    // CRC over picture bytes. Put the old image back instead.
    if (*trailer < uint64_t{state.H} + kBlockHeaderSize + state.K) {
        return putOldImageBack(messages::kTrailerNotFound);
    }
    if (!RefreshChecksums(state, trailer, frontEnd)) return putOldImageBack(nullptr);  // it said why
    // The next open finds the block by its header and the stream's first
    // bytes, and takes the highest match. A picture that starts oddly can
    // make the encoder begin with a match instead of eight literals, and
    // hostile picture bytes can put a false header above H. An empty boot
    // picture leaves nothing for the scan to find at all; it is accepted.
    const bool bootPictureEmpty = state.block[kBootSlotStart] == kFillByte;
    if (!bootPictureEmpty && FindPictureBlock(state.image.get(), imageSize) != state.H) {
        return putOldImageBack(messages::kComposedBlockNotFound);
    }
    state.imageComposed = true;
    frontEnd.ShowMessage(messages::kComposeDone, messages::kSuccessCaption, MessageIcon::None);
    return true;
}

}  // namespace tavix
