// Message maps: static tables of handler entries, one per class, chained to
// the base class's table. Each entry carries a small dispatcher generated
// from the handler's member pointer, so handlers keep the framework's own
// signatures (void OnPaint(), void OnTimer(UINT_PTR), BOOL OnSetCursor(...)).
//
// A class declares DECLARE_MESSAGE_MAP() in its body and, in its source:
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(1002, &CMyDlg::OnSearch)
//   END_MESSAGE_MAP()
#pragma once

#include <type_traits>
#include <utility>

#include "platform/base/geometry.h"
#include "platform/base/wintypes.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

class CCmdTarget;
class CWnd;
class CDC;

// A message handed back to the control that raised it arrives under this
// offset (WM_REFLECT_BASE + WM_COMMAND, + WM_NOTIFY, + WM_CTLCOLOR...).
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// The code of a plain command (menu item, accelerator, button click).
constexpr UINT CN_COMMAND = 0;

namespace afx {

struct MsgArgs {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Calls the handler and stores its answer in *result. FALSE means the
// handler declined: an _EX handler that returned FALSE, or a reflected
// colour request answered with a null brush.
using Dispatch = BOOL (*)(CCmdTarget* target, const MsgArgs& args, LRESULT* result);

// Defined with the window and DC classes; temporary objects for handles
// that no C++ object owns.
CWnd* WndFromHandle(HWND hwnd);
CDC* DCFromHandle(HDC hdc);

template <class M>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
};

template <auto F, class... A>
decltype(auto) Invoke(CCmdTarget* target, A&&... args) {
    using C = typename MemberOf<decltype(F)>::Class;
    return (static_cast<C*>(target)->*F)(std::forward<A>(args)...);
}

template <class R>
LRESULT ToResult(R value) {
    if constexpr (std::is_pointer_v<R>) return reinterpret_cast<LRESULT>(value);
    else return static_cast<LRESULT>(value);
}

template <auto F, class... A>
BOOL Call(CCmdTarget* target, LRESULT* result, A&&... args) {
    using R = typename MemberOf<decltype(F)>::Result;
    if constexpr (std::is_void_v<R>) {
        Invoke<F>(target, std::forward<A>(args)...);
        *result = 0;
    } else {
        *result = ToResult(Invoke<F>(target, std::forward<A>(args)...));
    }
    return TRUE;
}

inline HWND HwndOf(WPARAM w) { return reinterpret_cast<HWND>(w); }
inline HWND HwndOf(LPARAM l) { return reinterpret_cast<HWND>(l); }

template <auto F>
BOOL NoArgs(CCmdTarget* t, const MsgArgs&, LRESULT* r) { return Call<F>(t, r); }
template <auto F>
BOOL Timer(CCmdTarget* t, const MsgArgs& a, LRESULT* r) { return Call<F>(t, r, a.wParam); }
template <auto F>
BOOL SysCommand(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, static_cast<UINT>(a.wParam), a.lParam);
}
template <auto F>
BOOL SetCursorMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, WndFromHandle(HwndOf(a.wParam)), static_cast<UINT>(LOWORD(a.lParam)),
                   static_cast<UINT>(HIWORD(a.lParam)));
}
template <auto F>
BOOL FocusMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, WndFromHandle(HwndOf(a.wParam)));
}
template <auto F>
BOOL MouseMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, static_cast<UINT>(a.wParam), CPoint(a.lParam));
}
template <auto F>
BOOL KeyMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, static_cast<UINT>(a.wParam), static_cast<UINT>(LOWORD(a.lParam)),
                   static_cast<UINT>(HIWORD(a.lParam)));
}
template <auto F>
BOOL ActivateMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, static_cast<UINT>(LOWORD(a.wParam)), WndFromHandle(HwndOf(a.lParam)),
                   static_cast<BOOL>(HIWORD(a.wParam)));
}
template <auto F>
BOOL BoolArg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, static_cast<BOOL>(a.wParam));
}
template <auto F>
BOOL DCArg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, DCFromHandle(reinterpret_cast<HDC>(a.wParam)));
}
template <auto F>
BOOL CreateMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, reinterpret_cast<LPCREATESTRUCTA>(a.lParam));
}
template <auto F>
BOOL SizeMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, static_cast<UINT>(a.wParam), GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam));
}
template <auto F>
BOOL MoveMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam));
}
template <auto F>
BOOL ShowWindowMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, static_cast<BOOL>(a.wParam), static_cast<UINT>(a.lParam));
}
// The parent's colour request: args.message is the WM_CTLCOLOR* message.
template <auto F>
BOOL CtlColorMsg(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    return Call<F>(t, r, DCFromHandle(reinterpret_cast<HDC>(a.wParam)), WndFromHandle(HwndOf(a.lParam)),
                   a.message - WM_CTLCOLORMSGBOX);
}
// The control's own answer to its reflected colour request: a null brush
// leaves the request to the parent.
template <auto F>
BOOL CtlColorReflect(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    HBRUSH brush = Invoke<F>(t, DCFromHandle(reinterpret_cast<HDC>(a.wParam)), a.message - WM_CTLCOLORMSGBOX);
    if (!brush) return FALSE;
    *r = reinterpret_cast<LRESULT>(brush);
    return TRUE;
}
template <auto F>
BOOL Command(CCmdTarget* t, const MsgArgs&, LRESULT* r) {
    Invoke<F>(t);
    *r = 0;
    return TRUE;
}
template <auto F>
BOOL CommandEx(CCmdTarget* t, const MsgArgs&, LRESULT* r) {
    *r = 0;
    return Invoke<F>(t) ? TRUE : FALSE;
}
template <auto F>
BOOL Notify(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    *r = 0;
    Invoke<F>(t, reinterpret_cast<NMHDR*>(a.lParam), r);
    return TRUE;
}
template <auto F>
BOOL NotifyEx(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    *r = 0;
    return Invoke<F>(t, reinterpret_cast<NMHDR*>(a.lParam), r) ? TRUE : FALSE;
}
template <auto F>
BOOL Message(CCmdTarget* t, const MsgArgs& a, LRESULT* r) {
    *r = Invoke<F>(t, a.wParam, a.lParam);
    return TRUE;
}

}  // namespace afx

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message; WM_COMMAND / WM_NOTIFY for control codes
    UINT nCode;     // notification code, compared in its low 16 bits
    UINT nID;       // first and last control id of a command entry
    UINT nLastID;
    afx::Dispatch pfn;  // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

