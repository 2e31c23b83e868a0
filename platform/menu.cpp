/*
 * Appends an item to a window's system menu: to the real menu on Windows, elsewhere to a popup
 * whose item ids are kFirstItemId plus the item's position.
 */
#include "platform/menu.h"

#include "platform/system_menu_items.h"

#ifdef __WXMSW__
#include "platform/win32_menu.h"
#endif

bool CMenu::AppendMenu(UINT flags, UINT_PTR id, const std::string& text) {
#ifdef __WXMSW__
    return afx::win32::AppendMenuItem(m_items.menu, flags, id, wxString::FromUTF8(text).wc_str());
#else
    if (flags & MF_SEPARATOR) {
        m_items.menu.AppendSeparator();
        // Separators take a slot too, so commands[i] stays the command of menu item i; the third
        // item, for example, has id kFirstItemId + 2.
        m_items.commands.push_back(0);
        return true;
    }
    const int position = static_cast<int>(m_items.commands.size());
    m_items.menu.Append(afx::SystemMenuItems::kFirstItemId + position, wxString::FromUTF8(text));
    m_items.commands.push_back(static_cast<UINT>(id));
    return true;
#endif
}
