// The filter and default extension of a Windows file dialog, in the forms
// the platform's file dialog takes.
#pragma once

#include <string>

namespace afx {

// "*.bin|*.bin|*.*|*.*|" (pairs of description and pattern, each followed
// by a bar) -> "*.bin|*.bin|*.*|*". On Windows "*.*" matches every file;
// elsewhere only names with a dot, so there it becomes "*".
std::string WildcardFromFilter(const std::string& filter, bool starDotStarMatchesAll);

// "*.bin", ".bin" or "bin" -> "bin"; Windows takes the text after any
// leading "*." as the extension to append.
std::string ExtensionFromDefault(const std::string& defaultExtension);

}  // namespace afx
