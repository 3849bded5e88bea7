// Popup menus: choosing by keyboard and mouse, cancelling, the system menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/driver.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/display/test_dialog.h"

namespace {

using display::Driver;
using display::Script;

// None of the ids may be 0, because with TPM_RETURNCMD a result of 0 means that nothing was
// chosen.
constexpr UINT kOpen = 11, kSave = 12, kGreyed = 13, kNested = 14;

// Open, a separator, Save, a greyed item, and a submenu holding Nested.
class MenuTest : public ::testing::Test {
protected:
    Driver driver;
    HWND owner = nullptr;
    HMENU menu = nullptr;

    void SetUp() override {
        // The place matters to the tests: the menu is opened at 150,150 inside this window, and
        // the click meant to miss it goes to 110,110, which is on the window but above and left of
        // the menu.
        owner = CreateWindowExA(0, WC_DIALOG, "Owner", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100,
                                300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        HMENU more = CreatePopupMenu();
        AppendMenuA(more, MF_STRING, kNested, "&Nested");
        // Tests address the items by position, and the separator counts: Open is 0, Save 2, Greyed
        // 3 and More 4. Inserting an item shifts these numbers and the key sequences below.
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, kOpen, "&Open");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kSave, "&Save\tCtrl+S");
        AppendMenuA(menu, MF_STRING | MF_GRAYED, kGreyed, "&Greyed");
        // For MF_POPUP the id argument carries the submenu's handle. From here on the submenu
        // belongs to menu, and DestroyMenu in TearDown destroys it along with its parent.
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
    }
    void TearDown() override {
        DestroyMenu(menu);
        DestroyWindow(owner);
    }

    // TrackPopupMenuEx does not return until the menu closes, so it is the body of the run. With
    // TPM_RETURNCMD the result is the chosen id, or 0 after a cancel; with flags of 0 the id goes
    // to the owner in a WM_COMMAND instead.
    display::Outcome Track(const Script& script, UINT flags = TPM_RETURNCMD) {
        return driver.Run(script, [&] { return static_cast<INT_PTR>(TrackPopupMenuEx(menu, flags, 150, 150, owner, nullptr)); });
    }

    // Call it from a step, while a menu is open: otherwise CurrentMenu has no level to give. The
    // point is in screen coordinates.
    POINT ItemCentre(int position) {
        auto level = driver.CurrentMenu();
        RECT rc = user::MenuItemScreenRect(level->window, position);
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
};

struct Choice {
    const char* name;
    // Appends to a script that already waits for the menu.
    std::function<void(Script&)> steps;
    INT_PTR expected;
};

TEST_F(MenuTest, KeyboardAndMouseChooseOrCancel) {
    using display::kNoKeys;
    // Nothing is highlighted when the menu opens, so the first Down lands on Open and the second
    // passes the separator to Save. The first Up lands on More, the next on Greyed, which can be
    // highlighted but not chosen, and the third on Save. In the Esc case, Up and Right open the
    // submenu, Esc returns to More, and two more Ups reach Save. Where the expected result is 0,
    // the menu was closed without a choice.
    const Choice cases[] = {
        {"Down skips the separator", [](Script& s) { s.Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN); }, kSave},
        {"Up wraps to the submenu, Right opens it", [](Script& s) { s.Key(VK_UP).Key(VK_RIGHT).Key(VK_RETURN); }, kNested},
        {"Enter on a greyed item does nothing", [](Script& s) { s.Key(VK_UP).Key(VK_UP).Key(VK_RETURN).Key(VK_ESCAPE); }, 0},
        {"Esc closes the submenu first", [](Script& s) { s.Key(VK_UP).Key(VK_RIGHT).Key(VK_ESCAPE).Key(VK_UP).Key(VK_UP).Key(VK_RETURN); }, kSave},
        {"a mnemonic chooses", [](Script& s) { s.Type("s"); }, kSave},
        {"Alt+mnemonic chooses", [](Script& s) { s.Key('O', display::kAlt); }, kOpen},
        {"Esc cancels", [](Script& s) { s.Key(VK_ESCAPE); }, 0},
        {"a click chooses", [](Script& s) { s.ChooseMenuItem("Save"); }, kSave},
        {"a click on a greyed item does not", [](Script& s) { s.ChooseMenuItem("Greyed").Key(VK_ESCAPE); }, 0},
        {"a click outside cancels", [](Script& s) { s.WaitForMenu().ClickScreen(POINT{110, 110}); }, 0},
    };
    for (const Choice& c : cases) {
        Script script;
        // The keys that follow are meant for the menu, so it has to be up first.
        script.WaitForMenu();
        c.steps(script);
        display::Outcome run = Track(script);
        ASSERT_TRUE(run.ok) << c.name << ": " << run.failure;
        EXPECT_EQ(run.result, c.expected) << c.name;
        // This covers the submenu too: choosing Nested has to close both levels.
        EXPECT_TRUE(user::OpenMenus().empty()) << c.name;
    }
}

