// Straightforward versions of the codec, one byte at a time, written to read
// like the format's description. The tests hold the fast codec to them byte
// for byte, and the benchmarks measure against them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavix::reference {

// Ring-window decoder; output past outCapacity is dropped.
size_t PlainLzssDecode(const uint8_t* in, size_t inLength, uint8_t* out, size_t outCapacity);

// Binary-tree encoder comparing strings one byte at a time.
size_t PlainLzssEncode(const uint8_t* in, size_t n, uint8_t* out);

}  // namespace tavix::reference
