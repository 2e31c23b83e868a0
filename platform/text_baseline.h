// Where the text of a control stands, so that the dialog can line up the
// texts of a row: a label, the text in the edit box beside it, a radio
// button's. Each system places a control's text its own way, so each has its
// own implementation.
#pragma once

class wxWindow;

namespace afx {

// Pixels from the top edge of a static text, edit box, radio button or check
// box, at its present size and font, down to the baseline of its first line.
int TextBaseline(const wxWindow& control);

}  // namespace afx
