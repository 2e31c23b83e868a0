/*
 * Turns a Windows file dialog's filter and default extension into the forms the platform's file
 * dialog takes. WildcardFromFilter splits the filter at bars, drops the empty piece after the
 * closing bar, and where "*.*" needs a dot rewrites each such pattern as "*".
 */
#include "platform/file_filter.h"

#include <vector>

namespace afx {
namespace {

// Always returns at least one piece: "a||b" gives "a", "", "b", and a trailing separator gives a
// last empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, char separator) {
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += separator;
        text += pieces[i];
    }
    return text;
}

}  // namespace

std::string WildcardFromFilter(const std::string& filter, bool starDotStarMatchesAll) {
    std::vector<std::string> pieces = Split(filter, '|');
    // The bar after the last pattern ends the list; it does not open a pair.
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    if (!starDotStarMatchesAll) {
        // Odd indices hold the patterns. For "*.bin|*.bin|*.*|*.*", those are pieces 1 and 3.
        for (size_t i = 1; i < pieces.size(); i += 2) {
            std::vector<std::string> patterns = Split(pieces[i], ';');
            for (std::string& pattern : patterns) {
                if (pattern == "*.*") pattern = "*";
            }
            pieces[i] = Join(patterns, ';');
        }
    }
    return Join(pieces, '|');
}

std::string ExtensionFromDefault(const std::string& defaultExtension) {
    // The last dot counts, so "*.bin" gives "bin". Text without a dot is returned whole.
    const size_t dot = defaultExtension.rfind('.');
    return dot == std::string::npos ? defaultExtension : defaultExtension.substr(dot + 1);
}

}  // namespace afx
