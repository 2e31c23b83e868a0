// The command-line dump's pictures decoded on the loader thread: taken once,
// only for the same bytes and thumbnail size, and waited for while they are
// being decoded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "media/still_functions.h"
#include "tests/support/image_builder.h"
#include "ui/stills_decoded_ahead.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

// The one box serves all three pictures in Dump and is the box ThumbnailOf fits into, so the sizes
// the tests ask for match the sizes the plan was made with.
constexpr ThumbnailBox kBox{{160, 100}, 1.0};

class StillsDecodedAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device entropy;
        // A random suffix gives each test its own folder, so runs that share the temp directory do
        // not clash.
        folder = std::filesystem::temp_directory_path() / ("tavix-ahead-" + std::to_string(entropy()));
        std::filesystem::create_directories(folder);
        dumpPath = (folder / "dump.bin").string();
        // The fixture image written here is the dump every plan in this suite reads, except where
        // a case points Dump at another path.
        testing::WriteFile(dumpPath, testing::MakeFixtureImage());
    }
    void TearDown() override {
        // The error_code overload of remove_all reports a failure there instead of throwing from
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    DumpToDecode Dump(const std::string& path) const {
        return {path, FlashSize::OneMiB, media::ScreenShape::FourByThree, {kBox, kBox, kBox}};
    }
    // Reads the still's sequence parameters, gets its display aspect on a 4:3 screen, and fits
    // that into kBox. This is the thumbnail size the strip would ask for, which Take requires to
    // match.
    static media::ThumbnailSize ThumbnailOf(const Bytes& still) {
        const auto parameters = media::ReadSequenceParameters(still.data(), still.size());
        return ThumbnailPixelsIn(kBox, media::DisplayAspect(*parameters, media::ScreenShape::FourByThree));
    }

    std::filesystem::path folder;
    std::string dumpPath;
    StillsDecodedAhead ahead;
};

TEST_F(StillsDecodedAheadTest, GivesEachPictureOnceAsTheStripWouldDecodeIt) {
    ahead.Plan(Dump(dumpPath));
    ahead.DecodePlanned(&media::LinkedStillFunctions());
    for (const Bytes& still : testing::FixturePictures()) {
        const media::ThumbnailSize thumbnail = ThumbnailOf(still);
        // The first Take for these bytes and this size hands over the outcome decoded ahead.
        const std::optional<media::DecodeOutcome> taken = ahead.Take(still.data(), still.size(), thumbnail);
        ASSERT_TRUE(taken && taken->still);
        // The direct decode is the reference: the outcome taken must equal it in parameters and
        // pixels.
        const media::DecodeOutcome direct = media::DecodeStill(still.data(), still.size(), thumbnail);
        ASSERT_TRUE(direct.still);
        EXPECT_EQ(taken->still->parameters, direct.still->parameters);
        EXPECT_EQ(taken->still->image.pixels, direct.still->image.pixels);
        // The outcome is handed over once, so a second Take with the same key gives nothing.
        EXPECT_FALSE(ahead.Take(still.data(), still.size(), thumbnail)) << "taken twice";
    }
}

TEST_F(StillsDecodedAheadTest, GivesNothingForOtherBytesOrAnotherThumbnailSize) {
    ahead.Plan(Dump(dumpPath));
    ahead.DecodePlanned(&media::LinkedStillFunctions());
    Bytes still = testing::FixturePictures()[0];
    media::ThumbnailSize thumbnail = ThumbnailOf(still);
    // Width one pixel off: same bytes, another size, so no match.
    ++thumbnail.width;
    EXPECT_FALSE(ahead.Take(still.data(), still.size(), thumbnail));
    --thumbnail.width;
    // Flipping one bit of the last byte keeps the length but changes the bytes.
    still.back() ^= 1;
    EXPECT_FALSE(ahead.Take(still.data(), still.size(), thumbnail));
    still.back() ^= 1;
    still.push_back(0);
    EXPECT_FALSE(ahead.Take(still.data(), still.size(), thumbnail)) << "longer";
    still.pop_back();
    // The exact bytes and size still match, so the three misses above left the decoded still in
    // place.
    EXPECT_TRUE(ahead.Take(still.data(), still.size(), thumbnail));
}

