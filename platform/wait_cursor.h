// The busy cursor, for as long as the object lives: for a command that keeps
// the user waiting, such as converting a picture.
#pragma once

#include <memory>

class wxBusyCursor;

class CWaitCursor {
public:
    CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor();

private:
    std::unique_ptr<wxBusyCursor> m_cursor;
};
