// Writes the demo image of examples/: a 1 MiB flash image laid out as a box's
// firmware, its picture block holding the three fixture stills, all three
// checksums correct. The image is committed; the demo image tests rebuild it
// and compare, so run this again only when the image builder changes.
#include <cstdio>
#include <exception>

#include "tests/support/image_builder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bin\n", argv[0]);
        return 2;
    }
    try {
        tavix::testing::WriteFile(argv[1], tavix::testing::MakeFixtureImage());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_demo_image: %s\n", error.what());
        return 1;
    }
    return 0;
}
