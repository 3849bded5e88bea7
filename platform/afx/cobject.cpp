#include "platform/afx/cobject.h"

namespace {

// These kinds are told apart by ID and code as well, so a match on the message number alone would
// pick a wrong entry.
bool IsCommandKind(UINT message) {
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
           message == WM_REFLECT_BASE + WM_NOTIFY;
}

}  // namespace

void CObject::Serialize(CArchive&) {}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The null function ends the entry list and the null base map ends the chain; both search
    // loops rely on them.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
    if (IsCommandKind(message)) return nullptr;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry)
            if (entry->nMessage == message) return entry;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The high word carries the message and the low word the code. A plain WM_COMMAND code such as
    // 1 has a high word of 0, hence the default below.
    UINT message = HIWORD(static_cast<DWORD>(nCode));
    const WORD code = LOWORD(static_cast<DWORD>(nCode));
    if (message == 0) message = WM_COMMAND;
    const bool notify = message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;

    afx::MsgArgs args{message, MAKEWPARAM(static_cast<WORD>(nID), code), 0};
    LRESULT local = 0;
    LRESULT* result = &local;
    if (notify) {
        auto* info = static_cast<AFX_NOTIFY*>(pExtra);
        if (!info || !info->pNMHDR) return FALSE;
        args.wParam = nID;
        args.lParam = reinterpret_cast<LPARAM>(info->pNMHDR);
        if (info->pResult) result = info->pResult;
    } else if (pExtra) {
        // Outside notifications pExtra must point to an afx::MsgArgs. It replaces the arguments
        // built above, but the search still uses nID and nCode.
        args = *static_cast<const afx::MsgArgs*>(pExtra);
    }

    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            // Compared as 16 bits, since notification codes are often negative: -2 in the entry
            // and 0xFFFE from the low word are the same code.
            if (entry->nMessage != message || static_cast<WORD>(entry->nCode) != code) continue;
            if (nID < entry->nID || nID > entry->nLastID) continue;
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = entry;
                return TRUE;
            }
            // The first match ends the search even if its function answers FALSE; later entries
            // and base maps are not tried.
            return entry->pfn(this, args, result);
        }
    }
    return FALSE;
}
