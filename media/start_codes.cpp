/*
 * Finds 00 00 01 prefixes in MPEG video bytes and uses them to check a still's shape.
 * CountStartCodes walks the matches of FindStartCode. IsSlotReadyStill combines fixed checks on
 * the first and last four bytes with counts of header, end and picture codes.
 */
#include "media/start_codes.h"

namespace tavix::media {

size_t FindStartCode(const uint8_t* bytes, size_t size, size_t from) {
    for (size_t i = from; i + 3 <= size; ++i) {
        if (bytes[i + 2] > 1) {
            // A byte above 1 at i + 2 rules out any prefix that covers it, so the next candidate
            // starts at i + 3.
            i += 2;  // no prefix can end at i + 2 or start before it
            continue;
        }
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1) return i;
    }
    return size;
}

size_t CountStartCodes(const uint8_t* bytes, size_t size, uint8_t code) {
    size_t count = 0;
    // A prefix in the last three bytes has no code byte, so it ends the loop. Resuming at at + 3
    // still lets the code byte begin the next prefix.
    for (size_t at = FindStartCode(bytes, size, 0); at + kStartCodeSize <= size;
         at = FindStartCode(bytes, size, at + 3)) {
        if (bytes[at + 3] == code) ++count;
    }
    return count;
}

bool IsSlotReadyStill(const uint8_t* bytes, size_t size) {
    // At least eight bytes, so that the header code at the start and the end code at the end
    // cannot overlap.
    if (size < 2 * kStartCodeSize) return false;
    const bool headerFirst = bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == kSequenceHeaderCode;
    const uint8_t* last = bytes + size - kStartCodeSize;
    const bool endCodeLast = last[0] == 0 && last[1] == 0 && last[2] == 1 && last[3] == kSequenceEndCode;
    return headerFirst && endCodeLast && CountStartCodes(bytes, size, kSequenceHeaderCode) == 1 &&
           CountStartCodes(bytes, size, kSequenceEndCode) == 1 && CountStartCodes(bytes, size, kPictureStartCode) == 1;
}

}  // namespace tavix::media
