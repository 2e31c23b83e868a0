// The pictures of the dump named on the command line, decoded on the loader
// thread as soon as the still decoder is in, while the window paints for the
// first time; the strip takes them when it opens that dump instead of
// decoding them then. A decode is taken only for the same still bytes and
// the same thumbnail size: a file that changed between the two reads, or a
// box of another size, decodes as usual.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "media/sequence_parameters.h"
#include "media/still_functions.h"
#include "ui/thumbnail_box.h"

// What to decode ahead, read on the interface thread.
struct DumpToDecode {
    std::string path;
    tavix::FlashSize sizeChoice = tavix::FlashSize::OneMiB;  // for a file not of a dump's size, as the open does
    tavix::media::ScreenShape screen = tavix::media::ScreenShape::FourByThree;
    std::array<ThumbnailBox, tavix::kPictureCount> boxes{};
};

class StillsDecodedAhead {
public:
    // On the interface thread, once the loader thread is sure to call
    // DecodePlanned; Forget otherwise.
    void Plan(DumpToDecode dump);
    // On the loader thread, with the still decoder or without it (it did not
    // load): decodes what was planned, if anything, and says it is done.
    void DecodePlanned(const tavix::media::StillFunctions* decoder);
    // The decode of these bytes at this thumbnail size, once only. Waits
    // while a plan is yet to run or runs: the caller would otherwise wait
    // for the same still decoder, then decode the same pictures beside it.
    // Nothing when there is no such decode.
    std::optional<tavix::media::DecodeOutcome> Take(const uint8_t* bytes, size_t size,
                                                    tavix::media::ThumbnailSize thumbnail);
    // Drops the plan, a decoding's results and what was not taken.
    void Forget();

private:
    struct Decoded {
        std::vector<uint8_t> bytes;
        tavix::media::ThumbnailSize thumbnail;
        tavix::media::DecodeOutcome outcome;
    };

    std::mutex m_mutex;
    std::condition_variable m_done;
    std::optional<DumpToDecode> m_plan;
    bool m_decoding = false;
    bool m_wanted = false;  // from Plan to Forget
    std::vector<Decoded> m_decoded;
};
