// Input routing: hit testing, disabled windows, capture, double clicks,
// mouse-leave tracking, cursor requests and keys.
#include "tests/user/support.h"

namespace usertest {
namespace {

// Mouse positions in these tests are relative to the client area of top. There below covers x 10
// to 89 and y 10 to 69, so a point inside it arrives with 10 taken off each coordinate.
class InputTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        top = MakeTop(100, 100, 200, 150);
        below = MakeChild(top, 1, 10, 10, 80, 60);
        // Creation sends messages of its own; they are delivered and dropped here so that the
        // counts in a test start from zero.
        Pump();
        Log().clear();
    }

    void Mouse(UINT msg, int x, int y, WPARAM keys = 0) {
        user::InjectMouse(top, msg, POINT{x, y}, keys);
        Pump();
    }

    // Gives the latest matching entry, or null. The pointer leads into the log itself, so it must
    // be used before the log is cleared or more messages are added.
    const Logged* Last(UINT msg) {
        const Logged* found = nullptr;
        for (const Logged& l : Log()) {
            if (l.msg == msg) found = &l;
        }
        return found;
    }

    HWND top = nullptr;
    HWND below = nullptr;
};

TEST_F(InputTest, ClicksReachTheTopmostChildThroughTransparentOnes) {
    HWND label = MakeChild(top, 2, 0, 0, 50, 50, WS_VISIBLE, "LogStatic");
    // With SWP_NOMOVE and SWP_NOSIZE the zeros are ignored and just the order changes: label now
    // covers the other child where they overlap.
    SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Log().clear();
    // The point (20, 30) lies in both children. label is asked once with WM_NCHITTEST and lets the
    // point through, so below gets the click at (20 - 10, 30 - 10) = (10, 20).
    Mouse(WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    const Logged* down = Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->hwnd, below);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 20);
    EXPECT_EQ(down->wParam, MK_LBUTTON);
    EXPECT_EQ(Count(WM_LBUTTONDOWN, label), 0);
    EXPECT_EQ(Count(WM_NCHITTEST, label), 1);
}

TEST_F(InputTest, ADisabledChildGetsNothingAndItsParentGetsTheClick) {
    EnableWindow(below, FALSE);
    Log().clear();
    Mouse(WM_LBUTTONDOWN, 20, 30);
    EXPECT_EQ(Count(WM_LBUTTONDOWN, below), 0);
    EXPECT_EQ(Count(WM_SETCURSOR, below), 0);
    const Logged* down = Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->hwnd, top);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 20);
}