TEST_F(MenuTest, HoverHighlightsAndOpensTheSubmenu) {
    Script script;
    script.WaitForMenu()
        .Do([&](Driver& d) {
            auto level = d.CurrentMenu();
            POINT pt = ItemCentre(4);
            // ItemCentre gives screen coordinates, while InjectMouse is given a point relative to
            // the menu's window.
            ScreenToClient(level->window, &pt);
            // No button is involved: hovering alone has to open the submenu. The next step waits
            // for the second level, since it need not be there at once.
            user::InjectMouse(level->window, WM_MOUSEMOVE, pt, 0);
        })
        .WaitFor("the submenu", [](Driver&) { return user::OpenMenus().size() == 2; })
        .Do([](Driver& d) {
            // The levels are listed from the outermost inwards, so 0 is the tracked menu and 1 its
            // submenu.
            EXPECT_EQ(user::OpenMenus()[0].highlighted, 4);
            // #32768 is the window class of popup menus in Windows. With two of them open, the
            // lookup gives the innermost.
            EXPECT_EQ(d.Popup("#32768"), user::OpenMenus()[1].window);
        })
        .ChooseMenuItem("Nested");
    display::Outcome run = Track(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, static_cast<INT_PTR>(kNested));
}

TEST_F(MenuTest, WithoutReturnCmdTheChoicePostsWmCommand) {
    display::Outcome run = Track(Script().WaitForMenu().Key(VK_DOWN).Key(VK_RETURN), 0);
    ASSERT_TRUE(run.ok) << run.failure;
    // Without TPM_RETURNCMD the result only says that the call succeeded; the id has to be taken
    // from the message.
    EXPECT_EQ(run.result, TRUE);
    MSG msg;
    // The command was posted, not sent, so it is still in the queue after the menu's loop has
    // ended.
    ASSERT_TRUE(PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, kOpen);
}

TEST_F(MenuTest, ItemsAndStatesReadBack) {
    // The separator counts as an item, and the submenu as one item whatever it holds.
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(GetMenuItemID(menu, 2), kSave);
    EXPECT_EQ(GetMenuItemID(menu, 4), static_cast<UINT>(-1));  // a submenu has no id
    HMENU more = GetSubMenu(menu, 4);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(GetMenuItemID(more, 0), kNested);
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    EXPECT_TRUE(GetMenuState(menu, kGreyed, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, kNested, MF_BYCOMMAND) != static_cast<UINT>(-1));  // found inside the submenu
    char text[32];
    // Five characters for &Save, one for the tab and six for Ctrl+S make 12. The ampersand is part
    // of the stored text, and the terminating null is not counted.
    EXPECT_EQ(GetMenuStringA(menu, 2, text, sizeof text, MF_BYPOSITION), 12);
    EXPECT_STREQ(text, "&Save\tCtrl+S");
    // The handle is a real one, but of a window: it must be refused both as the menu to extend and
    // as a submenu.
    EXPECT_FALSE(AppendMenuA(reinterpret_cast<HMENU>(owner), MF_STRING, 1, "x"));
    EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(owner), "not a menu"));
    EXPECT_FALSE(IsMenu(nullptr));
}

