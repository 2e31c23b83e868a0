#include "media/still_finish.h"

#include "media/header_patch.h"
#include "media/start_codes.h"

namespace tavix::media {

bool FinishStill(std::vector<uint8_t>& bytes, const SequenceParameters& original) {
    // An end code already there (a stream copied from a file) ends the still;
    // whatever follows it is not part of the picture.
    const size_t size = bytes.size();
    size_t end = size;
    for (size_t at = FindStartCode(bytes.data(), size, 0); at + kStartCodeSize <= size;
         at = FindStartCode(bytes.data(), size, at + 3)) {
        if (bytes[at + 3] == kSequenceEndCode) {
            end = at;
            break;
        }
    }
    // Trailing zero bytes stay: the last slice's final bits may be a zero
    // byte, and the decoder counts on it.
    bytes.resize(end);
    bytes.insert(bytes.end(), {0x00, 0x00, 0x01, kSequenceEndCode});
    return PatchSequenceFields(bytes.data(), bytes.size(), original) && IsSlotReadyStill(bytes.data(), bytes.size());
}

}  // namespace tavix::media
