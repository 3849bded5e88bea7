// Dialogs: templates laid out in pixels, the order of creation, modal and
// modeless dialogs, and the keys and commands that end them.
#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/dialog/dialog_template.h"
#include "tests/user/support.h"

namespace usertest {
namespace {

using user::DialogHeader;
using user::DialogItemTemplate;
using user::DialogTemplate;

// The arguments run class, text, id, then x, y, width and height in dialog units, and last the
// style.
constexpr auto Item = &user::ControlItem;

// There is no WS_VISIBLE here, so a modeless dialog made from this template stays hidden, while a
// modal one is shown by its own call.
DialogTemplate Popup(std::vector<DialogItemTemplate> items) {
    DialogTemplate t =
        DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 356, 114, "Choose", 8, "Tahoma");
    t.items = std::move(items);
    return t;
}

using DialogTest = UserTest;

TEST_F(DialogTest, TemplateUnitsBecomePixelsThroughTheFontsBaseUnits) {
    DialogTemplate t = Popup({Item("FakeButton", "OK", IDOK, 286, 90, 63, 19, BS_DEFPUSHBUTTON | WS_TABSTOP)});
    HWND dlg = CreateDialogIndirectParamA(nullptr, &t, nullptr, LogDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    auto font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);

    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE extent{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Adding 26, half of 52, rounds the average letter width to the nearest pixel: a total of 340
    // gives 366 / 52 = 7, where plain division would give 6.
    int bx = (extent.cx + 26) / 52;
    int by = tm.tmHeight;
    ASSERT_GT(bx, 3);
    ASSERT_GT(by, 8);

    RECT client{};
    GetClientRect(dlg, &client);
    // A horizontal unit is a quarter of the base width and a vertical unit an eighth of the base
    // height, so with a base width of 6 the 356 units become 534 pixels.
    EXPECT_EQ(client.right, MulDiv(356, bx, 4));
    EXPECT_EQ(client.bottom, MulDiv(114, by, 8));
    RECT window{};
    GetWindowRect(dlg, &window);
    EXPECT_EQ(window.right - window.left, client.right) << "the desktop's frame lies outside the window";

    HWND ok = GetDlgItem(dlg, IDOK);
    RECT r{};
    GetWindowRect(ok, &r);
    // GetWindowRect answers in screen coordinates, but the template places controls in the
    // dialog's client area. The count 2 converts the RECT as two corner points.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, MulDiv(286, bx, 4));
    EXPECT_EQ(r.top, MulDiv(90, by, 8));
    EXPECT_EQ(r.right - r.left, MulDiv(63, bx, 4));
    EXPECT_EQ(r.bottom - r.top, MulDiv(19, by, 8));

    RECT units{4, 8, 8, 16};
    MapDialogRect(dlg, &units);
    EXPECT_EQ(units.left, bx);
    EXPECT_EQ(units.top, by);
}

TEST_F(DialogTest, InitDialogComesAfterEveryControlExistsAndHasTheFont) {
    // Control 10 comes first but has no WS_TABSTOP, so the first tab stop, passed in wParam, is
    // IDOK.
    DialogTemplate t = Popup({Item("LogWindow", "", 10, 0, 0, 10, 10, 0),
                              Item("FakeButton", "OK", IDOK, 0, 20, 10, 10, BS_DEFPUSHBUTTON | WS_TABSTOP),
                              Item("FakeEdit", "", 12, 0, 40, 10, 10, WS_TABSTOP)});
    bool allThere = false;
    OnDialog([&](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        if (msg != WM_INITDIALOG) return FALSE;
        allThere = GetDlgItem(dlg, 10) && GetDlgItem(dlg, IDOK) && GetDlgItem(dlg, 12);
        EXPECT_EQ(reinterpret_cast<HWND>(wParam), GetDlgItem(dlg, IDOK)) << "wParam names the first tab stop";
        EXPECT_EQ(lParam, 1234);
        return TRUE;
    });
    HWND dlg = CreateDialogIndirectParamA(nullptr, &t, nullptr, LogDialogProc, 1234);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(allThere);
    // Indexes into the log stand for time. Starting at -1 makes the order check fail if
    // WM_INITDIALOG was never logged.
    int init = -1;
    std::vector<int> fonts;
    for (std::size_t i = 0; i < Log().size(); ++i) {
        if (Log()[i].msg == WM_SETFONT) fonts.push_back(static_cast<int>(i));
        if (Log()[i].msg == WM_INITDIALOG) init = static_cast<int>(i);
    }
    ASSERT_EQ(fonts.size(), 4u) << "the dialog and each of its three controls";
    EXPECT_EQ(Log()[static_cast<std::size_t>(fonts[0])].hwnd, dlg);
    EXPECT_LT(fonts.back(), init);
    EXPECT_FALSE(IsWindowVisible(dlg)) << "a template without WS_VISIBLE stays hidden";
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilItEnds) {
    HWND owner = MakeTop(0, 0, 400, 300);
    SetActiveWindow(owner);
    DialogTemplate t = Popup({Item("FakeButton", "OK", IDOK, 0, 0, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP)});
    HWND seen = nullptr;
    // The step is set up first because DialogBoxIndirectParamA does not return until the dialog
    // ends. It runs inside the modal loop, and its EndDialog both ends that loop and supplies the
    // 42 returned below.
    Script({[&] {
        seen = GetActiveWindow();
        EXPECT_NE(seen, owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowVisible(seen));
        EXPECT_EQ(GetParent(seen), owner);
        EXPECT_EQ(GetFocus(), GetDlgItem(seen, IDOK));
        EndDialog(seen, 42);
    }});
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, owner, LogDialogProc, 0), 42);
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(display.stalls, 0);
}

