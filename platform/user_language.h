// The user's language for the platform's own texts: the buttons of the file
// chooser and of message boxes, GTK's and wxWidgets' words, in the language
// the program's own texts speak (platform/program_language.h).
#pragma once

namespace afx {

// Takes the locale from the environment (LANG, LC_ALL, LANGUAGE) and the
// language the program speaks; once, after the platform is up and before
// any window.
void UseUserLanguage();

// Reads wxWidgets' own catalogue for that language, once; later calls do
// nothing. Reading it costs about as much as making the main dialog's
// controls, and none of its words shows in a program's first window, so the
// platform reads it once that window is on the screen (DialogWindow), before
// the user can open a file chooser or anything else that shows them.
void LoadToolkitCatalogue();

}  // namespace afx
