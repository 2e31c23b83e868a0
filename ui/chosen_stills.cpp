/*
 * Makes and keeps the still chosen for each picture slot, and decides whether a kept one may still
 * be used. MakeChosenStill stamps the file, prepares the slot picture and records the shaping and
 * slot sequence parameters it was made for, or else the problem that stopped it. ChosenStills
 * holds one path and outcome per kind, plus the screen and fits, and counts each change in
 * m_changes. Kept matches a still against the state's chosen paths, Current also checks shaping,
 * file stamp and slot parameters, and Choices and KeepBlockShares pass pictures to and from the
 * block choices.
 */
#include "ui/chosen_stills.h"

#include <system_error>

#include "core/file_io.h"

namespace {

// The parameters read from the picture now in the slot, at that slot's size; a still made for
// other parameters is no longer current.
std::optional<tavix::media::SequenceParameters> SlotParameters(const tavix::EditorState& state,
                                                               tavix::PictureKind kind) {
    return tavix::media::ReadSequenceParameters(state.pictures[tavix::Index(kind)].get(),
                                                tavix::PictureSize(state, kind));
}

}  // namespace

// Size and last write time, or nothing when the path is not a regular file or either query fails.
std::optional<FileStamp> StampOfFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = tavix::PathFromUtf8(path);
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    stamp.modified = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return stamp;
}

ChosenStillOutcome MakeChosenStill(const tavix::EditorState& state, tavix::PictureKind kind, const std::string& path,
                                   const tavix::media::PictureShaping& shaping,
                                   tavix::media::PictureConverter convert) {
    // The stamp is taken before the read: a file that changes while it is
    // read then differs from its stamp, and is made again before any use.
    const std::optional<FileStamp> stamp = StampOfFile(path);
    tavix::media::SlotPictureOutcome made =
        tavix::media::PrepareSlotPicture(state, kind, path, convert, shaping, tavix::SlotCapacity(kind));
    // A failed make keeps only the problem, which Problem then reports for that file.
    if (!made.picture) return {std::nullopt, std::move(made.problem)};
    // An unreadable stamp is stored as a default one, so Current's comparison with the nothing
    // StampOfFile returns fails while the file stays unreadable.
    ChosenStill still{path, stamp.value_or(FileStamp{}), SlotParameters(state, kind), shaping, std::move(*made.picture),
                      std::nullopt};
    return {std::move(still), {}};
}

void ChosenStills::Keep(tavix::PictureKind kind, const std::string& path, ChosenStillOutcome outcome) {
    // Every keep counts as a change, forgetting included, even when it stores the same path and
    // outcome again.
    ++m_changes;
    m_paths[tavix::Index(kind)] = path;
    m_outcomes[tavix::Index(kind)] = std::move(outcome);
}

void ChosenStills::Forget(tavix::PictureKind kind) { Keep(kind, {}, {}); }

void ChosenStills::ForgetAll() {
    for (tavix::PictureKind kind : tavix::kAllPictures) Forget(kind);
}

void ChosenStills::SetScreen(tavix::media::ScreenShape screen) {
    // Setting the same screen again is not a change, and neither is setting the same fit in
    // SetFit.
    if (screen == m_screen) return;
    ++m_changes;
    m_screen = screen;
}

void ChosenStills::SetFit(tavix::PictureKind kind, tavix::media::PictureFit fit) {
    if (fit == m_fits[tavix::Index(kind)]) return;
    ++m_changes;
    m_fits[tavix::Index(kind)] = fit;
}

const ChosenStill* ChosenStills::Kept(const tavix::EditorState& state, tavix::PictureKind kind) const {
    const int k = tavix::Index(kind);
    const std::optional<ChosenStill>& still = m_outcomes[k].still;
    // A still counts only while the state still chooses that slot with the very path it was made
    // from.
    if (!still || !state.pictureChosen[k] || m_paths[k] != state.picturePaths[k]) return nullptr;
    return &*still;
}

const ChosenStill* ChosenStills::Current(const tavix::EditorState& state, tavix::PictureKind kind) const {
    const ChosenStill* still = Kept(state, kind);
    // Current additionally needs the same shaping, an unchanged file on disk and unchanged slot
    // parameters; any difference means the still must be made again.
    if (!still || still->shaping != Shaping(kind) || StampOfFile(still->path) != still->stamp ||
        SlotParameters(state, kind) != still->target) {
        return nullptr;
    }
    return still;
}

tavix::media::BlockChoices ChosenStills::Choices(const tavix::EditorState& state, bool shares) const {
    tavix::media::BlockChoices choices;
    for (tavix::PictureKind kind : tavix::kAllPictures) {
        if (const ChosenStill* still = Kept(state, kind)) {
            choices[tavix::Index(kind)] =
                tavix::media::BlockChoice{still->path, shares ? still->Burned() : still->picture, still->shaping};
        }
    }
    return choices;
}

void ChosenStills::KeepBlockShares(const tavix::EditorState& state, const tavix::media::BlockChoices& fitted) {
    for (tavix::PictureKind kind : tavix::kAllPictures) {
        const int k = tavix::Index(kind);
        if (!Kept(state, kind)) continue;
        std::optional<ChosenStill>& still = m_outcomes[k].still;
        const std::optional<tavix::media::BlockChoice>& choice = fitted[k];
        // A share is kept only where fitting changed the picture's bytes; an equal picture or no
        // choice clears it.
        if (choice && choice->picture.bytes != still->picture.bytes) {
            still->blockShare = choice->picture;
        } else {
            still->blockShare.reset();
        }
    }
}

std::string ChosenStills::Problem(const tavix::EditorState& state, tavix::PictureKind kind) const {
    const int k = tavix::Index(kind);
    const bool aboutChosenFile = state.pictureChosen[k] && m_paths[k] == state.picturePaths[k];
    // A problem shows only for the file the state still chooses, and only when no still was made
    // from it.
    return aboutChosenFile && !m_outcomes[k].still ? m_outcomes[k].problem : std::string();
}
