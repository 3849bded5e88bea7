// Message maps: which entry answers, how maps chain to their base class,
// what the handlers' results become, and what is left to the window's
// previous procedure (Default). Also the life of an attached window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/afx/window_fixture.h"

namespace {

using afx_test::ClassProcLog;
using Log = std::vector<std::string>;

// Sends messages to windows of a recorder class and compares two records: the log a C++ object's
// handlers write, and ClassProcLog, which holds what reached the class's own procedure. A message
// in the first record only was answered by the map; one in the second was left to the previous
// procedure or passed on by Default. The remaining tests follow the tie between object and handle
// through creation, subclassing, temporary objects and destruction. ClassProcLog is shared, so it
// is cleared before the messages under test are sent.
constexpr UINT WM_ADD = WM_USER + 1;
constexpr UINT WM_PASS = WM_USER + 2;
// No map in these tests has an entry for this message, so it always falls through to the previous
// procedure.
constexpr UINT WM_UNMAPPED = WM_USER + 3;

class CBaseWnd : public CWnd {
public:
    // Shared with the derived class, so one list shows the order in which handlers of both levels
    // ran.
    Log log;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent) { log.push_back("base timer " + std::to_string(nIDEvent)); }
    afx_msg LRESULT OnAdd(WPARAM w, LPARAM l) {
        log.push_back("base add");
        // The sum shows that both parameters arrive and that the result travels back: 2 and 3 give
        // 5.
        return static_cast<LRESULT>(w) + l;
    }
    afx_msg void OnEnable(BOOL bEnable) { log.push_back(bEnable ? "base enable" : "base disable"); }
    DECLARE_MESSAGE_MAP()
};

// The second name is where the search goes on when this map has no entry for a message.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(WM_ADD, &CBaseWnd::OnAdd)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    std::vector<UINT> created;
    bool postNcDestroyRan = false;
    // Copied while WM_DESTROY is handled, to show that the object still has its window at that
    // moment; m_hWnd itself is null after DestroyWindow.
    HWND hwndAtDestroy = nullptr;

