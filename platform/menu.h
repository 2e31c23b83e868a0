// A window's system menu, to which a dialog may append its own commands.
// Choosing an item sends WM_SYSCOMMAND with the item's id to the window.
#pragma once

#include <memory>
#include <string>

#include "platform/win_types.h"

namespace afx {
struct SystemMenuItems;
}

class CMenu {
public:
    explicit CMenu(afx::SystemMenuItems& items) : m_items(items) {}

    // flags MF_STRING with an id and a text, or MF_SEPARATOR.
    bool AppendMenu(UINT flags, UINT_PTR id = 0, const std::string& text = {});

private:
    afx::SystemMenuItems& m_items;
};
