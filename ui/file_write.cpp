#include "ui/file_write.h"

#include "core/file_io.h"
#include "core/messages.h"

bool WriteChosenFile(tavix::FrontEnd& frontEnd, const std::string& path, const uint8_t* bytes, size_t size,
                     const char* cannotCreateMessage) {
    const char* message = nullptr;
    switch (tavix::WriteFileAtomically(path, bytes, size)) {
        case tavix::WriteResult::Written:
            return true;
        case tavix::WriteResult::CannotCreate:
            message = cannotCreateMessage;
            break;
        case tavix::WriteResult::WriteFailed:
            message = tavix::messages::kFileWriteFailed;
            break;
    }
    frontEnd.ShowMessage(message, tavix::messages::kErrorCaption, tavix::MessageIcon::Warning);
    return false;
}
