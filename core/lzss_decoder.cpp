#include <cstring>

#include "core/lzss.h"

namespace tavix {
namespace {

// The decoder's window is the output itself: the byte `distance` places back
// in the ring is the output byte `distance` places back, and before the first
// output byte the ring holds zeros. Distance 0 points at the write position,
// which holds what was written one whole window (4096 bytes) ago.
void CopyMatch(uint8_t* out, size_t o, size_t length, size_t distance, size_t room) {
    const size_t back = distance != 0 ? distance : kLzssWindowSize;
    if (back <= o && back >= 8 && room >= length + 8) {
        // Copies of eight bytes from at least eight back never read a byte
        // this match writes; the overshoot stays inside the buffer.
        for (size_t k = 0; k < length; k += 8) std::memcpy(out + o + k, out + o - back + k, 8);
        return;
    }
    for (size_t k = 0; k < length; ++k) {
        const size_t position = o + k;
        out[position] = position >= back ? out[position - back] : 0;
    }
}

}  // namespace

size_t LzssDecode(const uint8_t* in, size_t inLength, uint8_t* out, size_t outCapacity) {
    size_t i = 0;
    size_t o = 0;
    while (i < inLength) {
        unsigned flags = in[i++];
        if (flags == 0xFF && inLength - i >= 8 && outCapacity - o >= 8) {
            std::memcpy(out + o, in + i, 8);
            i += 8;
            o += 8;
            continue;
        }
        for (int token = 0; token < 8; ++token, flags >>= 1) {
            if (flags & 1) {
                if (i == inLength || o == outCapacity) return o;
                out[o++] = in[i++];
                continue;
            }
            // A match cut after its first byte is dropped.
            if (inLength - i < 2) return o;
            const unsigned word = unsigned{in[i]} << 8 | in[i + 1];
            i += 2;
            size_t length = (word >> 12) + 3;
            const size_t distance = word & 0xFFF;
            const size_t room = outCapacity - o;
            const bool fits = length <= room;
            if (!fits) length = room;
            CopyMatch(out, o, length, distance, room);
            o += length;
            if (!fits) return o;
        }
    }
    return o;
}

}  // namespace tavix
