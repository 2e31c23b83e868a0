// The baseline of the compose process pair: a program that only reads a
// decoded block from a file, encodes it with the plain tree encoder and
// writes the stream. Run as a process of its own, its CPU time is what the
// whole tavix-pic compose is held to.
#include <cstdio>
#include <vector>

#include "core/lzss.h"
#include "tests/reference/plain_lzss.h"

namespace {

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    uint8_t chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

bool WriteWholeFile(const char* path, const uint8_t* bytes, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: tavix_plain_encode BLOCK_FILE STREAM_FILE\n", stderr);
        return 2;
    }
    std::vector<uint8_t> block;
    if (!ReadWholeFile(argv[1], block)) return 1;
    std::vector<uint8_t> stream(tavix::LzssMaxCodedSize(block.size()));
    const size_t coded = tavix::reference::PlainLzssEncode(block.data(), block.size(), stream.data());
    return WriteWholeFile(argv[2], stream.data(), coded) ? 0 : 1;
}
