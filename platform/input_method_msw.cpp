#include "platform/input_method.h"

// Windows joins a control to the input method editor when it takes the
// focus, by itself.
namespace afx {

BuiltInInputMethodWhileRealizing::BuiltInInputMethodWhileRealizing() = default;

BuiltInInputMethodWhileRealizing::~BuiltInInputMethodWhileRealizing() = default;

void JoinInputMethodOnFocus(wxTextCtrl&) {}

}  // namespace afx
