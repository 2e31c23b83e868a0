/*
 * Gives CCmdTarget an empty root message map, and searches a target's chain of maps for the first
 * entry that answers a message.
 */
#include "platform/message_map.h"

const afx::MessageMap* CCmdTarget::GetThisMessageMap() {
    // Only the terminator, and null as its base: every search ends here.
    static const afx::MessageMapEntry kEntries[] = {{0, 0, 0, 0, nullptr}};
    static const afx::MessageMap kMap = {nullptr, kEntries};
    return &kMap;
}

const afx::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

bool Answers(const afx::MessageMapEntry& entry, UINT message, WPARAM wParam) {
    if (entry.message != message) return false;
    // Other messages match on the message alone; WM_COMMAND also needs the notification code in
    // the high word and the id in the low word.
    if (message != WM_COMMAND) return true;
    const UINT id = LOWORD(wParam);
    return entry.code == HIWORD(wParam) && entry.firstId <= id && id <= entry.lastId;
}

}  // namespace

bool CCmdTarget::HandleByMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The derived map is searched first, then each base's, so a derived entry wins over a base
    // entry for the same message.
    for (const afx::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const afx::MessageMapEntry* entry = map->entries; entry->handler; ++entry) {
            if (Answers(*entry, message, wParam)) {
                result = entry->handler(*this, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}