// Each of these leaves nothing to take, and Take does not wait for it.
TEST_F(StillsDecodedAheadTest, GivesNothingWhenThePlanCannotBeOrIsNotCarriedOut) {
    const Bytes still = testing::FixturePictures()[1];
    const media::ThumbnailSize thumbnail = ThumbnailOf(still);
    const std::string noDump = (folder / "no-dump.bin").string();
    // A file that exists and can be read but holds no dump.
    testing::WriteFile(noDump, Bytes(4096, 0x5A));
    struct Case {
        const char* name;
        std::function<void(StillsDecodedAhead&)> act;
    };
    const Case cases[] = {
        {"nothing planned", [](StillsDecodedAhead&) {}},
        {"no still decoder",
         [&](StillsDecodedAhead& a) {
             a.Plan(Dump(dumpPath));
             a.DecodePlanned(nullptr);
         }},
        {"forgotten before the decode",
         [&](StillsDecodedAhead& a) {
             a.Plan(Dump(dumpPath));
             a.Forget();
             a.DecodePlanned(&media::LinkedStillFunctions());
         }},
        {"forgotten after it",
         [&](StillsDecodedAhead& a) {
             a.Plan(Dump(dumpPath));
             a.DecodePlanned(&media::LinkedStillFunctions());
             a.Forget();
         }},
        {"no such file", [&](StillsDecodedAhead& a) {
             a.Plan(Dump((folder / "gone.bin").string()));
             a.DecodePlanned(&media::LinkedStillFunctions());
         }},
        {"not a dump", [&](StillsDecodedAhead& a) {
             a.Plan(Dump(noDump));
             a.DecodePlanned(&media::LinkedStillFunctions());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case keeps one case's plan or decode from reaching the next
        // case.
        StillsDecodedAhead fresh;
        c.act(fresh);
        EXPECT_FALSE(fresh.Take(still.data(), still.size(), thumbnail));
    }
}

#ifndef _WIN32
// A dump given as a pipe (a shell's "<(...)") can be read once: the open
// reads it, the decode ahead leaves it alone rather than wait for a writer
// or take its bytes.
TEST_F(StillsDecodedAheadTest, LeavesAPipeToTheOpen) {
    const std::string pipe = (folder / "pipe.bin").string();
    // No process opens the write end, so a read that waited for a writer would never return.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ahead.Plan(Dump(pipe));
    // Take then gives nothing: the pipe was not read ahead.
    ahead.DecodePlanned(&media::LinkedStillFunctions());
    const Bytes still = testing::FixturePictures()[0];
    EXPECT_FALSE(ahead.Take(still.data(), still.size(), ThumbnailOf(still)));
}
#endif

// The strip asks before the loader thread has decoded: it waits, rather than
// decode the same pictures beside it.
TEST_F(StillsDecodedAheadTest, TakeWaitsForThePlannedDecode) {
    ahead.Plan(Dump(dumpPath));
    std::thread loader([this] {
        // The 100 ms delay makes it likely that Take below is called before DecodePlanned starts,
        // so Take has to wait for the planned decode.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ahead.DecodePlanned(&media::LinkedStillFunctions());
    });
    const Bytes still = testing::FixturePictures()[2];
    const std::optional<media::DecodeOutcome> taken = ahead.Take(still.data(), still.size(), ThumbnailOf(still));
    // Joined after Take returns, so the loader has finished with ahead before the test ends and
    // ahead is destroyed.
    loader.join();
    EXPECT_TRUE(taken && taken->still);
}

}  // namespace
}  // namespace tavix::ui_testing
