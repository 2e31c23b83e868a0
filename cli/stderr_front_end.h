#pragma once

#include <string>

#include "core/editor_state.h"

namespace tavix::cli {

// The core's messages go to standard error as they are, without caption or
// icon; the tool has no picture path displays to update.
class StderrFrontEnd final : public FrontEnd {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    void SetPictureDisplay(PictureKind kind, const std::string& text) override;
};

}  // namespace tavix::cli
