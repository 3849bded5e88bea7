// Windows: creation and destruction orders, subclassing, state changes,
// the tree, geometry, text, focus and activation.
#include <cstring>

#include "platform/base/resources.h"
#include "platform/gdi/surface.h"
#include "tests/user/support.h"

namespace usertest {
namespace {

using WindowTest = UserTest;

// WM_DESTROY travels from parent to child and WM_NCDESTROY comes back up. One child's whole
// subtree is finished before its next sibling starts, so grand and a are gone before b hears
// anything.
TEST_F(WindowTest, ChildrenAreDestroyedAfterTheirParentsDestroyAndBeforeItsNcDestroy) {
    HWND top = MakeTop(0, 0, 200, 200);
    HWND a = MakeChild(top, 1, 0, 0, 50, 50);
    HWND grand = MakeChild(a, 3, 0, 0, 10, 10);
    HWND b = MakeChild(top, 2, 60, 0, 50, 50);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> expected{
        {top, WM_DESTROY},      {a, WM_DESTROY},       {grand, WM_DESTROY}, {grand, WM_NCDESTROY},
        {a, WM_NCDESTROY},      {b, WM_DESTROY},       {b, WM_NCDESTROY},   {top, WM_NCDESTROY}};
    EXPECT_EQ(Sequence({WM_DESTROY, WM_NCDESTROY}), expected);
    for (HWND h : {top, a, grand, b}) {
        // The pointer leads into the log's vector, so nothing may be logged between finding the
        // entry and reading it.
        const Logged* last = nullptr;
        for (const Logged& l : Log()) {
            if (l.hwnd == h) last = &l;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->msg, WM_NCDESTROY) << "a message reached a window after WM_NCDESTROY";
        EXPECT_FALSE(IsWindow(h));
    }
}

TEST_F(WindowTest, CreationRunsNcCreateThenCreateAndFailsWhenCreateRefuses) {
    HWND top = MakeTop(0, 0, 100, 100);
    Log().clear();
    HWND child = MakeChild(top, 1, 0, 0, 10, 10);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Sequence({WM_NCCREATE, WM_CREATE}),
              (std::vector<std::pair<HWND, UINT>>{{child, WM_NCCREATE}, {child, WM_CREATE}}));

    // A result of -1 from WM_CREATE makes creation destroy the half-made window and return null.
    // The handler applies to all windows of the logging classes, so the parent has to exist before
    // it is set.
    On(WM_CREATE, [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; });
    Log().clear();
    EXPECT_EQ(MakeChild(top, 2, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(Count(WM_NCDESTROY), 1);
    EXPECT_EQ(GetDlgItem(top, 2), nullptr);
}

// A window procedure has no argument for test data, so the earlier procedure and the call count
// are globals. The pointer must stay valid after the test body, since TearDown destroys the window
// while it is still subclassed.
WNDPROC g_previous = nullptr;
int g_subclassCalls = 0;

LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ++g_subclassCalls;
    // The real title "top" has three characters, so 42 can only come from here.
    if (msg == WM_GETTEXTLENGTH) return 42;
    return CallWindowProcA(g_previous, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, SubclassingByWindowProcSeesMessagesFirstAndPassesTheRestOn) {
    HWND top = MakeTop(0, 0, 100, 100);
    g_subclassCalls = 0;
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    ASSERT_NE(g_previous, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(top, GWL_WNDPROC)), Subclass);
    EXPECT_EQ(GetWindowTextLengthA(top), 42);
    Log().clear();
    SetWindowTextA(top, "renamed");
    char text[16];
    GetWindowTextA(top, text, sizeof text);
    EXPECT_STREQ(text, "renamed");
    EXPECT_EQ(Count(WM_SETTEXT, top), 1) << "the original procedure did not get the message passed on";
    // One call each for WM_GETTEXTLENGTH, WM_SETTEXT and WM_GETTEXT. The count would rise if
    // GetWindowTextA asked for the length first.
    EXPECT_EQ(g_subclassCalls, 3);
}

TEST_F(WindowTest, DisablingSendsCancelModeThenEnableAndDropsTheFocus) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 1, 0, 0, 10, 10);
    SetFocus(child);
    Log().clear();
    // EnableWindow returns the earlier state, not success: FALSE for this first call, then TRUE
    // for the two calls further down, which both start from a disabled window.
    EXPECT_FALSE(EnableWindow(child, FALSE)) << "returns whether it was disabled before";
    EXPECT_EQ(Sequence({WM_CANCELMODE, WM_ENABLE}),
              (std::vector<std::pair<HWND, UINT>>{{child, WM_CANCELMODE}, {child, WM_ENABLE}}));
    EXPECT_EQ(Log().back().wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_NE(GetFocus(), child) << "a disabled window took the focus";

    Log().clear();
    EXPECT_TRUE(EnableWindow(child, FALSE)) << "already disabled";
    EXPECT_EQ(Count(WM_ENABLE), 0);
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_EQ(Count(WM_ENABLE, child), 1);
    // The log was cleared before both later calls, so this covers the repeated disable and the
    // enable: neither cancels a mode.
    EXPECT_EQ(Count(WM_CANCELMODE), 0);
    EXPECT_TRUE(IsWindowEnabled(child));
}

TEST_F(WindowTest, ChildrenKeepCreationOrderAsZOrderUntilRestacked) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND a = MakeChild(top, 1, 0, 0, 10, 10);
    HWND b = MakeChild(top, 2, 0, 0, 10, 10);
    HWND c = MakeChild(top, 3, 0, 0, 10, 10);
    // GW_CHILD gives the top of the Z order. A new child goes below its siblings, so that is the
    // first one made.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
    // The order changes from a, b, c to c, a, b.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    // The second argument names the window to sit behind, so the order becomes a, c, b.
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    EXPECT_EQ(GetDlgItem(top, 2), b);
    EXPECT_EQ(GetDlgCtrlID(b), 2);
    EXPECT_EQ(GetParent(b), top);
    EXPECT_TRUE(IsChild(top, b));
}

