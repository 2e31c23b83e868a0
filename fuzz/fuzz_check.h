// What a fuzz target asserts is a property that must hold for every input.
// A broken one aborts: libFuzzer then saves the input as a crash, and the
// replay test fails.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace tavix::fuzz {

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace tavix::fuzz
