// What several core test files share: a folder per test, opening an image
// the way the editor does, and the expected bytes of a composed image worked
// out with the reference coder and CRC.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "tests/support/image_builder.h"

namespace tavix::testing {

// An empty folder of the test's own under the test framework's temporary
// folder, removed again when the test passes.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::string Path(const std::string& name) const;
    // Writes a file into the folder and returns its path.
    std::string Write(const std::string& name, const Bytes& bytes) const;
    // The names of everything in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path root_;
};

// Names parameterised tests after the `name` member of their case.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
        return c.param.name;
    }
};

// An image layout without the optional image length.
ImageLayout Layout(uint32_t imageSize, uint32_t blockOffset, uint32_t mainImageEnd);

// One row of a table of image layouts, named for the test's name.
struct NamedLayout {
    std::string name;
    FlashSize size;
    ImageLayout layout;
};

inline void PrintTo(const NamedLayout& layout, std::ostream* out) { *out << layout.name; }

// MakeFixtureImage() with the default layout, built once per process.
const Bytes& FixtureImage();

// The fixture block that image holds: the three stills and the 45 KB tail.
const Bytes& FixtureBlock();

// The open command's core: apply the size choice, read the file, locate and
// split. Returns whether the locate succeeded.
bool OpenImageFile(EditorState& state, FrontEnd& frontEnd, const std::string& path,
                   FlashSize size = FlashSize::OneMiB);

// The same for image bytes, written to a file in the folder first.
bool OpenImage(EditorState& state, FrontEnd& frontEnd, const TestFolder& folder, const Bytes& image,
               FlashSize size = FlashSize::OneMiB);

// Points the three picture paths at files and marks them chosen.
void ChoosePictures(EditorState& state, const std::string& boot, const std::string& menu,
                    const std::string& broadcast);
void ChooseFixturePictures(EditorState& state);

// The first image-size bytes of the editor's image.
Bytes ImageOf(const EditorState& state);

// The stream the reference coder makes of a block.
Bytes ReferenceEncode(const Bytes& block);

// What an image must look like after a compose that writes `block` at H:
// the sizes and the stream rewritten, the remains of a longer old stream
// left, and the three checksums recomputed.
Bytes ExpectedImageAfterCompose(Bytes image, uint32_t imageSize, uint32_t H, const Bytes& block);

// Compares byte ranges and names the first difference instead of printing
// megabytes.
::testing::AssertionResult SameBytes(const uint8_t* actual, const Bytes& expected);
::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected);

}  // namespace tavix::testing