TEST(SystemMenuTest, FollowsTheWindowStyleAndReverts) {
    Driver driver;
    // None of the three windows is visible. Their styles alone decide: WS_SYSMENU whether there is
    // a system menu at all, WS_MINIMIZEBOX whether it has the longer form.
    HWND plain = CreateWindowExA(0, WC_DIALOG, "Plain", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND boxed = CreateWindowExA(0, WC_DIALOG, "Boxed", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND bare = CreateWindowExA(0, WC_DIALOG, "Bare", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    EXPECT_EQ(GetSystemMenu(bare, FALSE), nullptr);

    HMENU plainMenu = GetSystemMenu(plain, FALSE);
    ASSERT_NE(plainMenu, nullptr);
    EXPECT_EQ(GetMenuItemCount(plainMenu), 3);  // Move, separator, Close
    EXPECT_EQ(GetMenuItemID(plainMenu, 2), SC_CLOSE);

    HMENU boxedMenu = GetSystemMenu(boxed, FALSE);
    ASSERT_EQ(GetMenuItemCount(boxedMenu), 7);
    // The 0 stands for the separator, which has no command to look up and is skipped in the loop.
    const UINT ids[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    // Restore is greyed because the window is neither minimized nor maximized, Size because it has
    // no sizing border, and Maximize because it has no maximize box.
    const bool greyed[] = {true, false, true, false, true, false, false};
    for (int i = 0; i < 7; ++i) {
        if (ids[i] == 0) continue;
        EXPECT_EQ(GetMenuItemID(boxedMenu, i), ids[i]) << i;
        EXPECT_EQ((GetMenuState(boxedMenu, ids[i], MF_BYCOMMAND) & MF_GRAYED) != 0, greyed[i]) << i;
    }

    // The program's own entry stays in the window's copy until reverted.
    AppendMenuA(plainMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(plainMenu, MF_STRING, 0x10, "&About FieldBus...");
    // Asking again gives the same handle and not a fresh copy, so the two entries just added are
    // counted: 3 + 2 = 5.
    EXPECT_EQ(GetSystemMenu(plain, FALSE), plainMenu);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(plain, FALSE)), 5);
    // TRUE discards the window's copy and returns no handle. A handle kept from before is dead
    // after that; the next call with FALSE makes a new copy with the three standard items.
    EXPECT_EQ(GetSystemMenu(plain, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(plainMenu));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(plain, FALSE)), 3);

    DestroyWindow(plain);
    DestroyWindow(boxed);
    DestroyWindow(bare);
}

// Alt+Space opens the system menu; the program's entry reaches WM_SYSCOMMAND.
INT_PTR AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // Added while the dialog is being set up, so the entry is there before a key can open the
        // menu.
        HMENU system = GetSystemMenu(dialog, FALSE);
        AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(system, MF_STRING, 0x10, "&About FieldBus...");
        return TRUE;
    }
    // Windows uses the low four bits of wParam itself in WM_SYSCOMMAND, so they are masked off
    // before comparing. An id of the program's own therefore needs those bits clear, as 0x10 has,
    // and has to stay below the SC_ commands, which start at 0xF000.
    if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == 0x10) {
        EndDialog(dialog, 0x10);
        return TRUE;
    }
    // Esc and the menu's Close both arrive here as IDCANCEL. A modal dialog ends only through
    // EndDialog, so without this branch those scripts would leave it open.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    // FALSE passes the message to the default dialog handling, which the system menu's own
    // commands, such as Move and Minimize, depend on.
    return FALSE;
}

TEST(SystemMenuTest, AltSpaceOpensItAndItsCommandsArrive) {
    Driver driver;
    user::DialogTemplate tmpl = display_test::SmallDialog();
    // Each call makes a new dialog from the same template, so the entry added to one dialog's
    // system menu does not pile up in the next.
    auto run = [&](const Script& script) {
        return driver.Run(script, [&] { return DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, AboutProc, 0); });
    };
    display::Outcome about = run(Script().Key(VK_SPACE, display::kAlt).ChooseMenuItem("About FieldBus..."));
    ASSERT_TRUE(about.ok) << about.failure;
    EXPECT_EQ(about.result, 0x10);

    // Closing the menu leaves the dialog active, with the keyboard.
    HWND active = nullptr;
    // The first Esc may close only the menu. The wait makes sure it has gone before the second
    // Esc, which is meant for the dialog.
    display::Outcome cancelled = run(Script()
                                         .Do([&](Driver&) { active = GetActiveWindow(); })
                                         .Key(VK_SPACE, display::kAlt)
                                         .WaitForMenu()
                                         .Key(VK_ESCAPE)
                                         .WaitFor("the menu to close", [](Driver& d) { return !d.CurrentMenu(); })
                                         .Do([&](Driver&) { EXPECT_EQ(GetActiveWindow(), active); })
                                         .Key(VK_ESCAPE));
    ASSERT_TRUE(cancelled.ok) << cancelled.failure;
    // Without this check two null handles would compare equal inside the script and prove nothing.
    EXPECT_NE(active, nullptr);
    EXPECT_EQ(cancelled.result, IDCANCEL);

    // Minimize and Restore from the menu reach the desktop's window.
    HWND dialog = nullptr;
    display::Outcome minimized = run(
        Script()
            .Do([&](Driver& d) { dialog = d.Active(); })
            .Key(VK_SPACE, display::kAlt)
            .ChooseMenuItem("Minimize")
            .WaitFor("the dialog to be minimized", [&](Driver&) { return IsIconic(dialog) != FALSE; })
            .Do("check the desktop's window", [&](Driver& d) {
                // IsIconic in the step before speaks for the window itself; this checks that the
                // desktop's side followed.
                ASSERT_NE(d.Display().Find(dialog), nullptr);
                EXPECT_EQ(d.Display().Find(dialog)->show, user::NativeShow::Minimized);
            })
            .Key(VK_SPACE, display::kAlt)
            .ChooseMenuItem("Restore")
            .WaitFor("the dialog to be restored", [&](Driver&) { return !IsIconic(dialog); })
            .Do("check the desktop's window",
                [&](Driver& d) { EXPECT_EQ(d.Display().Find(dialog)->show, user::NativeShow::Normal); })
            .Key(VK_ESCAPE));
    ASSERT_TRUE(minimized.ok) << minimized.failure;

    display::Outcome close = run(Script().Key(VK_SPACE, display::kAlt).WaitForMenu().Type("c"));
    ASSERT_TRUE(close.ok) << close.failure;
    EXPECT_EQ(close.result, IDCANCEL);  // SC_CLOSE became IDCANCEL
}

