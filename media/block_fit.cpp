#include "media/block_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/picture_block.h"
#include "media/media_messages.h"

namespace tavix::media {
namespace {

// Each round asks for the excess and a little more: LZSS finds a few matches
// in MPEG data, so a byte less of picture can save a little less than a byte
// of stream. Rounds after the first ask for more again.
constexpr double kMargin = 1.02;
constexpr double kExtraShareEachRound = 0.002;
constexpr int kRounds = 6;
constexpr double kLargestShare = 0.9;

// The chosen file kept as it is that takes the most room: the one to name
// when the converted stills cannot make enough room.
const BlockChoice* LargestKeptChoice(const BlockChoices& choices, PictureKind& kind) {
    const BlockChoice* largest = nullptr;
    for (PictureKind each : kAllPictures) {
        const std::optional<BlockChoice>& choice = choices[Index(each)];
        if (!choice || choice->picture.reencoded) continue;
        if (!largest || choice->picture.bytes.size() > largest->picture.bytes.size()) {
            largest = &*choice;
            kind = each;
        }
    }
    return largest;
}

std::string NoRoom(const BlockChoices& choices, uint32_t excess) {
    PictureKind kind = PictureKind::BootPicture;
    const BlockChoice* kept = LargestKeptChoice(choices, kind);
    return kept ? messages::BlockFullBesideKeptFile(excess, PictureInSentence(kind), kept->path)
                : messages::BlockFullOfConvertedPictures(excess);
}

}  // namespace

std::array<PictureBytes, kPictureCount> BlockPictures(const EditorState& state, const BlockChoices& choices) {
    std::array<PictureBytes, kPictureCount> pictures;
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        if (choices[k]) {
            pictures[k] = {choices[k]->picture.bytes.data(), choices[k]->picture.bytes.size()};
        } else {
            pictures[k] = {state.pictures[k].get(), PictureSize(state, kind)};
        }
    }
    return pictures;
}

BlockFit FitChoicesToBlock(const EditorState& state, BlockChoices& choices, PictureConverter convert) {
    const uint32_t limit = state.profile.codedBlockLimit;
    for (int round = 0;; ++round) {
        const std::optional<uint32_t> coded = CodedBlockSize(state, BlockPictures(state, choices));
        if (!coded || *coded < limit) return {coded, {}};
        const uint32_t excess = *coded - limit + 1;
        size_t convertedBytes = 0;
        for (const std::optional<BlockChoice>& choice : choices) {
            if (choice && choice->picture.reencoded) convertedBytes += choice->picture.bytes.size();
        }
        // Only stills kept as they are: compose names the excess itself.
        if (convertedBytes == 0) return {coded, {}};
        if (round == kRounds) return {coded, NoRoom(choices, excess)};
        const double share = excess * kMargin / static_cast<double>(convertedBytes) + round * kExtraShareEachRound;
        if (share > kLargestShare) return {coded, NoRoom(choices, excess)};
        for (PictureKind kind : kAllPictures) {
            std::optional<BlockChoice>& choice = choices[Index(kind)];
            if (!choice || !choice->picture.reencoded) continue;
            const size_t size = choice->picture.bytes.size();
            const size_t byteLimit = size - static_cast<size_t>(std::ceil(static_cast<double>(size) * share));
            SlotPictureOutcome smaller = PrepareSlotPicture(state, kind, choice->path, convert, choice->shaping, byteLimit);
            if (!smaller.picture) return {coded, NoRoom(choices, excess)};
            choice->picture = std::move(*smaller.picture);
        }
    }
}

}  // namespace tavix::media
