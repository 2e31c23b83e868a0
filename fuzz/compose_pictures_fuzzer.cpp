// Compose with arbitrary picture files and an arbitrary block tail, on images
// that opened. Nothing may crash; a refused compose shows an error and leaves
// the image byte for byte as it was; a successful one leaves an image that
// opens again to exactly the files and the tail it was given.
//
// Input: a control byte, three 16-bit big-endian lengths, then the bytes of
// the pictures taken from the input, in slot order, each cut to what remains;
// whatever follows is the tail. The control byte picks:
//   bits 0-1  the image: a 1 MiB one with small pictures and a short tail
//             (quick to compose: most runs use it), a realistic 1 MiB one,
//             one whose block ends just before the trailer, or a 2 MiB one;
//   bits 2-7  two bits per picture: a real still from the fixtures, the bytes
//             from the input, up to 64 bytes from the input stretched to the
//             full length by noise and an end code, or a folder where the
//             file should be.
// Stretched pictures reach what short inputs cannot: files larger than their
// slot, and streams that no longer fit before the trailer or the image end.
// The tail stands for what the open of a hostile image leaves: the decoded
// block past the third slot, any bytes at all.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "core/editor_state.h"
#include "core/picture_block.h"
#include "fuzz/editor_harness.h"
#include "fuzz/fuzz_check.h"

namespace {

namespace fs = std::filesystem;
using tavix::fuzz::RecordingFrontEnd;
using tavix::fuzz::Require;
using tavix::testing::Bytes;

constexpr size_t kHeaderSize = 7;
constexpr size_t kStretchedFromInput = 64;
constexpr const char* kFixtureNames[tavix::kPictureCount] = {"boot.mpg", "menu.mpg", "broadcast.mpg"};

enum class PictureSource { Fixture, Input, Stretched, Folder };

PictureSource SourceOf(uint8_t control, size_t k) {
    switch ((control >> (2 + 2 * k)) & 0x03u) {
        case 0: return PictureSource::Fixture;
        case 1: return PictureSource::Input;
        case 2: return PictureSource::Stretched;
        default: return PictureSource::Folder;
    }
}

// The given bytes, then bytes that do not compress, then a sequence end
// code, `length` bytes in all where that is longer than the given bytes.
Bytes Stretch(const uint8_t* bytes, size_t size, size_t length) {
    Bytes picture(bytes, bytes + size);
    if (length < size + sizeof tavix::kSequenceEndCode) return picture;
    uint32_t noise = static_cast<uint32_t>(length) | 1u;
    while (picture.size() < length - sizeof tavix::kSequenceEndCode) {
        noise ^= noise << 13;  // xorshift32
        noise ^= noise >> 17;
        noise ^= noise << 5;
        picture.push_back(static_cast<uint8_t>(noise >> 24));
    }
    picture.insert(picture.end(), std::begin(tavix::kSequenceEndCode), std::end(tavix::kSequenceEndCode));
    return picture;
}

// A private folder for the picture files, removed when the fuzzer exits.
class PictureFolder {
public:
    PictureFolder() {
        // A new name, as mkdtemp would make, on every system.
        std::random_device entropy;
        bool created = false;
        for (int attempt = 0; attempt < 16 && !created; ++attempt) {
            root_ = fs::temp_directory_path() / ("tavix-fuzz-" + std::to_string(entropy()));
            created = fs::create_directory(root_);
        }
        Require(created, "a private folder for the picture files");
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directory(root_ / "folder.mpg");
    }
    ~PictureFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string Write(size_t k, const Bytes& bytes) const {
        const fs::path path = root_ / kFixtureNames[k];
        tavix::testing::WriteFile(path.string(), bytes);
        return path.string();
    }
    std::string Folder() const { return (root_ / "folder.mpg").string(); }

private:
    fs::path root_;
};

const Bytes& BaseImage(uint8_t control) {
    switch (control & 0x03u) {
        case 1: return tavix::fuzz::FixtureImage1M();
        case 2: return tavix::fuzz::ImageWithBlockAtEnd();
        case 3: return tavix::fuzz::FixtureImage2M();
        default: return tavix::fuzz::SmallPicturesImage();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PictureFolder folder;
    if (size < kHeaderSize) return 0;
    const uint8_t control = data[0];
    const Bytes& base = BaseImage(control);
    const tavix::FlashSize flashSize =
        base.size() == tavix::kImageSize2M ? tavix::FlashSize::TwoMiB : tavix::FlashSize::OneMiB;

    tavix::EditorState state;
    tavix::fuzz::LoadFile(state, base, flashSize);
    RecordingFrontEnd frontEnd;
    Require(tavix::LocatePictureBlock(state, frontEnd), "the base image opens");

    const uint8_t* next = data + kHeaderSize;
    const uint8_t* end = data + size;
    for (size_t k = 0; k < tavix::kPictureCount; ++k) {
        switch (SourceOf(control, k)) {
            case PictureSource::Fixture:
                state.picturePaths[k] = tavix::testing::FixturePath(kFixtureNames[k]);
                break;
            case PictureSource::Folder:
                state.picturePaths[k] = folder.Folder();
                break;
            case PictureSource::Input:
            case PictureSource::Stretched: {
                const bool stretched = SourceOf(control, k) == PictureSource::Stretched;
                const size_t wanted = size_t{data[1 + 2 * k]} << 8 | data[2 + 2 * k];
                const size_t given = stretched ? std::min(wanted, kStretchedFromInput) : wanted;
                const size_t taken = std::min(given, static_cast<size_t>(end - next));
                state.picturePaths[k] =
                    folder.Write(k, stretched ? Stretch(next, taken, wanted) : Bytes(next, next + taken));
                next += taken;
                break;
            }
        }
        state.pictureChosen[k] = true;
    }
    state.tailLength = static_cast<uint32_t>(std::min<size_t>(end - next, tavix::kBlockCapacity));
    std::memcpy(state.tail.get(), next, state.tailLength);

    tavix::fuzz::ComposeAndCheck(state, frontEnd, flashSize);
    return 0;
}