// Leaves the class body in its protected part, as the framework does.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                               \
    {0, 0, 0, 0, nullptr}};                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
    return &messageMap;                                                                 \
    }

#define AFX_WM_ENTRY(msg, kind, fn) {msg, 0, 0, 0, &afx::kind<&ThisClass::fn>},

#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, NoArgs, OnPaint)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, Timer, OnTimer)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_QUERYDRAGICON() AFX_WM_ENTRY(WM_QUERYDRAGICON, NoArgs, OnQueryDragIcon)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, SetCursorMsg, OnSetCursor)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, FocusMsg, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, FocusMsg, OnKillFocus)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, MouseMsg, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, MouseMsg, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, MouseMsg, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, MouseMsg, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, MouseMsg, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, MouseMsg, OnRButtonUp)
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY(WM_MOUSELEAVE, NoArgs, OnMouseLeave)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, KeyMsg, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, KeyMsg, OnKeyUp)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, KeyMsg, OnChar)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, NoArgs, OnSysColorChange)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, ActivateMsg, OnActivate)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, BoolArg, OnEnable)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, NoArgs, OnCancelMode)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, NoArgs, OnGetDlgCode)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, DCArg, OnEraseBkgnd)
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, CreateMsg, OnCreate)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, NoArgs, OnDestroy)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, NoArgs, OnClose)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, SizeMsg, OnSize)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, MoveMsg, OnMove)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, ShowWindowMsg, OnShowWindow)
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), for every WM_CTLCOLOR* message.
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(WM_CTLCOLOR, CtlColorMsg, OnCtlColor)
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) in the control; a null brush lets the parent answer.
#define ON_WM_CTLCOLOR_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, CtlColorReflect, CtlColor)

// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) {message, 0, 0, 0, &afx::Message<memberFxn>},
// void fn()
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), &afx::Command<memberFxn>},
#define ON_CONTROL(code, id, memberFxn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), &afx::Command<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// void fn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(code, id, memberFxn) {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), &afx::Notify<memberFxn>},

// Reflected to the control that raised them. The plain forms consume the
// message; the _EX forms (BOOL handlers) let the parent have it too when
// they return FALSE.
#define ON_CONTROL_REFLECT(code, memberFxn) {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, &afx::Command<memberFxn>},
#define ON_CONTROL_REFLECT_EX(code, memberFxn) {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, &afx::CommandEx<memberFxn>},
#define ON_NOTIFY_REFLECT(code, memberFxn) {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, &afx::Notify<memberFxn>},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, &afx::NotifyEx<memberFxn>},
