// The application object: its name on message boxes, commands the dialogs
// leave to it (help), and the wait cursor.
#include <gtest/gtest.h>

#include "platform/base/resources.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/display_port.h"
#include "platform/user/message_box_log.h"
#include "tests/afx/window_fixture.h"

namespace {

// The fixture registers the template under this id and CPlainDlg opens it by the same id, so the
// dialog exists only once an AppTest has been constructed.
constexpr WORD kDialogId = 9100;

class CTestApp : public CWinApp {
public:
    explicit CTestApp(LPCSTR name = nullptr) : CWinApp(name) {}
    int helpRequests = 0;
    // Counts instead of calling the base class, so no help is started. The help test relies on
    // CWinApp::OnHelp ending up here.
    void WinHelp(DWORD_PTR, UINT) override { ++helpRequests; }

protected:
    DECLARE_MESSAGE_MAP()
};

// ID_HELP has to be in the application's own map: CPlainDlg has an entry for its button alone, so
// a help command passes through the dialog and is looked up here.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

class CPlainDlg : public CDialog {
public:
    CPlainDlg() : CDialog(kDialogId) {}
    // The answer AfxMessageBox gave, or 0 while the button has not been pressed. A box with just
    // an OK button answers IDOK even when Esc dismisses it.
    int shown = 0;

protected:
    afx_msg void OnReport() { shown = AfxMessageBox("Upload Fail", MB_ICONERROR); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlainDlg, CDialog)
    ON_BN_CLICKED(1012, &CPlainDlg::OnReport)
END_MESSAGE_MAP()

class AppTest : public afx_test::WindowTest {
protected:
    // The template holds one button and neither OK nor Cancel, which is why the tests leave the
    // dialog with Esc. The button's id must stay 1012 to match the message map and the scripts.
    AppTest() {
        user::DialogTemplate tmpl = user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                                       120, 60, "Plain", 8, "Tahoma");
        user::DialogItemTemplate read;
        read.className = "Button";
        read.text = "Read";
        read.id = 1012;
        read.x = 10;
        read.y = 10;
        read.cx = 50;
        read.cy = 14;
        read.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        tmpl.items = {read};
        user::RegisterDialogTemplate(kDialogId, tmpl);
    }
};

TEST_F(AppTest, TheApplicationIsRegisteredForItsLifetime) {
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        // The inner scope sets the lifetime: the constructor registers the object, and the closing
        // brace destroys it before the last check for null.
        CTestApp app("Fieldbus Tests");
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_STREQ(app.m_pszAppName, "Fieldbus Tests");
        EXPECT_TRUE(app.Enable3dControls());
        EXPECT_EQ(AfxGetInstanceHandle(), res::ProgramModule());
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(128), RT_GROUP_ICON), res::ProgramModule());
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(AppTest, WithoutANameTheTitleStringOrTheProgramNameIsUsed) {
    {
        CTestApp app;
        // With no name passed and no title string registered, the name falls back to the test
        // program's own, so renaming that program breaks these two checks.
        EXPECT_STREQ(app.m_pszAppName, "afx_window_tests");
        EXPECT_STREQ(app.m_pszExeName, "afx_window_tests");
    }
    res::RegisterString(AFX_IDS_APP_TITLE, "Configurator");
    // Built after the title is registered, and after the first application has left its scope, so
    // two never exist together.
    CTestApp app;
    EXPECT_STREQ(app.m_pszAppName, "Configurator");
    // The string table outlives the application object, so the title is overwritten to keep
    // "Configurator" out of later tests.
    res::RegisterString(AFX_IDS_APP_TITLE, "");
}

TEST_F(AppTest, MessageBoxesCarryTheApplicationsNameAndBelongToTheActiveDialog) {
    CTestApp app("Fieldbus Tests");
    CPlainDlg dlg;
    display::Script script;
    script.Click(1012).ExpectMessageBox("Upload Fail", MB_ICONERROR).Key(VK_ESCAPE);
    const display::Outcome run = driver.Run(script, [&] { return dlg.DoModal(); });
    ASSERT_TRUE(run.ok) << run.failure;
    const std::vector<user::MessageBoxRecord> boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Fieldbus Tests");
    EXPECT_EQ(boxes[0].style, MB_ICONERROR);
    // AfxMessageBox was given no window, so this owner was found by the framework while the dialog
    // was running.
    EXPECT_NE(boxes[0].owner, nullptr);
    EXPECT_EQ(dlg.shown, IDOK);
}

TEST_F(AppTest, AHelpCommandTheDialogLeavesGoesToTheApplication) {
    CTestApp app;
    CPlainDlg dlg;
    display::Script script;
    // The dialog has a window only while DoModal runs, so the command is sent from inside the
    // script. ID_HELP travels in the WPARAM, as a menu or button command would.
    script.Do([&](display::Driver&) { dlg.SendMessage(WM_COMMAND, ID_HELP); }).Key(VK_ESCAPE);
    ASSERT_TRUE(driver.Run(script, [&] { return dlg.DoModal(); }).ok);
    EXPECT_EQ(app.helpRequests, 1);
}

TEST_F(AppTest, TheWaitCursorCountsNestedRequests) {
    CTestApp app;
    HWND top = RawTopLevel();
    EXPECT_NE(user::CurrentCursorShape(), user::CursorShape::Wait);
    {
        CWaitCursor outer;
        EXPECT_EQ(user::CurrentCursorShape(), user::CursorShape::Wait);
        // The open requests go from one to two and back to one, so this EndWaitCursor must not
        // give the old cursor back.
        app.BeginWaitCursor();
        app.EndWaitCursor();
        EXPECT_EQ(user::CurrentCursorShape(), user::CursorShape::Wait) << "one request still open";
        // Something else sets a cursor; Restore brings the wait cursor back.
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        outer.Restore();
        EXPECT_EQ(user::CurrentCursorShape(), user::CursorShape::Wait);
        // Any window's own cursor request, framework window or not, shows it too.
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        // The low word of LPARAM is the hit-test code and the high word the mouse message that led
        // to the request, as Windows packs them.
        SendMessageA(top, WM_SETCURSOR, reinterpret_cast<WPARAM>(top), MAKELPARAM(static_cast<WORD>(HTCLIENT), WM_MOUSEMOVE));
        EXPECT_EQ(user::CurrentCursorShape(), user::CursorShape::Wait);
    }
    EXPECT_EQ(user::CurrentCursorShape(), user::CursorShape::Arrow);
    // No CWnd owns this raw window, so nothing else in the test destroys it.
    DestroyWindow(top);
}

}  // namespace