TEST_F(WindowTest, EdgesSitBetweenWindowAndClientRectangles) {
    struct Case {
        DWORD style;
        DWORD exStyle;
        int edge;
    };
    HWND top = MakeTop(100, 50, 300, 200);
    // The edge takes its width from all four sides of a 40 by 30 child. With WS_EX_CLIENTEDGE it
    // is 2, so the client area is 36 by 26 and its origin lies at 112 on the screen: 100 for the
    // parent, 10 for the child, 2 for the edge.
    for (Case c : {Case{0, 0, 0}, Case{WS_BORDER, 0, 1}, Case{0, WS_EX_STATICEDGE, 1}, Case{0, WS_EX_CLIENTEDGE, 2}}) {
        HWND child = CreateWindowExA(c.exStyle, "LogWindow", "", WS_CHILD | WS_VISIBLE | c.style, 10, 20, 40, 30, top,
                                     nullptr, nullptr, nullptr);
        RECT client{}, window{};
        GetClientRect(child, &client);
        GetWindowRect(child, &window);
        EXPECT_EQ(client.right, 40 - 2 * c.edge);
        EXPECT_EQ(client.bottom, 30 - 2 * c.edge);
        EXPECT_EQ(window.left, 110);
        EXPECT_EQ(window.top, 70);
        POINT p{0, 0};
        ClientToScreen(child, &p);
        EXPECT_EQ(p.x, 110 + c.edge);
        POINT q{0, 0};
        MapWindowPoints(child, top, &q, 1);
        EXPECT_EQ(q.y, 20 + c.edge);
        // p still holds the client origin in screen coordinates, so converting it back must give
        // zero.
        ScreenToClient(child, &p);
        EXPECT_EQ(p.x, 0);
        DestroyWindow(child);
    }
    RECT topRect{};
    GetWindowRect(top, &topRect);
    EXPECT_EQ(topRect.left, 100) << "a top-level window's rectangle is its client area on the screen";
    EXPECT_EQ(topRect.right, 400);
}

