// The SDL display on a real X server (Xvfb, started by the test's command):
// a dialog appears as a decorated desktop window with its pixels, a click
// queued as an SDL event presses its button, the title bar's close button
// closes it; at scale 2 the desktop shows every window twice the size and
// its input is mapped back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/sdl_display_probe.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/message_box_icons.h"
#include "platform/user/message_box_log.h"
#include "platform/user/user.h"
#include "tests/display/test_dialog.h"

namespace {

using display::SdlDisplay;
using display::SdlDisplayProbe;

// One display for the suite, as a program has one: an X server may refuse
// connections for a moment while it resets after its last client left.
class SdlDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenShared(1); }
    static void OpenShared(int scale) {
        const char* x = std::getenv("DISPLAY");
        if (x && *x) shared = SdlDisplay::Open(scale, &openError).release();
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        const char* x = std::getenv("DISPLAY");
        if (!x || !*x) GTEST_SKIP() << "DISPLAY is not set: this test runs under xvfb-run (see its CTest command)";
        ASSERT_NE(shared, nullptr) << openError;
        probe.emplace(*shared);
        sdl = &*probe;
    }

    // Runs the small dialog; step is called at every idle turn with the
    // dialog until it returns true. Gives up after ten seconds.
    INT_PTR RunDialog(const std::function<bool(HWND)>& step, display_test::DialogRecord* out = nullptr) {
        auto started = std::chrono::steady_clock::now();
        bool done = false, late = false;
        auto previous = user::SetIdleHook([&] {
            HWND dialog = GetActiveWindow();
            if (late) return;
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) {
                ADD_FAILURE() << "the dialog did not react in ten seconds";
                late = true;
                PostQuitMessage(1);  // unwinds a menu loop as well as the dialog's
                return;
            }
            if (!done && dialog && GetWindowTextLengthA(dialog) > 0) done = step(dialog);
        });
        // A timer keeps the loop from blocking on the desktop for good.
        UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
        display_test::DialogRecord record;
        INT_PTR result = display_test::RunSmallDialog(out ? *out : record);
        KillTimer(nullptr, timer);
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        user::SetIdleHook(previous);
        return result;
    }

    static inline SdlDisplay* shared = nullptr;
    static inline std::string openError;
    std::optional<SdlDisplayProbe> probe;
    SdlDisplayProbe* sdl = nullptr;
};

POINT CentreOf(HWND dialog, int id) {
    RECT rc{};
    GetWindowRect(GetDlgItem(dialog, id), &rc);
    POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ScreenToClient(dialog, &centre);
    return centre;
}

