// The user's language for the platform's own texts: the buttons of the file
// chooser and of message boxes, GTK's and wxWidgets' words. The program's
// own texts are Chinese in any language and never go through a translation.
#pragma once

namespace afx {

// Takes the language and locale from the environment (LANG, LC_ALL,
// LANGUAGE); once, after the platform is up and before any window.
void UseUserLanguage();

}  // namespace afx
