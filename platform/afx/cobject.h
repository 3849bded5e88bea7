// CObject and CCmdTarget: the roots of the framework's classes. A command
// target owns a message map and answers commands and notifications from it.
#pragma once

#include "platform/afx/message_map.h"
#include "platform/base/wintypes.h"

class CArchive;

class CObject {
public:
    virtual ~CObject() = default;
    // Reads or writes the object's persistent state; nothing at this level.
    virtual void Serialize(CArchive& ar);

protected:
    CObject() = default;
};

// Filled instead of calling the handler when OnCmdMsg is only asked whether
// a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// What OnCmdMsg receives in pExtra for WM_NOTIFY codes.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject {
public:
    // nCode is the notification code for WM_COMMAND, MAKELONG(code, WM_NOTIFY)
    // for notifications, and the same with WM_REFLECT_BASE added to the high
    // word for reflected ones. TRUE when a handler took the command.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The application's wait cursor (defined with it, in cwinapp.cpp).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The entry for a window message (not a command or notification) in the
    // map chain of this object, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
