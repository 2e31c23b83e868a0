// A front end for tests: it keeps every message box and every change of a
// picture's path display that the core asks for, in order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/messages.h"

namespace tavix::testing {

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    bool operator==(const ShownMessage&) const = default;
};

struct DisplayChange {
    PictureKind kind = PictureKind::BootPicture;
    std::string text;
    bool operator==(const DisplayChange&) const = default;
};

// How every error of the core is shown: caption "Error:", the warning icon.
inline ShownMessage ErrorMessage(const std::string& text) {
    return {text, messages::kErrorCaption, MessageIcon::Warning};
}

class RecordingFrontEnd : public FrontEnd {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    void SetPictureDisplay(PictureKind kind, const std::string& text) override { displays.push_back({kind, text}); }

    // All texts in one line, for the failure output of an assertion.
    std::string Texts() const {
        std::string all;
        for (const ShownMessage& message : messages) all += "[" + message.text + "] ";
        return all;
    }

    std::vector<ShownMessage> messages;
    std::vector<DisplayChange> displays;
};

inline void PrintTo(const ShownMessage& message, std::ostream* out) {
    *out << '"' << message.text << "\" caption \"" << message.caption << "\" "
         << (message.icon == MessageIcon::Warning ? "warning icon" : "no icon");
}

inline void PrintTo(const DisplayChange& change, std::ostream* out) {
    *out << "display " << static_cast<int>(change.kind) << " = \"" << change.text << '"';
}

}  // namespace tavix::testing
