// The icons: IDR_MAINFRAME, a television showing a picture on a set-top
// box, 32 x 32 pixels in 16 colours.
#include "platform/resources.h"
#include "res/resource.h"
#include "res/tavix_editor_icon.xpm"

namespace afx {

const char* const* FindIconResource(UINT id) { return id == IDR_MAINFRAME ? kTavixEditorIconXpm : nullptr; }

UINT ApplicationIconId() { return IDR_MAINFRAME; }

}  // namespace afx
