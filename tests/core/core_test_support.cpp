/*
 * Supports the core tests: each test gets its own temporary folder, image bytes are written there
 * and opened through the profile, read and locate steps, and expected composed images are built
 * with the reference LZSS coder and the checksum writer. The fixture image and fixture block are
 * built once per process on first use and shared by reference. SameBytes compares buffers and
 * reports only the first differing offset.
 */
#include "tests/core/core_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "core/file_io.h"
#include "core/picture_block.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::testing {
namespace fs = std::filesystem;

TestFolder::TestFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised test names contain '/', which would otherwise split one test's folder into
    // nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps two runs of the suite at once out of each other's files.
    root_ = fs::path(::testing::TempDir()) / ("tavix_core_tests-" + std::to_string(getpid())) / name;
    // Clears anything left from an earlier run so the test starts with an empty folder.
    fs::remove_all(root_);
    fs::create_directories(root_);
}

TestFolder::~TestFolder() {
    // A failed test keeps its files for a look.
    if (::testing::Test::HasFailure()) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    // fs::remove fails on a non-empty directory, so the shared per-process folder goes only with
    // the last test's folder; the error is ignored.
    fs::remove(root_.parent_path(), ignored);  // only once it is empty
}

// Names are UTF-8; a std::filesystem path made from narrow text would not
// read them so on Windows.
std::string TestFolder::Path(const std::string& name) const {
    const std::u8string path = (root_ / PathFromUtf8(name)).u8string();
    return std::string(path.begin(), path.end());
}

std::string TestFolder::Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = Path(name);
    WriteFile(path, bytes);
    return path;
}

std::vector<std::string> TestFolder::Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted because directory_iterator yields entries in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

ImageLayout Layout(uint32_t imageSize, uint32_t blockOffset, uint32_t mainImageEnd) {
    ImageLayout layout;
    layout.imageSize = imageSize;
    layout.blockOffset = blockOffset;
    layout.mainImageEnd = mainImageEnd;
    return layout;
}

const Bytes& FixtureImage() {
    // A function-local static is built on the first call, and every later caller gets the same
    // bytes.
    static const Bytes image = MakeFixtureImage();
    return image;
}

const Bytes& FixtureBlock() {
    static const Bytes block = MakeDecodedBlock(FixturePictures(), MakeBlockTail(45 * 1024));
    return block;
}

bool OpenImageFile(EditorState& state, FrontEnd& frontEnd, const std::string& path, FlashSize size) {
    // The steps run in the open command's order: size choice, profile, read, then locate.
    state.sizeChoice = size;
    ApplyProfile(state);
    if (ReadImage(state, path) != ReadResult::Read) {
        // ADD_FAILURE marks the test failed without ending it, so the caller still gets false and
        // can stop.
        ADD_FAILURE() << "cannot read " << path;
        return false;
    }
    return LocatePictureBlock(state, frontEnd);
}

bool OpenImage(EditorState& state, FrontEnd& frontEnd, const TestFolder& folder, const Bytes& image,
               FlashSize size) {
    return OpenImageFile(state, frontEnd, folder.Write("opened.bin", image), size);
}

void ChoosePictures(EditorState& state, const std::string& boot, const std::string& menu,
                    const std::string& broadcast) {
    state.picturePaths = {boot, menu, broadcast};
    state.pictureChosen = {true, true, true};
}

void ChooseFixturePictures(EditorState& state) {
    ChoosePictures(state, FixturePath("boot.mpg"), FixturePath("menu.mpg"), FixturePath("broadcast.mpg"));
}

Bytes ImageOf(const EditorState& state) {
    return Bytes(state.image.get(), state.image.get() + state.profile.imageSize);
}

Bytes ReferenceEncode(const Bytes& block) {
    // Leaves room for the block plus an eighth of it plus eight bytes, so a 1000-byte block gets
    // 1133; the resize then trims to the length the encoder returns.
    Bytes stream(block.size() + block.size() / 8 + 8);
    stream.resize(reference::PlainLzssEncode(block.data(), block.size(), stream.data()));
    return stream;
}

Bytes ExpectedImageAfterCompose(Bytes image, uint32_t imageSize, uint32_t H, const Bytes& block) {
    const Bytes stream = ReferenceEncode(block);
    const auto putBigEndian = [&image](size_t at, size_t value) {
        // Writes the most significant byte first, so 46080 (0xB400) becomes 00 00 B4 00.
        for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    putBigEndian(H + 4, block.size());
    putBigEndian(H + 8, stream.size());
    // Only the new stream is copied, so bytes of a longer old stream past its end stay as they
    // were.
    std::copy(stream.begin(), stream.end(), image.begin() + H + 12);
    WriteChecksums(image, imageSize);
    return image;
}

::testing::AssertionResult SameBytes(const uint8_t* actual, const Bytes& expected) {
    // An empty expected range always matches.
    if (expected.empty() || std::memcmp(actual, expected.data(), expected.size()) == 0) {
        return ::testing::AssertionSuccess();
    }
    // This scan stops within expected.size() because memcmp has already found a difference there.
    size_t i = 0;
    while (actual[i] == expected[i]) ++i;
    std::ostringstream out;
    out << "first difference at offset 0x" << std::hex << i << ": 0x" << int{actual[i]} << " instead of 0x"
        << int{expected[i]};
    return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    // Checking the sizes first keeps the pointer overload from reading past the end of actual.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size();
    }
    return SameBytes(actual.data(), expected);
}

}  // namespace tavix::testing
