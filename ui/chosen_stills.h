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
    tavix::media::SlotPicture picture;                        // the still, and how it was made
};

struct ChosenStillOutcome {
    std::optional<ChosenStill> still;
    std::string problem;  // in Chinese, naming the picture and what would work, when !still
};

// Makes the file into the still for the kind's slot of the image in state,
// through the same function as tavix-pic, so both give the same bytes.
ChosenStillOutcome MakeChosenStill(const tavix::EditorState& state, tavix::PictureKind kind, const std::string& path);

class ChosenStills {
public:
    // Keeps the still made from the file at path, or the problem that
    // stopped it, for the kind.
    void Keep(tavix::PictureKind kind, const std::string& path, ChosenStillOutcome outcome);
    void Forget(tavix::PictureKind kind);
    void ForgetAll();

    // The kept still when it was made from the kind's chosen file as that
    // file is on disk now, for the slot's picture of the image in state;
    // null otherwise. Looks at the file: for commands, not for painting.
    const ChosenStill* Current(const tavix::EditorState& state, tavix::PictureKind kind) const;
    // The kept still of the kind's chosen file, without looking at the disk.
    const ChosenStill* Kept(const tavix::EditorState& state, tavix::PictureKind kind) const;
    // Why the kind's chosen file could not be made into a still, or "".
    std::string Problem(const tavix::EditorState& state, tavix::PictureKind kind) const;

private:
    std::array<ChosenStillOutcome, tavix::kPictureCount> m_outcomes;
    std::array<std::string, tavix::kPictureCount> m_paths;  // the file each outcome is about
};
