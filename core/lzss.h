// LZSS as the box stores its picture block: a 4096-byte ring window that starts
// as zeros with the write position at 4080, flag bytes read from the least
// significant bit (1 = literal), and 2-byte big-endian match tokens
// (length - 3) << 12 | distance. See docs/stream-format.md.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavix {

constexpr int kLzssWindowSize = 4096;       // ring window, index arithmetic & 0xFFF
constexpr int kLzssLookAhead = 16;          // longest match the encoder emits
constexpr int kLzssMatchThreshold = 2;      // matches this short are sent as literals
constexpr int kLzssStartPosition = kLzssWindowSize - kLzssLookAhead;  // 4080

// Decodes the whole stream into out and returns how many bytes it produced.
// Decoding stops when out is full: nothing is ever written at or past
// outCapacity. Bytes after the returned count may have been overwritten.
size_t LzssDecode(const uint8_t* in, size_t inLength, uint8_t* out, size_t outCapacity);

// The most bytes LzssEncode can produce for n input bytes: one flag byte for
// every eight literals.
constexpr size_t LzssMaxCodedSize(size_t n) { return n + (n + 7) / 8; }

// Encodes n bytes into out, which holds at least LzssMaxCodedSize(n) bytes, and
// returns the coded size. The output is the one the box's own coder gives: the
// longest match from a binary tree of window positions, and of several equally
// long matches the first met on the tree's search path.
size_t LzssEncode(const uint8_t* in, size_t n, uint8_t* out);

}  // namespace tavix