TEST_F(DialogTest, EscEnterAndTheCloseCommandBecomeCommands) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        bool hasDefault;
        int expected;
    };
    // Esc, the close box and Alt+F4 give IDCANCEL, and Enter gives the default button's id. With
    // no default button Enter falls back to IDOK, though no control here has that id.
    std::vector<Case> cases{
        {"Esc", [](HWND) { user::InjectKey(WM_KEYDOWN, VK_ESCAPE, 1); }, true, IDCANCEL},
        {"close box", [](HWND dlg) { user::InjectClose(dlg); }, true, IDCANCEL},
        {"Alt+F4", [](HWND) {
             user::InjectKey(WM_KEYDOWN, VK_MENU, 1);
             user::InjectKey(WM_KEYDOWN, VK_F4, 1);
             user::InjectKey(WM_KEYUP, VK_MENU, 1);
         }, true, IDCANCEL},
        {"Enter, default button 5", [](HWND) { user::InjectKey(WM_KEYDOWN, VK_RETURN, 1); }, true, 5},
        {"Enter, no default button", [](HWND) { user::InjectKey(WM_KEYDOWN, VK_RETURN, 1); }, false, IDOK},
    };
    for (const Case& c : cases) {
        Log().clear();
        // The edit is the first tab stop and takes the focus, so Enter has to look up the default
        // button instead of using a focused one.
        DialogTemplate t = Popup({Item("FakeEdit", "", 3, 0, 0, 40, 14, WS_TABSTOP),
                                  Item("FakeButton", "Go", 5, 0, 20, 40, 14,
                                       (c.hasDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP),
                                  Item("FakeButton", "Cancel", IDCANCEL, 0, 40, 40, 14, WS_TABSTOP)});
        // Ending with the command's id turns it into the modal result, so the result shows which
        // command came. Returning TRUE for WM_INITDIALOG leaves the focus to the dialog manager.
        OnDialog([](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
            if (msg == WM_COMMAND) EndDialog(dlg, LOWORD(wParam));
            return msg == WM_INITDIALOG;
        });
        // Kept outside the step because the log is searched by this handle after the dialog has
        // been destroyed.
        HWND dlg = nullptr;
        Script({[&] {
            dlg = GetActiveWindow();
            c.act(dlg);
        }});
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, LogDialogProc, 0), c.expected) << c.what;
        EXPECT_EQ(Commands(dlg), std::vector<int>{c.expected}) << c.what;
    }
}

