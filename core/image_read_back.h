// Saving an image as a box will read it: the file written is opened again,
// as an open does, before it takes the place of the old one.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "core/file_io.h"

namespace tavix {

// Whether a file holding exactly the image in state, its first image-size
// bytes, opens as that image: where the state's picture block belongs to its
// image and can be found there, the same block found at the same place and
// split into three pictures; after a compose, all three checksums hold as
// well.
bool ImageReopensAsItself(const EditorState& state);

// Writes the first image-size bytes of the image atomically, reads them back
// from the disk and, once they are the image byte for byte, checks them with
// ImageReopensAsItself before the rename.
WriteResult WriteImageFileChecked(const std::string& path, const EditorState& state);

}  // namespace tavix
