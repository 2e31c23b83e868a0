// The files chosen for the pictures, each made into the still for its slot
// of the opened image, as compose will burn it. A still is made once per
// change (a choice, an open, a save) and kept with what it was made from,
// so that a file changed on disk since, or an image of another format, is
// noticed before its bytes are used.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/editor_state.h"
#include "media/block_fit.h"
#include "media/sequence_parameters.h"
#include "media/slot_picture.h"

// What a file was when it was read.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const FileStamp&) const = default;
};

// Nothing when the path names no regular file that can be looked at.
std::optional<FileStamp> StampOfFile(const std::string& path);

struct ChosenStill {
    std::string path;                                         // the chosen file
    FileStamp stamp;                                          // the file as it was read
    std::optional<tavix::media::SequenceParameters> target;   // the slot's picture it was made for
    tavix::media::PictureShaping shaping;                     // the screen and fit it was made for
    tavix::media::SlotPicture picture;                        // the still made for the whole slot, and how
    // The same made smaller, when the block fit gave it less than its slot.
    std::optional<tavix::media::SlotPicture> blockShare;

    // What compose burns: the block's share where the fit made one.
    const tavix::media::SlotPicture& Burned() const { return blockShare ? *blockShare : picture; }
};

struct ChosenStillOutcome {
    std::optional<ChosenStill> still;
    std::string problem;  // in Chinese, naming the picture and what would work, when !still
};

// Makes the file into the still for the kind's slot of the image in state,
// through the same function as tavix-pic, so both give the same bytes; a
// file that is not already such a still is converted through convert.
ChosenStillOutcome MakeChosenStill(const tavix::EditorState& state, tavix::PictureKind kind, const std::string& path,
                                   const tavix::media::PictureShaping& shaping,
                                   tavix::media::PictureConverter convert);

class ChosenStills {
public:
    // Keeps the still made from the file at path, or the problem that
    // stopped it, for the kind.
    void Keep(tavix::PictureKind kind, const std::string& path, ChosenStillOutcome outcome);
    void Forget(tavix::PictureKind kind);
    void ForgetAll();

    // How a picture of another shape is made into a still: the television's
    // shape for all of them, the fit for each. A still made otherwise is no
    // longer current.
    void SetScreen(tavix::media::ScreenShape screen);
    void SetFit(tavix::PictureKind kind, tavix::media::PictureFit fit);
    tavix::media::ScreenShape Screen() const { return m_screen; }
    tavix::media::PictureShaping Shaping(tavix::PictureKind kind) const { return {m_screen, m_fits[tavix::Index(kind)]}; }

    // The kept stills as the block fit takes them: each made for its whole slot.
    tavix::media::BlockChoices ToFit(const tavix::EditorState& state) const { return Choices(state, false); }
    // The kept stills as compose burns them: each one's share of the block.
    tavix::media::BlockChoices ToBurn(const tavix::EditorState& state) const { return Choices(state, true); }
    // Keeps what the block fit made of the choices as each still's share of
    // the block; a still it left whole has none.
    void KeepBlockShares(const tavix::EditorState& state, const tavix::media::BlockChoices& fitted);
    // Counts every change of a still, a choice or a shaping: the block fit
    // made at one count holds until the next.
    unsigned Changes() const { return m_changes; }

    // The kept still when it was made from the kind's chosen file as that
    // file is on disk now, for the slot's picture of the image in state;
    // null otherwise. Looks at the file: for commands, not for painting.
    const ChosenStill* Current(const tavix::EditorState& state, tavix::PictureKind kind) const;
    // The kept still of the kind's chosen file, without looking at the disk.
    const ChosenStill* Kept(const tavix::EditorState& state, tavix::PictureKind kind) const;
    // Why the kind's chosen file could not be made into a still, or "".
    std::string Problem(const tavix::EditorState& state, tavix::PictureKind kind) const;

private:
    // shares: each still's share of the block where it has one.
    tavix::media::BlockChoices Choices(const tavix::EditorState& state, bool shares) const;

    std::array<ChosenStillOutcome, tavix::kPictureCount> m_outcomes;
    std::array<std::string, tavix::kPictureCount> m_paths;  // the file each outcome is about
    tavix::media::ScreenShape m_screen = tavix::media::ScreenShape::FourByThree;
    std::array<tavix::media::PictureFit, tavix::kPictureCount> m_fits{};
    unsigned m_changes = 0;
};
