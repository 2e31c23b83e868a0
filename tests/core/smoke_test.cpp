/*
 * Builds the fixture image and loads it into an EditorState, finds its picture block, then
 * composes the image again from the three fixture pictures. Every composed byte must equal the
 * original.
 */
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "core/picture_block.h"
#include "tests/support/image_builder.h"

namespace tavix {
namespace {

// Keeps only the last message, which the assertions print on failure.
struct Silent : FrontEnd {
    void ShowMessage(const std::string& text, const std::string&, MessageIcon) override { last = text; }
    void SetPictureDisplay(PictureKind, const std::string&) override {}
    std::string last;
};

TEST(Smoke, FixtureImageOpens) {
    auto image = testing::MakeFixtureImage();
    EditorState state;
    ApplyProfile(state);
    std::copy(image.begin(), image.end(), state.image.get());
    state.imageBytesRead = static_cast<uint32_t>(image.size());
    Silent ui;
    ASSERT_TRUE(LocatePictureBlock(state, ui)) << ui.last;
    EXPECT_EQ(state.H, 0x70000u);
    state.picturePaths = {testing::FixturePath("boot.mpg"), testing::FixturePath("menu.mpg"),
                          testing::FixturePath("broadcast.mpg")};
    ASSERT_TRUE(Compose(state, ui)) << ui.last;
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(state.image[i], image[i]) << i;
}

}  // namespace
}  // namespace tavix