TEST_F(InputTest, ADisabledTopLevelWindowBeepsAndGetsNothing) {
    unsigned beeps = user::BeepCount();
    EnableWindow(top, FALSE);
    Log().clear();
    Mouse(WM_LBUTTONDOWN, 20, 30);
    EXPECT_EQ(Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(user::BeepCount(), beeps + 1);
}

TEST_F(InputTest, CaptureTakesEveryMouseMessageInItsOwnCoordinates) {
    HWND other = MakeChild(top, 2, 120, 10, 50, 50);
    SetCapture(below);
    Log().clear();
    // The point lies over other, yet the capture sends the move to below, where x is 150 - 10 =
    // 140, well outside its width of 80.
    Mouse(WM_MOUSEMOVE, 150, 20);
    Mouse(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Count(WM_MOUSEMOVE, other), 0);
    const Logged* move = Last(WM_MOUSEMOVE);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->hwnd, below);
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 140);
    const Logged* up = Last(WM_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    // Positions left of the capturing window are negative. GET_X_LPARAM keeps the sign; LOWORD
    // would turn -5 into 65531.
    EXPECT_EQ(GET_X_LPARAM(up->lParam), -5);
    EXPECT_EQ(Count(WM_SETCURSOR), 0) << "no cursor requests under capture";
    ReleaseCapture();
    EXPECT_EQ(Count(WM_CAPTURECHANGED, below), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndTheDoubleClickTime) {
    HWND plain = MakeChild(top, 2, 120, 10, 50, 50, WS_VISIBLE, "LogPlain");
    struct Case {
        HWND window;
        int x;
        std::uint64_t pause;
        UINT second;
    };
    // The pause of 100 is inside the double-click time and 600 is past it. The third case is quick
    // enough, but the class of plain does not ask for double clicks.
    for (Case c : {Case{below, 20, 100, WM_LBUTTONDBLCLK}, Case{below, 20, 600, WM_LBUTTONDOWN},
                   Case{plain, 130, 100, WM_LBUTTONDOWN}}) {
        Log().clear();
        // Keeps the first press of a case from pairing with the last press of the case before.
        display.now += 1000;
        Mouse(WM_LBUTTONDOWN, c.x, 20);
        Mouse(WM_LBUTTONUP, c.x, 20);
        display.now += c.pause;
        Mouse(WM_LBUTTONDOWN, c.x, 20);
        // The sum stays 2 because a double click replaces the second WM_LBUTTONDOWN and is not
        // sent in addition to it.
        EXPECT_EQ(Count(WM_LBUTTONDOWN, c.window) + Count(WM_LBUTTONDBLCLK, c.window), 2);
        EXPECT_EQ(Count(WM_LBUTTONDBLCLK, c.window), c.second == WM_LBUTTONDBLCLK ? 1 : 0);
    }
}

TEST_F(InputTest, LeaveTrackingPostsOneMouseLeaveWhenThePointerGoes) {
    HWND other = MakeChild(top, 2, 120, 10, 50, 50);
    Mouse(WM_MOUSEMOVE, 20, 20);
    TRACKMOUSEEVENT tme{16, TME_LEAVE, below, 0};
    ASSERT_TRUE(_TrackMouseEvent(&tme));
    Mouse(WM_MOUSEMOVE, 30, 30);
    EXPECT_EQ(Count(WM_MOUSELEAVE), 0);
    Mouse(WM_MOUSEMOVE, 130, 20);
    // Tracking ends with the first WM_MOUSELEAVE, so moving on inside other must not report again.
    Mouse(WM_MOUSEMOVE, 140, 20);
    EXPECT_EQ(Count(WM_MOUSELEAVE, below), 1);
    EXPECT_EQ(Count(WM_MOUSELEAVE, other), 0);

    Log().clear();
    TRACKMOUSEEVENT away{16, TME_LEAVE, below, 0};
    ASSERT_TRUE(TrackMouseEvent(&away));
    Pump();
    EXPECT_EQ(Count(WM_MOUSELEAVE, below), 1) << "tracking a window the pointer is not over reports at once";
    TRACKMOUSEEVENT tooSmall{8, TME_LEAVE, below, 0};
    EXPECT_FALSE(TrackMouseEvent(&tooSmall));
}

TEST_F(InputTest, CursorRequestsGoToTheWindowUnderThePointerAndParentsDecideFirst) {
    bool parentDecides = false;
    On(WM_SETCURSOR, [&](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (hwnd == top && parentDecides) {
            SetCursor(LoadCursorA(nullptr, IDC_HAND));
            return TRUE;
        }
        // For a child, DefWindowProcA passes the request to the parent first, which logs a second
        // WM_SETCURSOR for top. A TRUE from the parent stops the child from setting a cursor.
        return DefWindowProcA(hwnd, WM_SETCURSOR, wParam, lParam);
    });
    Mouse(WM_MOUSEMOVE, 20, 20);
    const Logged* first = Last(WM_SETCURSOR);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->hwnd, top) << "DefWindowProc of the child asks its parent last";
    EXPECT_EQ(reinterpret_cast<HWND>(first->wParam), below);
    EXPECT_EQ(LOWORD(first->lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(first->lParam), WM_MOUSEMOVE);
    parentDecides = true;
    Mouse(WM_MOUSEMOVE, 21, 20);
    EXPECT_EQ(display.cursor, user::CursorShape::Hand);
    user::SetWaitCursorOverride(true);
    EXPECT_EQ(display.cursor, user::CursorShape::Wait);
    parentDecides = false;
    Mouse(WM_MOUSEMOVE, 22, 20);
    EXPECT_EQ(display.cursor, user::CursorShape::Wait) << "the wait cursor shows over every window";
    user::SetWaitCursorOverride(false);
    EXPECT_NE(display.cursor, user::CursorShape::Wait);
}

TEST_F(InputTest, KeysGoToTheFocusWithTheirStateAsRetrieved) {
    SetFocus(below);
    Log().clear();
    SHORT shiftAtKey = 0;
    // The state is read inside the handler because GetKeyState follows the messages retrieved so
    // far. The release of Shift is already queued at that time but must not count yet.
    On(WM_KEYDOWN, [&](HWND, WPARAM wParam, LPARAM) -> LRESULT {
        if (wParam == 'A') shiftAtKey = GetKeyState(VK_SHIFT);
        return 0;
    });
    user::InjectKey(WM_KEYDOWN, VK_SHIFT, 1);
    user::InjectKey(WM_KEYDOWN, 'A', 1);
    user::InjectKey(WM_KEYUP, 'A', 1);
    user::InjectKey(WM_KEYUP, VK_SHIFT, 1);
    user::InjectChar('a');
    user::InjectKey(WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    EXPECT_LT(shiftAtKey, 0) << "Shift was down when the key came, though it is up by now";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    std::vector<WPARAM> chars;
    for (const Logged& l : Log()) {
        if (l.msg == WM_CHAR && l.hwnd == below) chars.push_back(l.wParam);
    }
    // The A key adds no character of its own here: 'a' comes from InjectChar and '\r' from the
    // Return key.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', '\r'}));

    Log().clear();
    user::InjectKey(WM_KEYDOWN, VK_MENU, 1);
    user::InjectKey(WM_KEYDOWN, 'X', 1);
    user::InjectKey(WM_KEYUP, VK_MENU, 1);
    Pump();
    const Logged* sys = Last(WM_SYSKEYDOWN);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->wParam, static_cast<WPARAM>('X'));
    EXPECT_TRUE(sys->lParam & KF_ALTDOWN_LPARAM);
    EXPECT_EQ(Count(WM_KEYDOWN), 0);
}

TEST_F(InputTest, LosingTheDesktopsFocusCancelsCaptureAndDeactivates) {
    SetFocus(below);
    SetCapture(below);
    Log().clear();
    user::InjectActivate(top, false);
    // The child gives up the capture before top is told of the deactivation, and the loss of focus
    // comes last.
    EXPECT_EQ(Sequence({WM_CANCELMODE, WM_CAPTURECHANGED, WM_ACTIVATE, WM_KILLFOCUS}),
              (std::vector<std::pair<HWND, UINT>>{
                  {below, WM_CANCELMODE}, {below, WM_CAPTURECHANGED}, {top, WM_ACTIVATE}, {below, WM_KILLFOCUS}}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Log().clear();
    user::InjectActivate(top, true);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(Count(WM_ACTIVATE, top), 1);
}

TEST_F(InputTest, AltSpaceAsksTheTopLevelWindowForItsSystemMenu) {
    SetFocus(below);
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    On(WM_SYSCOMMAND, [&](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The focus is in the child, but the command goes to its top-level window.
        EXPECT_EQ(hwnd, top);
        commands.emplace_back(wParam, lParam);
        return 0;
    });
    user::InjectKey(WM_KEYDOWN, VK_MENU, 1);
    user::InjectKey(WM_KEYDOWN, VK_SPACE, 1);
    user::InjectKey(WM_KEYUP, VK_SPACE, 1);
    user::InjectKey(WM_KEYUP, VK_MENU, 1);
    Pump();
    EXPECT_EQ(commands, (std::vector<std::pair<WPARAM, LPARAM>>{{SC_KEYMENU, ' '}}));
}

}  // namespace
}  // namespace usertest