TEST_F(WindowTest, MovingAndSizingReportOnlyWhatChanged) {
    HWND top = MakeTop(0, 0, 200, 200);
    HWND child = MakeChild(top, 1, 10, 10, 50, 40);
    struct Case {
        int x, y, cx, cy;
        UINT flags;
        int moves, sizes;
    };
    // The cases build on each other from 10,10 and 50 by 40, so their order matters. The first
    // moves to x 20 and the second widens to 60, each with zeros in the fields its flag ignores.
    // The third repeats the current values, so neither WM_MOVE nor WM_SIZE comes, though the two
    // position messages still do. The fourth changes both.
    for (Case c : {Case{20, 10, 0, 0, SWP_NOSIZE, 1, 0}, Case{0, 0, 60, 40, SWP_NOMOVE, 0, 1},
                   Case{20, 10, 60, 40, 0, 0, 0}, Case{5, 5, 10, 10, 0, 1, 1}}) {
        Log().clear();
        SetWindowPos(child, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER);
        EXPECT_EQ(Count(WM_WINDOWPOSCHANGING, child), 1);
        EXPECT_EQ(Count(WM_WINDOWPOSCHANGED, child), 1);
        EXPECT_EQ(Count(WM_MOVE, child), c.moves);
        EXPECT_EQ(Count(WM_SIZE, child), c.sizes);
    }
    RECT r{};
    GetWindowRect(child, &r);
    // The parent stands at the screen origin, so screen and parent coordinates agree: left 5,
    // right 5 + 10.
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 15);
    Log().clear();
    MoveWindow(child, 100, 100, 30, 30, TRUE);
    for (const Logged& l : Log()) {
        if (l.msg == WM_SIZE) {
            EXPECT_EQ(l.lParam, MAKELPARAM(30, 30));
        } else if (l.msg == WM_MOVE) {
            EXPECT_EQ(l.lParam, MAKELPARAM(100, 100));
        }
    }
    Log().clear();
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(Sequence({WM_SHOWWINDOW}), (std::vector<std::pair<HWND, UINT>>{{child, WM_SHOWWINDOW}}));
    // The result is the earlier visibility. Hiding a hidden window sends nothing, so the count
    // below stays at the one from the first call.
    EXPECT_FALSE(ShowWindow(child, SW_HIDE)) << "was hidden already";
    EXPECT_EQ(Count(WM_SHOWWINDOW), 1);
}

TEST_F(WindowTest, TextIsCutToTheBufferAndImageNamesLeaveItEmpty) {
    HWND top = MakeTop(0, 0, 100, 100);
    SetWindowTextA(top, "abcdef");
    char buffer[4];
    // Four bytes hold three characters and the terminator, which the result leaves out. Only the
    // copy is cut; the window keeps all six.
    EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetWindowTextLengthA(top), 6);
    // The name is a resource number in place of a pointer, so it must not be read as a string.
    HWND image = CreateWindowExA(0, "LogWindow", MAKEINTRESOURCEA(131), WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr,
                                 nullptr);
    EXPECT_EQ(GetWindowTextLengthA(image), 0);
}

