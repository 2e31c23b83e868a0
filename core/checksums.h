// The three checksums a flash image carries, all CRC-32/MPEG-2.
// See docs/image-format.md, "Checksums".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/crc32_mpeg2.h"
#include "core/editor_state.h"

namespace tavix {

// The trailer is the last four bytes of the main image, before its 0xFF fill:
// the offset of its first byte, or nothing when no four bytes fit above
// 0x60000. A trailer may itself end in 0xFF, so the places up to four bytes
// into the fill are tried too, and the one that holds the CRC of what comes
// before it wins; in a damaged image, where none does, the last four bytes
// that are not fill. Find it before changing the bytes it covers.
std::optional<uint32_t> FindImageTrailer(const uint8_t* image, uint32_t imageSize);

enum class ChecksumKind { ImageTrailer, InfoImage, InfoBlock };

struct ChecksumStatus {
    ChecksumKind kind;
    bool present = false;    // false when the image has no place for it or it cannot be computed
    bool storedKnown = false;  // where it is stored is known, even when it cannot be computed
    uint32_t offset = 0;     // where the stored value is
    uint32_t covered = 0;    // bytes the checksum covers
    uint32_t stored = 0;
    uint32_t computed = 0;
    bool Matches() const { return present && stored == computed; }
};

// The three checksums of the image as stored and as they would be computed now.
std::array<ChecksumStatus, 3> InspectChecksums(const EditorState& state);

// Checks that all three checksums have their place in the image, the
// trailer being the one FindImageTrailer gave, so that a refresh can be
// refused before anything changes; shows why not.
bool ChecksumsCanBeRefreshed(const EditorState& state, const std::optional<uint32_t>& trailer, FrontEnd& frontEnd);

// Recomputes the trailer CRC at the given trailer, then the image CRC (which
// may cover the new trailer), then the info-block CRC (which covers the new
// image CRC).
bool RefreshChecksums(EditorState& state, const std::optional<uint32_t>& trailer, FrontEnd& frontEnd);

// The same with the trailer found in the image as it is now.
bool RefreshChecksums(EditorState& state, FrontEnd& frontEnd);

}  // namespace tavix
