// Message maps: static tables that tie window messages and button clicks to
// member functions, searched from the most derived class to its bases.
#pragma once

#include "platform/win_types.h"

#define afx_msg

class CCmdTarget;

namespace afx {

using MessageHandler = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

// The search stops at the first row with a null handler, whatever its other fields hold, so a real
// row may never have a null handler.
struct MessageMapEntry {
    UINT message;            // WM_...; 0 with a null handler ends a table
    UINT code;               // WM_COMMAND only: the notification code
    UINT firstId;            // WM_COMMAND only: the command ids it answers
    // Inclusive: an entry answers ids firstId through lastId, and ON_COMMAND sets both to one id.
    UINT lastId;
    // Receives the target as a CCmdTarget; the macros' lambdas cast it back to the class whose map
    // holds the entry.
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* (*base)();  // the base class's table, searched next; null at the root
    const MessageMapEntry* entries;
};

}  // namespace afx

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the first handler the message maps give for the message; false
    // when no map has one.
    bool HandleByMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // Static, so END_MESSAGE_MAP can take its address as the base link of a derived map;
    // CCmdTarget's own returns the root, whose base is null.
    static const afx::MessageMap* GetThisMessageMap();
    // Virtual, so a search through a CCmdTarget starts at the most derived class that used
    // DECLARE_MESSAGE_MAP; a class without it answers with its nearest base's map.
    virtual const afx::MessageMap* GetMessageMap() const;
};

// Goes in the class body; it hides the base's static map and overrides GetMessageMap, so the class
// needs a matching BEGIN_MESSAGE_MAP and END_MESSAGE_MAP pair in one source file.
#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const ::afx::MessageMap* GetThisMessageMap(); \
    const ::afx::MessageMap* GetMessageMap() const override;

// Opens both definitions and the entry array; ThisClass lets the entry macros cast the target, and
// TheBaseClass names the map searched next. Entry macros go between this and END_MESSAGE_MAP, each
// ending in its own comma.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                 \
    const ::afx::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const ::afx::MessageMap* theClass::GetThisMessageMap() {                                   \
        using ThisClass [[maybe_unused]] = theClass;                                           \
        using TheBaseClass = baseClass;                                                        \
        static const ::afx::MessageMapEntry kEntries[] = {

// Closes the array with the terminator row and links to the base class's static map; each map is a
// function-local static, built on its first call.
#define END_MESSAGE_MAP()                                                                \
        {0, 0, 0, 0, nullptr}};                                                          \
        static const ::afx::MessageMap kMap = {&TheBaseClass::GetThisMessageMap, kEntries}; \
        return &kMap;                                                                    \
    }

// A button click (BN_CLICKED) on one id: the member takes no arguments and the result is 0. For id
// 1001, firstId and lastId are both 1001.
#define ON_COMMAND(id, memberFxn)                                                         \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), static_cast<UINT>(id),                \
     [](::CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {                                \
         (static_cast<ThisClass&>(target).*(memberFxn))();                                \
         return 0;                                                                        \
     }},

// The same entry as ON_COMMAND: if both name one id, only the one listed first in the table runs.
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)

// A message of the program's own (WM_APP and up): LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                    \
    {static_cast<UINT>(message), 0, 0, 0, [](::CCmdTarget& target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         return (static_cast<ThisClass&>(target).*(memberFxn))(wParam, lParam);           \
     }},

// Passes wParam to OnSysCommand as the command; the message then counts as handled, with result 0.
#define ON_WM_SYSCOMMAND()                                                                \
    {WM_SYSCOMMAND, 0, 0, 0, [](::CCmdTarget& target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         static_cast<ThisClass&>(target).OnSysCommand(static_cast<UINT>(wParam), lParam);        \
         return 0;                                                                        \
     }},

#define ON_WM_PAINT()                                                                     \
    {WM_PAINT, 0, 0, 0, [](::CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {             \
         static_cast<ThisClass&>(target).OnPaint();                                       \
         return 0;                                                                        \
     }},

// wParam becomes the shown-or-hidden bool, and lParam the status, passed on as a UINT.
#define ON_WM_SHOWWINDOW()                                                                \
    {WM_SHOWWINDOW, 0, 0, 0, [](::CCmdTarget& target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         static_cast<ThisClass&>(target).OnShowWindow(wParam != 0, static_cast<UINT>(lParam)); \
         return 0;                                                                        \
     }},

#define ON_WM_DESTROY()                                                                   \
    {WM_DESTROY, 0, 0, 0, [](::CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {           \
         static_cast<ThisClass&>(target).OnDestroy();                                     \
         return 0;                                                                        \
     }},

// Like ON_MESSAGE, returns the member's value: here the icon handle, cast to LRESULT.
#define ON_WM_QUERYDRAGICON()                                                             \
    {WM_QUERYDRAGICON, 0, 0, 0, [](::CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {     \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass&>(target).OnQueryDragIcon()); \
     }},
