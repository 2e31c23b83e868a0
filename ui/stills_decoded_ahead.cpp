/*
 * Reads and decodes a dump's pictures on the loader thread ahead of time and hands the results to
 * the interface thread, all under one mutex. Plan stores the request and marks it wanted.
 * DecodePlanned takes the plan under the lock, reads and decodes outside it, and then keeps the
 * results only if they are still wanted. Take waits on m_done until no plan is pending or running,
 * then hands out one matching result. Forget drops everything and wakes any Take that is waiting.
 */
#include "ui/stills_decoded_ahead.h"

#include <algorithm>
#include <utility>

#include "core/picture_block.h"
#include "ui/dump_file.h"

namespace {

// The decode ahead says nothing: the open that follows shows what is wrong.
class SilentFrontEnd : public tavix::FrontEnd {
public:
    // Messages from locating the block are dropped here.
    void ShowMessage(const std::string&, const std::string&, tavix::MessageIcon) override {}
    void SetPictureDisplay(tavix::PictureKind, const std::string&) override {}
};

}  // namespace

void StillsDecodedAhead::Plan(DumpToDecode dump) {
    const std::lock_guard lock(m_mutex);
    m_plan = std::move(dump);
    m_wanted = true;
    // Results of an earlier plan are cleared, so Take cannot hand out another dump's pictures.
    m_decoded.clear();
}

void StillsDecodedAhead::DecodePlanned(const tavix::media::StillFunctions* decoder) {
    std::optional<DumpToDecode> plan;
    {
        const std::lock_guard lock(m_mutex);
        // std::exchange empties m_plan, so a plan runs at most once; m_decoding then keeps Take
        // waiting while it runs.
        plan = std::exchange(m_plan, std::nullopt);
        m_decoding = plan.has_value();
    }
    std::vector<Decoded> decoded;
    // Without a plan or a decoder, the empty result still goes through the end below, so a waiting
    // Take wakes and finds nothing.
    if (plan && decoder) {
        try {
            // Read as the open reads it, into a state of its own; only a
            // regular file, which reads the same twice: a pipe's bytes
            // taken here would be missing from the open.
            const std::optional<std::uintmax_t> fileSize = RegularFileSize(plan->path);
            tavix::EditorState state;
            // The flash size comes from the file's length when it matches a dump's size, else from
            // the plan's choice, as the open does it.
            const std::optional<tavix::FlashSize> dumpSize = fileSize ? FlashSizeOfDump(*fileSize) : std::nullopt;
            state.sizeChoice = dumpSize.value_or(plan->sizeChoice);
            tavix::ApplyProfile(state);
            SilentFrontEnd silent;
            // If any step fails, decoded stays empty and the strip decodes as usual.
            if (fileSize &&
                tavix::ReadImage(state, plan->path, tavix::ImageReadMode::StraightIntoImage) ==
                    tavix::ReadResult::Read &&
                tavix::LocatePictureBlock(state, silent)) {
                for (tavix::PictureKind kind : tavix::kAllPictures) {
                    const uint8_t* bytes = state.pictures[tavix::Index(kind)].get();
                    const uint32_t size = tavix::PictureSize(state, kind);
                    const tavix::media::ThumbnailSize thumbnail = ThumbnailPixelsOfStill(
                        bytes, size, plan->screen, plan->boxes[static_cast<size_t>(tavix::Index(kind))]);
                    // The bytes are copied because state owns them and ends with this block; Take
                    // compares against this copy.
                    decoded.push_back({std::vector<uint8_t>(bytes, bytes + size), thumbnail,
                                       decoder->decodeStill(bytes, size, thumbnail)});
                }
            }
        } catch (...) {
            // Out of memory, or anything else: the strip decodes as usual.
            decoded.clear();
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        // A Forget during the decode cleared m_wanted, so these results are dropped rather than
        // kept for a later Take.
        if (m_wanted) m_decoded = std::move(decoded);
        m_decoding = false;
    }
    m_done.notify_all();
}

std::optional<tavix::media::DecodeOutcome> StillsDecodedAhead::Take(const uint8_t* bytes, size_t size,
                                                                   tavix::media::ThumbnailSize thumbnail) {
    std::unique_lock lock(m_mutex);
    // Take returns at once when nothing was planned. With a plan pending, it waits even before the
    // loader thread starts, which is why Plan must only be called when DecodePlanned is sure to
    // follow.
    m_done.wait(lock, [this] { return !m_plan && !m_decoding; });
    const auto match = std::find_if(m_decoded.begin(), m_decoded.end(), [&](const Decoded& decoded) {
        return decoded.thumbnail.width == thumbnail.width && decoded.thumbnail.height == thumbnail.height &&
               std::equal(decoded.bytes.begin(), decoded.bytes.end(), bytes, bytes + size);
    });
    if (match == m_decoded.end()) return std::nullopt;
    // The outcome is moved out and its entry erased, so each decode is taken at most once.
    std::optional<tavix::media::DecodeOutcome> outcome = std::move(match->outcome);
    m_decoded.erase(match);
    return outcome;
}

// Clearing m_plan lets a Take waiting before the loader starts return at once; a decode already
// running still holds m_decoding, so Take waits for it to end.
void StillsDecodedAhead::Forget() {
    {
        const std::lock_guard lock(m_mutex);
        m_plan.reset();
        m_wanted = false;
        m_decoded.clear();
    }
    m_done.notify_all();
}
