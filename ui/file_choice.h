// Asking the user for a flash image or a picture file with the common file
// dialogs.
#pragma once

#include <optional>
#include <string>

class CWnd;

enum class FileKind {
    Image,    // a flash image, .bin
    Picture,  // saved: an MPEG still or the whole picture block, .mpg; opened: any picture media/ reads
};

// The chosen path, or nothing when the user cancelled.
std::optional<std::string> ChooseFileToOpen(CWnd& owner, FileKind kind);
std::optional<std::string> ChooseFileToSave(CWnd& owner, FileKind kind);