TEST_F(SdlDisplayTest, ShowsTheDialogAndAQueuedClickPressesItsButton) {
    HICON icon = user::CreateBoxIcon(user::BoxIcon::Information, 32);
    bool checked = false;
    INT_PTR result = RunDialog([&](HWND dialog) {
        SdlDisplayProbe::NativeState state = sdl->State(dialog);
        if (!state.shown || sdl->FirstFrameAtMs() < 0) return false;
        if (!checked) {
            checked = true;
            EXPECT_EQ(state.title, "Small");
            EXPECT_FALSE(state.borderless);
            RECT client{};
            GetClientRect(dialog, &client);
            EXPECT_EQ(state.screenRect.right - state.screenRect.left, client.right);
            EXPECT_EQ(state.screenRect.bottom - state.screenRect.top, client.bottom);
            SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            EXPECT_TRUE(sdl->State(dialog).hasIcon);
            // The desktop got the painter's colours, red and blue not swapped.
            HWND ok = GetDlgItem(dialog, IDOK);
            RECT okRect{};
            GetWindowRect(ok, &okRect);
            POINT corner{okRect.left - 1, okRect.top - 1};
            ScreenToClient(dialog, &corner);
            SdlDisplayProbe::Shown shown = sdl->ShownImage(dialog);
            EXPECT_EQ(shown.At(corner), GetSysColor(COLOR_BTNFACE));
            EXPECT_EQ(shown.At(POINT{-1, 0}), CLR_INVALID);
        }
        EXPECT_TRUE(sdl->PushClick(dialog, CentreOf(dialog, IDCANCEL)));
        return true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, IDCANCEL);
    DestroyIcon(icon);
}

TEST_F(SdlDisplayTest, TheTitleBarsCloseButtonCancelsTheDialog) {
    INT_PTR result = RunDialog([&](HWND dialog) { return sdl->State(dialog).shown && sdl->PushClose(dialog); });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SdlDisplayTest, KeysAndTextFromTheDesktopReachTheWindows) {
    int stage = 0;
    std::string typed;
    bool menuSeen = false;
    INT_PTR result = RunDialog([&](HWND dialog) {
        switch (stage) {
        case 0:  // click into the edit field and type, with a character beyond ASCII
            if (!sdl->State(dialog).shown) return false;
            sdl->PushClick(dialog, CentreOf(dialog, display_test::kEdit));
            sdl->PushText(dialog, "COM \xC3\xA9");
            ++stage;
            return false;
        case 1: {  // Alt+Space: the system menu
            char text[32] = {};
            GetDlgItemTextA(dialog, display_test::kEdit, text, sizeof text);
            typed = text;
            sdl->PushKey(dialog, VK_MENU, true, true);
            sdl->PushKey(dialog, VK_SPACE, true, true);
            sdl->PushKey(dialog, VK_SPACE, false, true);
            sdl->PushKey(dialog, VK_MENU, false, false);
            ++stage;
            return false;
        }
        case 2:  // Esc closes the menu, keyboard still with the dialog
            if (user::OpenMenus().empty()) return false;
            menuSeen = true;
            sdl->PushKey(dialog, VK_ESCAPE, true, false);
            sdl->PushKey(dialog, VK_ESCAPE, false, false);
            ++stage;
            return false;
        default:  // Esc again cancels the dialog
            if (!user::OpenMenus().empty()) return false;
            sdl->PushKey(dialog, VK_ESCAPE, true, false);
            sdl->PushKey(dialog, VK_ESCAPE, false, false);
            return true;
        }
    });
    EXPECT_EQ(typed, "COM \xE9");
    EXPECT_TRUE(menuSeen);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SdlDisplayTest, ClicksOnTheOwnerOfAMessageBoxAreIgnoredUntilItIsAnswered) {
    int stage = 0;
    HWND main = nullptr;
    bool survivedClick = false;
    auto clickedAt = std::chrono::steady_clock::now();
    display_test::DialogRecord record;
    INT_PTR result = RunDialog(
        [&](HWND active) {
            std::vector<user::MessageBoxRecord> boxes = user::OpenMessageBoxes();
            switch (stage) {
            case 0:  // the dialog asks its question
                if (!sdl->State(active).shown) return false;
                main = active;
                sdl->PushClick(main, CentreOf(main, display_test::kAsk));
                ++stage;
                return false;
            case 1:  // with the box up, Cancel of the disabled dialog is clicked
                if (boxes.empty() || !sdl->State(boxes.back().window).shown) return false;
                sdl->PushClick(main, CentreOf(main, IDCANCEL));
                clickedAt = std::chrono::steady_clock::now();
                ++stage;
                return false;
            case 2:  // a moment later the box is still there: it is answered
                if (std::chrono::steady_clock::now() - clickedAt < std::chrono::milliseconds(100)) return false;
                survivedClick = !boxes.empty() && IsWindow(main);
                if (!boxes.empty()) sdl->PushClick(boxes.back().window, CentreOf(boxes.back().window, IDNO));
                ++stage;
                return false;
            default:  // and now Cancel works
                if (!boxes.empty()) return false;
                sdl->PushClick(main, CentreOf(main, IDCANCEL));
                return true;
            }
        },
        &record);
    EXPECT_TRUE(survivedClick);
    EXPECT_EQ(record.answer, IDNO);
    EXPECT_EQ(result, IDCANCEL);
}

// The message box is a modal dialog of its owner for the window manager,
// without minimise or maximise; its owner keeps minimise. The keyboard goes
// to the box and, once it is answered, back to the owner, with a window
// manager or without one.
TEST_F(SdlDisplayTest, AMessageBoxIsAModalDialogOfItsOwnerWithTheKeyboardUntilAnswered) {
    int stage = 0;
    HWND main = nullptr;
    SdlDisplayProbe::NativeState mainState, boxState;
    RECT boxRect{};
    bool boxHadKeyboard = false, keyboardBack = false;
    INT_PTR result = RunDialog([&](HWND active) {
        std::vector<user::MessageBoxRecord> boxes = user::OpenMessageBoxes();
        switch (stage) {
        case 0:
            if (!sdl->State(active).shown) return false;
            main = active;
            mainState = sdl->State(main);
            sdl->PushClick(main, CentreOf(main, display_test::kAsk));
            ++stage;
            return false;
        case 1:  // the box is up: its declaration, and the keyboard on it
            if (boxes.empty() || !sdl->State(boxes.back().window).keyboard) return false;
            boxHadKeyboard = true;
            boxState = sdl->State(boxes.back().window);
            GetWindowRect(boxes.back().window, &boxRect);
            sdl->PushKey(boxes.back().window, VK_RETURN, true, false);
            sdl->PushKey(boxes.back().window, VK_RETURN, false, false);
            ++stage;
            return false;
        default:  // answered: the keyboard is back with the dialog
            if (!boxes.empty() || !sdl->State(main).keyboard) return false;
            keyboardBack = true;
            sdl->PushClick(main, CentreOf(main, IDCANCEL));
            return true;
        }
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(boxHadKeyboard);
    EXPECT_TRUE(keyboardBack);
    EXPECT_TRUE(boxState.dialog);
    EXPECT_TRUE(boxState.modal);
    EXPECT_EQ(boxState.transientFor, main);
    EXPECT_FALSE(boxState.minimizeBox);
    EXPECT_FALSE(boxState.maximizeBox);
    // Where no window manager frames it, a line of its own marks its edge,
    // outside the pixels the window system knows.
    EXPECT_EQ(boxState.frameLine, boxState.managed ? 0 : 1);
    EXPECT_EQ(boxState.screenRect.left, boxRect.left);
    EXPECT_EQ(boxState.screenRect.top, boxRect.top);
    EXPECT_FALSE(mainState.dialog);
    EXPECT_FALSE(mainState.modal);
    EXPECT_TRUE(mainState.minimizeBox);
    EXPECT_FALSE(mainState.maximizeBox);
}

TEST_F(SdlDisplayTest, PopupMenusAreBorderlessWindowsThatLeaveTheKeyboardAlone) {
    HWND menuWindow = nullptr;
    SdlDisplayProbe::NativeState menuState;
    INT_PTR result = RunDialog([&](HWND dialog) {
        if (!sdl->State(dialog).shown) return false;
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 7, "&Seven");
        auto inner = user::SetIdleHook([&] {
            std::vector<user::OpenMenuLevel> open = user::OpenMenus();
            if (open.empty() || menuWindow) return;
            menuWindow = open[0].window;
            menuState = sdl->State(menuWindow);
            user::InjectKey(WM_KEYDOWN, VK_DOWN, 1);
            user::InjectKey(WM_KEYDOWN, VK_RETURN, 1);
        });
        RECT rc{};
        GetWindowRect(dialog, &rc);
        UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, rc.left + 10, rc.top + 10, dialog, nullptr));
        user::SetIdleHook(inner);
        DestroyMenu(menu);
        EXPECT_EQ(chosen, 7u);
        EndDialog(dialog, IDOK);
        return true;
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(menuState.exists);
    EXPECT_TRUE(menuState.borderless);
    EXPECT_TRUE(menuState.shown);
}

// The same desktop at scale 2, as on a dense screen.
class ScaledSdlDisplayTest : public SdlDisplayTest {
protected:
    static void SetUpTestSuite() { OpenShared(2); }
};

POINT Doubled(POINT pt) { return {pt.x * 2, pt.y * 2}; }

TEST_F(ScaledSdlDisplayTest, ADialogIsTwiceTheSizeInExactBlocksAndAClickThereMapsBack) {
    bool checked = false;
    INT_PTR result = RunDialog([&](HWND dialog) {
        SdlDisplayProbe::NativeState state = sdl->State(dialog);
        if (!state.shown || sdl->FirstFrameAtMs() < 0) return false;
        checked = true;
        RECT client{};
        GetClientRect(dialog, &client);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        EXPECT_EQ(state.screenRect.left, 2 * origin.x);
        EXPECT_EQ(state.screenRect.top, 2 * origin.y);
        EXPECT_EQ(state.screenRect.right - state.screenRect.left, 2 * client.right);
        EXPECT_EQ(state.screenRect.bottom - state.screenRect.top, 2 * client.bottom);
        // Each pixel the window system painted is a 2 x 2 block of the same
        // colour on the desktop: nothing blended, nothing shifted.
        gdi::PixelView painted = gdi::Pixels(user::BackBuffer(dialog));
        SdlDisplayProbe::Shown shown = sdl->ShownImage(dialog);
        int blocksWrong = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                COLORREF want = painted.data[static_cast<std::ptrdiff_t>(y) * painted.stride + x] & 0xFFFFFFu;
                bool exact = true;
                for (POINT corner : {POINT{0, 0}, POINT{1, 0}, POINT{0, 1}, POINT{1, 1}})
                    exact = exact && shown.At(POINT{2 * x + corner.x, 2 * y + corner.y}) == want;
                if (!exact) ++blocksWrong;
            }
        }
        EXPECT_EQ(blocksWrong, 0);
        EXPECT_EQ(shown.At(POINT{2 * client.right, 0}), CLR_INVALID);
        EXPECT_TRUE(sdl->PushClick(dialog, Doubled(CentreOf(dialog, IDOK))));
        return true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, IDOK);
}

TEST_F(ScaledSdlDisplayTest, MovesByTheDesktopMapBackAndPopupsAreScaledToo) {
    int stage = 0;
    POINT before{}, after{};
    RECT menuClient{};
    SdlDisplayProbe::NativeState menuState;
    INT_PTR result = RunDialog([&](HWND dialog) {
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        switch (stage) {
        case 0:  // the desktop moves the dialog to (302, 198) of its pixels
            if (!sdl->State(dialog).shown) return false;
            before = origin;
            EXPECT_TRUE(sdl->PushMoved(dialog, POINT{302, 198}));
            ++stage;
            return false;
        case 1: {  // once the window system has heard of it, a menu opens there
            if (origin.x == before.x && origin.y == before.y) return false;
            after = origin;
            HMENU menu = CreatePopupMenu();
            AppendMenuA(menu, MF_STRING, 7, "&Seven");
            auto inner = user::SetIdleHook([&] {
                std::vector<user::OpenMenuLevel> open = user::OpenMenus();
                if (open.empty() || menuState.exists) return;
                HWND popup = open[0].window;
                menuState = sdl->State(popup);
                GetClientRect(popup, &menuClient);
                MapWindowPoints(popup, nullptr, reinterpret_cast<POINT*>(&menuClient), 2);
                user::InjectKey(WM_KEYDOWN, VK_ESCAPE, 1);
            });
            TrackPopupMenuEx(menu, TPM_RETURNCMD, origin.x + 10, origin.y + 10, dialog, nullptr);
            user::SetIdleHook(inner);
            DestroyMenu(menu);
            EndDialog(dialog, IDOK);
            return true;
        }
        default: return true;
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(after.x, 151);
    EXPECT_EQ(after.y, 99);
    ASSERT_TRUE(menuState.exists);
    EXPECT_EQ(menuState.screenRect.left, 2 * menuClient.left);
    EXPECT_EQ(menuState.screenRect.top, 2 * menuClient.top);
    EXPECT_EQ(menuState.screenRect.right, 2 * menuClient.right);
    EXPECT_EQ(menuState.screenRect.bottom, 2 * menuClient.bottom);
}

}  // namespace
