#include "platform/cstring.h"

#include "core/translation.h"
#include "platform/resources.h"

bool CString::LoadString(UINT id) {
    const char* text = afx::FindStringResource(id);
    if (!text) return false;
    // Resources hold the Simplified Chinese text; the user reads their own language.
    assign(tavix::Message(text).Text());
    return true;
}