TEST_F(WindowTest, FocusMovesWithKillFocusBeforeSetFocusAndActivationFollows) {
    HWND first = MakeTop(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HWND a = MakeChild(first, 1, 0, 0, 10, 10);
    HWND second = MakeTop(200, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HWND b = MakeChild(second, 1, 0, 0, 10, 10);
    SetFocus(a);
    EXPECT_EQ(GetActiveWindow(), first);
    Log().clear();
    SetFocus(b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(GetActiveWindow(), second);
    // The old side is told first: first is deactivated and a loses the focus, then second is
    // activated and b gets it. The last entry is checked through back(), which leaves room for
    // further focus messages between second's activation and b's focus.
    auto seq = Sequence({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_GE(seq.size(), 4u);
    EXPECT_EQ(seq[0], std::make_pair(first, WM_ACTIVATE));
    EXPECT_EQ(seq[1], std::make_pair(a, WM_KILLFOCUS));
    EXPECT_EQ(seq[2], std::make_pair(second, WM_ACTIVATE));
    EXPECT_EQ(seq.back(), std::make_pair(b, WM_SETFOCUS));
    for (const Logged& l : Log()) {
        if (l.msg != WM_ACTIVATE) continue;
        // The low word holds the activation state; the high word tells whether the window is
        // minimized, so it is masked off.
        EXPECT_EQ(LOWORD(l.wParam) == WA_INACTIVE, l.hwnd == first);
    }
}

HHOOK g_hook = nullptr;
std::vector<std::pair<int, bool>> g_hookCalls;  // code, whether the window had had a message yet
bool g_refuse = false;

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    auto hwnd = reinterpret_cast<HWND>(wParam);
    bool seen = false;
    // The log is searched at the moment of the call, which shows whether the hook ran ahead of the
    // window's first message.
    for (const Logged& l : Log()) seen = seen || l.hwnd == hwnd;
    g_hookCalls.emplace_back(code, seen);
    // A nonzero answer forbids the creation. Returning here also keeps the older hook from being
    // called.
    if (code == HCBT_CREATEWND && g_refuse) return 1;
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

int g_olderCalls = 0;
LRESULT CALLBACK OlderHook(int, WPARAM, LPARAM) {
    ++g_olderCalls;
    return 0;
}

TEST_F(WindowTest, CreationHooksRunBeforeTheFirstMessageAndChain) {
    // The hook installed last runs first, so the older one must be installed before CbtHook to be
    // reached through CallNextHookEx.
    HHOOK older = SetWindowsHookExA(WH_CBT, OlderHook, nullptr, GetCurrentThreadId());
    g_hook = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    g_hookCalls.clear();
    g_olderCalls = 0;
    g_refuse = false;
    HWND top = MakeTop(0, 0, 10, 10);
    ASSERT_NE(top, nullptr);
    DestroyWindow(top);
    EXPECT_EQ(g_hookCalls, (std::vector<std::pair<int, bool>>{{HCBT_CREATEWND, false}, {HCBT_DESTROYWND, true}}));
    // One call for the creation and one for the destruction.
    EXPECT_EQ(g_olderCalls, 2) << "CallNextHookEx reached the older hook";

    g_refuse = true;
    Log().clear();
    EXPECT_EQ(MakeTop(0, 0, 10, 10), nullptr);
    EXPECT_EQ(Count(WM_CREATE), 0);
    // TearDown removes no hooks, and g_refuse is still true, so a hook left installed would turn
    // down the windows of later tests.
    EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
    EXPECT_TRUE(UnhookWindowsHookEx(older));
    EXPECT_FALSE(UnhookWindowsHookEx(older));
    EXPECT_EQ(SetWindowsHookExA(2, OlderHook, nullptr, 0), nullptr) << "only WH_CBT is offered";
}

TEST_F(WindowTest, HidingTheActiveWindowHandsActivationOnUnlessAskedNotTo) {
    HWND owner = MakeTop(0, 0, 100, 100);
    HWND popup = CreateWindowExA(0, "LogWindow", "popup", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner, nullptr,
                                 nullptr, nullptr);
    ASSERT_EQ(GetActiveWindow(), popup);
    SetWindowPos(popup, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetActiveWindow(), popup) << "SWP_NOACTIVATE: the hidden window stays the active one";
    // The popup is already hidden, so it has to be shown again before the plain hide can pass
    // activation on to its owner.
    ShowWindow(popup, SW_SHOW);
    ShowWindow(popup, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(WindowTest, SysColorChangeReachesEveryWindow) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND a = MakeChild(top, 1, 0, 0, 10, 10);
    HWND grand = MakeChild(a, 2, 0, 0, 5, 5);
    // This one lacks WS_VISIBLE: hidden windows must be told too, as must children at any depth,
    // each exactly once.
    HWND other = MakeTop(0, 0, 10, 10, WS_POPUP);
    Log().clear();
    INT element = COLOR_BTNFACE;
    COLORREF color = RGB(1, 2, 3);
    ASSERT_TRUE(SetSysColors(1, &element, &color));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), color);
    for (HWND h : {top, a, grand, other}) EXPECT_EQ(Count(WM_SYSCOLORCHANGE, h), 1);
    // System colours are not part of the fixture's state, so the test puts them back itself.
    gdi::ResetSysColors();
}

TEST_F(WindowTest, MetricsAndStrings) {
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024) << "the screen comes from the display";
    res::RegisterString(60001, "&About FieldBus...");
    char buffer[7];
    // Seven bytes take six characters and the terminator, and the ampersand counts as one of them.
    // An unknown id gives zero and empties the buffer, so the old text does not linger.
    EXPECT_EQ(LoadStringA(nullptr, 60001, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "&About");
    EXPECT_EQ(LoadStringA(nullptr, 60002, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace usertest