protected:
    // A narrower parameter than the base's: the map takes either.
    afx_msg void OnTimer(UINT nIDEvent) { log.push_back("derived timer " + std::to_string(nIDEvent)); }
    afx_msg LRESULT OnPass(WPARAM, LPARAM) {
        log.push_back("derived pass");
        // Default hands the current message to the previous procedure, whose answer is 0 here, so
        // the sender gets 100 and can tell that both parts ran.
        return Default() + 100;
    }
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
        // WM_SETCURSOR packs the hit-test code and the mouse message into one LPARAM. The handler
        // sees them unpacked, and the window handle as the attached object, so pWnd can be
        // compared with this.
        log.push_back(pWnd == this && nHitTest == HTCLIENT && message == WM_MOUSEMOVE ? "cursor ok" : "cursor bad");
        return TRUE;
    }
    afx_msg int OnCreate(LPCREATESTRUCTA cs) {
        created.push_back(WM_CREATE);
        // A result of -1 makes window creation fail, so a missing structure or a failing base
        // handler would show up in Create.
        return cs && CWnd::OnCreate(cs) == 0 ? 0 : -1;
    }
    afx_msg void OnDestroy() {
        hwndAtDestroy = m_hWnd;
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override { postNcDestroyRan = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_WM_TIMER()
    ON_MESSAGE(WM_PASS, &CDerivedWnd::OnPass)
    ON_WM_GETDLGCODE()
    ON_WM_SETCURSOR()
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class MessageMapTest : public afx_test::WindowTest {
protected:
    // The assertion leaves only this helper, not the calling test. The log is cleared at the end
    // so that messages sent during creation do not count in the tests.
    void Create(CWnd& wnd) {
        ASSERT_TRUE(wnd.CreateEx(0, afx_test::kRecorderClass, "map", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr));
        ClassProcLog().clear();
    }
};

// WM_TIMER is in both maps and only the derived handler runs, while WM_ADD and WM_ENABLE are found
// one level up.
TEST_F(MessageMapTest, TheMostDerivedEntryAnswersAndBaseEntriesStillChain) {
    CDerivedWnd wnd;
    Create(wnd);
    wnd.SendMessage(WM_TIMER, 7);
    EXPECT_EQ(wnd.SendMessage(WM_ADD, 2, 3), 5);
    wnd.EnableWindow(FALSE);
    EXPECT_EQ(wnd.log, (Log{"derived timer 7", "base add", "base disable"}));
    // Handled messages never reach the class procedure.
    for (UINT handled : {WM_TIMER, WM_ADD, WM_ENABLE})
        EXPECT_EQ(std::count(ClassProcLog().begin(), ClassProcLog().end(), handled), 0) << handled;
}

TEST_F(MessageMapTest, UnmappedMessagesAndDefaultReachThePreviousProcedure) {
    CDerivedWnd wnd;
    Create(wnd);
    wnd.SendMessage(WM_UNMAPPED, 1, 2);
    EXPECT_EQ(wnd.SendMessage(WM_PASS), 100);  // DefWindowProc answers 0 to a user message
    // WM_PASS is listed although it has a handler, because OnPass calls Default; the order is the
    // order of sending.
    EXPECT_EQ(ClassProcLog(), (std::vector<UINT>{WM_UNMAPPED, WM_PASS}));
}

TEST_F(MessageMapTest, HandlerResultsBecomeTheMessageResult) {
    CDerivedWnd wnd;
    Create(wnd);
    EXPECT_EQ(wnd.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
    // The low word carries the hit-test code and the high word the mouse message, as the system
    // packs them.
    EXPECT_EQ(wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(static_cast<WORD>(HTCLIENT), WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(wnd.log, Log{"cursor ok"});
}

TEST_F(MessageMapTest, CreationIsHookedBeforeTheFirstMessageAndDestructionDetaches) {
    CDerivedWnd wnd;
    Create(wnd);
    // WM_CREATE is sent before CreateEx returns, so finding it here means the object was attached
    // by then.
    EXPECT_EQ(wnd.created, std::vector<UINT>{WM_CREATE});
    HWND hwnd = wnd.m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(hwnd), &wnd);

    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.hwndAtDestroy, hwnd);
    EXPECT_TRUE(wnd.postNcDestroyRan);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    // WM_DESTROY went to the previous procedure too (OnDestroy called the base).
    EXPECT_NE(std::find(ClassProcLog().begin(), ClassProcLog().end(), WM_DESTROY), ClassProcLog().end());
}

TEST_F(MessageMapTest, AnObjectGoingFirstDestroysItsWindow) {
    HWND hwnd = nullptr;
    {
        // The object is never told to destroy its window; leaving the block must do it, and hwnd
        // keeps the value for the checks.
        CDerivedWnd wnd;
        Create(wnd);
        hwnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

class CProbeWnd : public CWnd {
public:
    // Starts at -1 so that an answer of 0 cannot be mistaken for a hook that never ran.
    LRESULT answerDuringPreSubclass = -1;
    HWND attachedDuringPreSubclass = nullptr;

protected:
    void PreSubclassWindow() override {
        attachedDuringPreSubclass = m_hWnd;
        // Still the old procedure: the map does not see this one.
        answerDuringPreSubclass = SendMessage(WM_ADD, 4, 5);
    }
    // Multiplies, so the map's answer of 20 for 4 and 5 differs from the 0 of the old procedure.
    afx_msg LRESULT OnAdd(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) * l; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_MESSAGE(WM_ADD, &CProbeWnd::OnAdd)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, SubclassingRunsPreSubclassWindowBeforeTakingTheProcedure) {
    HWND raw = RawTopLevel();
    CProbeWnd probe;
    ASSERT_TRUE(probe.SubclassWindow(raw));
    EXPECT_EQ(probe.attachedDuringPreSubclass, raw);
    EXPECT_EQ(probe.answerDuringPreSubclass, 0);
    EXPECT_EQ(probe.SendMessage(WM_ADD, 4, 5), 20);

    CProbeWnd second;
    // The refused object must stay empty, or its destructor would act on a window that belongs to
    // probe.
    EXPECT_FALSE(second.SubclassWindow(raw)) << "a window has one object";
    EXPECT_EQ(second.m_hWnd, nullptr);

    EXPECT_EQ(probe.UnsubclassWindow(), raw);
    EXPECT_EQ(SendMessageA(raw, WM_ADD, 4, 5), 0);
    // After UnsubclassWindow no object is attached to the window, so the test destroys it itself.
    DestroyWindow(raw);
}

TEST_F(MessageMapTest, TemporaryObjectsStandForWindowsNobodyAttached) {
    HWND raw = RawTopLevel();
    CWnd* temp = CWnd::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    CWnd::DeleteTempMap();
    EXPECT_EQ(CWnd::FromHandle(raw), temp) << "a live window keeps its temporary object";
    DestroyWindow(raw);
    CWnd::DeleteTempMap();
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(MessageMapTest, ModifyStyleReportsChangesAndKeepsOtherBits) {
    CDerivedWnd wnd;
    Create(wnd);
    const DWORD before = wnd.GetStyle();
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED));
    EXPECT_EQ(wnd.GetStyle(), before | WS_BORDER);
    // The bit is already set by the call above, so the style stays equal and the result is FALSE.
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER)) << "nothing changed";
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_STATICEDGE));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_STATICEDGE);
    EXPECT_TRUE(wnd.ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED));
    EXPECT_FALSE(wnd.GetExStyle() & WS_EX_STATICEDGE);
}

// The tree is top with children 1 and 3, and 2 under 1. All levels give three messages, the first
// level two; top itself gets none.
TEST_F(MessageMapTest, SendMessageToDescendantsReachesEveryLevelOrOnlyTheFirst) {
    HWND top = RawTopLevel();
    HWND child = RawChild(top, afx_test::kRecorderClass, 1);
    RawChild(child, afx_test::kRecorderClass, 2);
    RawChild(top, afx_test::kRecorderClass, 3);
    CWnd* wnd = CWnd::FromHandle(top);
    ClassProcLog().clear();
    wnd->SendMessageToDescendants(WM_UNMAPPED);
    EXPECT_EQ(std::count(ClassProcLog().begin(), ClassProcLog().end(), WM_UNMAPPED), 3);
    ClassProcLog().clear();
    wnd->SendMessageToDescendants(WM_UNMAPPED, 0, 0, FALSE);
    EXPECT_EQ(std::count(ClassProcLog().begin(), ClassProcLog().end(), WM_UNMAPPED), 2);
    ClassProcLog().clear();
    CProbeWnd attached;
    ASSERT_TRUE(attached.SubclassWindow(child));
    // The last argument limits the sending to windows with an attached object. The probe has no
    // entry for the message, so it still reaches the class procedure and is counted.
    wnd->SendMessageToDescendants(WM_UNMAPPED, 0, 0, TRUE, TRUE);
    EXPECT_EQ(std::count(ClassProcLog().begin(), ClassProcLog().end(), WM_UNMAPPED), 1) << "only the attached child";
    DestroyWindow(top);
}

}  // namespace
