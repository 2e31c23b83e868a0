#include "platform/cstring.h"

#include "platform/resources.h"

bool CString::LoadString(UINT id) {
    const char* text = afx::FindStringResource(id);
    if (!text) return false;
    assign(text);
    return true;
}
