// The language both programs speak: the system's, or the one named on the
// command line, with its catalogue loaded for every message. No wxWidgets
// here: the command-line tool uses it too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/user_language.h"

namespace tavix::platform {

// The user's interface language: on Linux from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, on Windows the user's display language.
Language SystemLanguage();

// The value of "--lang VALUE" or "--lang=VALUE" before any "--", or nothing.
std::optional<std::string> LanguageOption(const std::vector<std::string>& arguments);

// Makes the program's messages, and the system's own texts (GTK's, through
// gettext), speak `language`: its catalogue is read from the installation,
// or from the program's resources on Windows. False, with the messages left
// in Simplified Chinese, when the catalogue is missing or damaged. Once, at
// start, before any thread.
bool SpeakLanguage(Language language);

// The language SpeakLanguage was last given.
Language SpokenLanguage();

}  // namespace tavix::platform
