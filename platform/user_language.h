// The user's language for the platform's own texts: the buttons of the file
// chooser and of message boxes, GTK's and wxWidgets' words, in the language
// the program's own texts speak (platform/program_language.h).
#pragma once

namespace afx {

// Takes the locale from the environment (LANG, LC_ALL, LANGUAGE) and the
// language the program speaks; once, after the platform is up and before
// any window.
void UseUserLanguage();

}  // namespace afx
