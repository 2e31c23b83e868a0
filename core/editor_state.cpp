/*
 * Holds the one process-wide editor state and reads flash images into it, with small helpers for
 * its byte layout. The constructor allocates every buffer once through AllocateZeroedBuffer.
 * ApplyProfile must run before ReadImage, which reads and copies only profile.imageSize bytes.
 * ReadImage clears blockMatchesImage and imageComposed, so a later locate and split must set them
 * again before compose may write into the image.
 */
#include "core/editor_state.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "core/file_io.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tavix {

FlashProfile ProfileFor(FlashSize size) {
    // Any value other than TwoMiB gets the 1 MiB profile.
    if (size == FlashSize::TwoMiB) return {kImageSize2M, kCodedBlockLimit2M};
    return {kImageSize1M, kCodedBlockLimit1M};
}

void FreeZeroedBuffer::operator()(uint8_t* bytes) const { std::free(bytes); }

ZeroedBuffer AllocateZeroedBuffer(size_t size) {
    auto* bytes = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!bytes) throw std::bad_alloc();
    return ZeroedBuffer(bytes);
}

void MapForFilling([[maybe_unused]] uint8_t* bytes, [[maybe_unused]] size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Whole pages inside the range only: the partial ones at its ends may
    // hold other data, and come on first touch.
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(bytes);
    // Rounds start up and start + size down to page edges: with 4096-byte pages, start 0x1010 and
    // size 0x3000 give first 0x2000 and end 0x4000, so two pages are asked for.
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + size) / page * page;
    if (end > first) static_cast<void>(madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE));
#endif
}

EditorState::EditorState()
    : image(AllocateZeroedBuffer(kImageCapacity)),
      coded(AllocateZeroedBuffer(kCodedCapacity)),
      block(AllocateZeroedBuffer(kBlockCapacity)),
      tail(AllocateZeroedBuffer(kBlockCapacity)),
      imageScratch(AllocateZeroedBuffer(kImageCapacity)) {
    for (auto& picture : pictures) picture = AllocateZeroedBuffer(kBlockCapacity);
}

EditorState& TheEditorState() {
    // Built on the first call; every caller shares this one instance.
    static EditorState state;
    return state;
}

void ApplyProfile(EditorState& state) { state.profile = ProfileFor(state.sizeChoice); }

ReadResult ReadImage(EditorState& state, const std::string& path, ImageReadMode mode) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) return ReadResult::CannotOpen;
    const bool straight = mode == ImageReadMode::StraightIntoImage;
    uint8_t* target = straight ? state.image.get() : state.imageScratch.get();
    MapForFilling(target, state.profile.imageSize);
    file.read(reinterpret_cast<char*>(target), state.profile.imageSize);
    // gcount fits in 32 bits because at most imageSize bytes are read.
    const auto bytesRead = static_cast<uint32_t>(file.gcount());
    // Stopping short of the image size is fine at the end of a file, not on a read error.
    if (bytesRead < state.profile.imageSize && !file.eof()) return ReadResult::CannotOpen;
    // A short file fills only the start of the image; the rest keeps what it held.
    if (!straight) {
        MapForFilling(state.image.get(), bytesRead);
        std::memcpy(state.image.get(), target, bytesRead);
    }
    state.imageBytesRead = bytesRead;
    // Only a full read can have more behind it; peeking one byte past the image size tells a
    // longer file from an exact one.
    state.imageFileLonger = bytesRead == state.profile.imageSize &&
                            file.peek() != std::ifstream::traits_type::eof();
    state.imageFileSize = bytesRead;
    if (state.imageFileLonger) {
        file.seekg(0, std::ios::end);
        const std::streamoff end = file.tellg();
        // tellg returns -1 where the stream cannot seek, which leaves the size unknown.
        state.imageFileSize = end > 0 ? std::optional<uint64_t>(static_cast<uint64_t>(end)) : std::nullopt;
    }
    state.blockMatchesImage = false;
    state.imageComposed = false;
    return ReadResult::Read;
}

bool ImageIsOneWholeFile(const EditorState& state) {
    // With the 1 MiB profile, a file of exactly 0x100000 bytes passes; one of 0x100001 bytes sets
    // imageFileLonger and fails.
    return state.imageBytesRead == state.profile.imageSize && !state.imageFileLonger;
}

uint32_t ReadBigEndian32(const uint8_t* bytes) {
    // The bytes 12 34 56 78 give 0x12345678.
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void WriteBigEndian32(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

int Index(PictureKind kind) { return static_cast<int>(kind); }

uint32_t PictureSize(const EditorState& state, PictureKind kind) {
    const PictureRange& range = state.ranges[Index(kind)];
    return range.end - range.start;
}

uint32_t SlotCapacity(PictureKind kind) {
    switch (kind) {
        case PictureKind::BootPicture: return kBootSlotEnd - kBootSlotStart;
        case PictureKind::MenuBackground: return kMenuSlotEnd - kMenuSlotStart;
        case PictureKind::BroadcastBackground: return kBroadcastSlotEnd - kBroadcastSlotStart;
    }
    // Reached only by a value outside the three enumerators.
    return 0;
}

}  // namespace tavix