// "Move" from the system menu, opened by a right click on the dialog: the
// arrow keys move the window and reach no control, Enter keeps the place,
// Esc puts the window back.
TEST(SystemMenuTest, MoveTakesTheArrowKeysUntilEnterOrEsc) {
    Driver driver;
    user::DialogTemplate tmpl = display_test::SmallDialog();
    HWND dialog = nullptr;
    RECT start{}, moved{}, back{};
    LRESULT selection = 0;
    // Makes a step that stores the dialog's rectangle when it runs. Both captures are by
    // reference: dialog is still null while the script is being built, and rc is the caller's
    // variable.
    auto rectOf = [&](RECT& rc) { return [&](Driver&) { GetWindowRect(dialog, &rc); }; };
    display::Outcome run = driver.Run(
        Script()
            .Do([&](Driver& d) {
                dialog = d.Active();
                SetFocus(GetDlgItem(dialog, display_test::kEdit));
                SetDlgItemTextA(dialog, display_test::kEdit, "COM1");
                // Puts the caret in the middle of the text, between O and M, so that an arrow key
                // that leaked into the edit would have room to move it and be noticed.
                SendDlgItemMessageA(dialog, display_test::kEdit, EM_SETSEL, 2, 2);
                selection = SendDlgItemMessageA(dialog, display_test::kEdit, EM_GETSEL, 0, 0);
                GetWindowRect(dialog, &start);
            })
            .RightClick(IDOK)
            .ChooseMenuItem("Move")
            .Key(VK_RIGHT)
            .Key(VK_RIGHT)
            .Key(VK_DOWN)
            .Key(VK_RETURN)
            .Do(rectOf(moved))
            .Do([&](Driver&) {
                EXPECT_EQ(SendDlgItemMessageA(dialog, display_test::kEdit, EM_GETSEL, 0, 0), selection)
                    << "the arrows moved the window, not the caret";
            })
            .Key(VK_SPACE, display::kAlt)
            .ChooseMenuItem("Move")
            .Key(VK_LEFT)
            .Key(VK_UP)
            .Key(VK_ESCAPE)
            .Do(rectOf(back))
            .Key(VK_ESCAPE),
        [&] { return DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, AboutProc, 0); });
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, IDCANCEL) << "after the move Esc is the dialog's again";
    // Two presses of Right give 16 and one of Down gives 8, so each press moves the window by 8
    // pixels.
    EXPECT_EQ(moved.left - start.left, 16);
    EXPECT_EQ(moved.top - start.top, 8);
    // The width is unchanged: the window was moved, not stretched.
    EXPECT_EQ(moved.right - moved.left, start.right - start.left);
    // The second move began at the place Enter had kept, so Esc drops the Left and Up of that move
    // and leaves the first one standing.
    EXPECT_EQ(back.left, moved.left) << "Esc put the window back where the move began";
    EXPECT_EQ(back.top, moved.top);
}

}  // namespace
