// The string table.
#include "core/translation.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace afx {
namespace {

struct StringResource {
    UINT id;
    const char* text;
};

constexpr StringResource kStrings[] = {
    {IDS_ABOUTBOX, TRANSLATABLE("关于 Tavix(&A)...")},
};

}  // namespace

// Linear search of kStrings by id: returns the first matching text, or nullptr when no entry has
// that id, so callers must handle a missing string.
const char* FindStringResource(UINT id) {
    for (const StringResource& string : kStrings) {
        if (string.id == id) return string.text;
    }
    return nullptr;
}

}  // namespace afx