TEST_F(DialogTest, ChildDialogsStayHiddenUntilShownAndEndDialogOnlyHidesThem) {
    HWND host = MakeTop(0, 0, 400, 300);
    DialogTemplate page = DialogHeader(WS_CHILD | DS_SETFONT, 100, 50, "", 8, "Tahoma");
    page.items = {Item("FakeEdit", "", 3, 0, 0, 40, 14, WS_TABSTOP)};
    user::RegisterDialogTemplate(60129, page);
    bool initialised = false;
    OnDialog([&](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) initialised = true;
        return msg == WM_INITDIALOG;
    });
    SetActiveWindow(host);
    HWND focus = GetFocus();
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(60129), host, LogDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(initialised) << "WM_INITDIALOG runs inside the creation call";
    EXPECT_EQ(GetParent(dlg), host);
    EXPECT_FALSE(IsWindowVisible(dlg));
    EXPECT_EQ(GetFocus(), focus) << "a hidden page took the focus";
    ShowWindow(dlg, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(dlg));
    // EndDialog does not destroy a dialog that has no modal loop; the window stays valid, just
    // hidden, until someone destroys it.
    EndDialog(dlg, IDOK);
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_FALSE(IsWindowVisible(dlg));
    // No template is registered here under 60999. The modeless call reports this with null and the
    // modal one with -1, since 0 could also be a value given to EndDialog.
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(60999), host, LogDialogProc, 0), nullptr);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(60999), host, LogDialogProc, 0), -1);
}

TEST_F(DialogTest, EndingInInitDialogNeverShowsTheDialog) {
    DialogTemplate t = Popup({});
    OnDialog([](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) EndDialog(dlg, 9);
        return FALSE;
    });
    user::RegisterDialogTemplate(60140, t);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(60140), nullptr, LogDialogProc, 0), 9);
    EXPECT_EQ(std::count(display.shows.begin(), display.shows.end(), user::NativeShow::Normal), 0);
    EXPECT_EQ(Count(WM_PAINT), 0);
}

TEST_F(DialogTest, DestroyingADialogReleasesItsFont) {
    DialogTemplate t = Popup({Item("FakeButton", "OK", IDOK, 0, 0, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP)});
    // The font is made during creation, so the count is taken before it. After DestroyWindow the
    // full set of counts is compared, which would also show a leak of another kind of object.
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    HWND dlg = CreateDialogIndirectParamA(nullptr, &t, nullptr, LogDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(gdi::LiveObjectCounts().fonts, before.fonts + 1);
    DestroyWindow(dlg);
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndIsLeftForTheOuterLoop) {
    DialogTemplate t = Popup({});
    Script({[] { PostQuitMessage(7); }});
    // No EndDialog is called: WM_QUIT alone ends the modal loop. It must still be there
    // afterwards, since GetMessageA returns FALSE just for WM_QUIT, with the exit code 7 in
    // wParam.
    DialogBoxIndirectParamA(nullptr, &t, nullptr, LogDialogProc, 0);
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(DialogTest, ControlsThatCannotBeCreatedFailTheDialog) {
    DialogTemplate t = Popup({Item("NoSuchClass", "", 1, 0, 0, 10, 10, 0)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, &t, nullptr, LogDialogProc, 0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NoSuchClass"), std::string::npos);
    // The dialog window may exist already when its control fails, so this checks that no
    // half-built dialog is left behind.
    EXPECT_TRUE(user::TopLevelWindows().empty());
}

}  // namespace
}  // namespace usertest
