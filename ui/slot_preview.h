// What the picture strip shows: for each slot, the picture the next compose
// puts there, decoded once, with its size against the slot's, and the coded
// block against the chip's limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "media/slot_picture.h"
#include "media/still_decoder.h"
#include "ui/chosen_stills.h"
#include "ui/stills_decoded_ahead.h"
#include "ui/thumbnail_box.h"

struct SlotPreview {
    std::optional<tavix::media::DecodedStill> still;  // the picture at its thumbnail's size, when it decodes
    double displayAspect = 0;  // width over height of the picture as the television shows it
    std::vector<uint8_t> mpeg;  // the still's bytes, as compose would burn them; empty when there is none
    std::string imageText;  // in place of the picture when there is none: why
    // "原画面" (also for a chosen file that holds the opened picture itself),
    // "已替换：logo.png", or "已选：开机画面.mpg" for a file not made into a still
    std::string source;
    std::string sizeText;   // "41,214 / 44,877 字节", or "" when there is nothing to measure
    uint32_t bytes = 0;     // the picture's size
    uint32_t limit = 0;     // the slot's size; 0 when there is nothing to measure
    std::string quality;    // how a chosen file was made into the still: "已转换 PSNR 38.2 dB", "原样使用，与原画面相同"

    bool Over() const { return limit != 0 && bytes > limit; }
};

// The chosen file's still where one is chosen (its share of the block, when
// the block fit made one), else the opened image's own picture, shaped for
// the chosen television, with its thumbnail. Decodes the picture, unless it
// was decoded ahead: call once per change, not per paint.
SlotPreview PreviewSlot(const tavix::EditorState& state, tavix::PictureKind kind, const ChosenStills& chosen,
                        const ThumbnailBox& box, StillsDecodedAhead& decodedAhead);

// The strip's notes on how a chosen file became its slot's still: converted
// and at what PSNR, enlarged, softened, made smaller for the block to fit,
// or used as is. sharesBlock: the block fit made it smaller than its slot
// allows; sameAsOriginal: its bytes are the opened image's own picture.
std::string HowItWasMade(const tavix::media::SlotPicture& picture, bool sharesBlock, bool sameAsOriginal);

// Which coded block the strip's foot shows.
enum class BlockMoment {
    None,      // no image whose block was found
    Opened,    // the block of the opened image
    Composed,  // the block of the last compose
    Planned,   // the block the strip's pictures would make, before compose; over the limit, what compose refuses
};

struct BlockPreview {
    std::string text;    // "待合成画面区 98,765 / 184,320 字节", or ""
    uint32_t coded = 0;  // K
    uint32_t limit = 0;  // the profile's coded-block limit; 0 for no gauge

    // The coded stream must stay below the limit.
    bool Over() const { return limit != 0 && coded >= limit; }
};

// coded: the block's size, K after an open or a compose.
BlockPreview PreviewBlock(const tavix::EditorState& state, BlockMoment moment, uint32_t coded);
