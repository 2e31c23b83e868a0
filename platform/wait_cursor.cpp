/*
 * The busy cursor shows from construction until this object is destroyed.
 */
#include "platform/wait_cursor.h"

#include <wx/utils.h>

CWaitCursor::CWaitCursor() : m_cursor(std::make_unique<wxBusyCursor>()) {}

CWaitCursor::~CWaitCursor() = default;
