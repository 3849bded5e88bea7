// Dialogs: the order in which OnInitDialog binds controls, radio exchange
// both ways, the modal loop (its results, the owner disabled, every
// message passing PreTranslateMessage from the target window up), modeless
// child dialogs created, hidden and re-created, and the message box and
// wait cursor of the application.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_template.h"
#include "tests/afx/window_fixture.h"

namespace {

using Log = std::vector<std::string>;

constexpr WORD kModalId = 9140;
constexpr WORD kPageId = 9132;
// The radio ids are consecutive, and the exchange stores a button's place in the group: 1027 is
// index 0 and 1028 is index 1.
constexpr int kFirstRadio = 1027;
constexpr int kSecondRadio = 1028;
constexpr int kSearch = 1002;
constexpr int kOtherGroup = 1030;
constexpr int kBanner = 1015;

// Default arguments do not work through a function pointer, so calls by this short name must pass
// each argument.
constexpr auto Item = &user::ControlItem;

void RegisterTemplates() {
    user::DialogTemplate modal = user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                                    200, 100, "Generation", 8, "Tahoma");
    // The order of the items matters. A group runs from one WS_GROUP item to the next, so the
    // first radio group is Older and Newer and ends where Search begins.
    modal.items = {
        Item("Button", "OK", IDOK, 130, 80, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Item("Button", "Cancel", IDCANCEL, 10, 80, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        Item("Button", "Older", kFirstRadio, 10, 10, 100, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("Button", "Newer", kSecondRadio, 10, 25, 100, 10, BS_AUTORADIOBUTTON),
        Item("Button", "Search", kSearch, 10, 45, 60, 14, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
        // A second group: the exchange of the first must stop before it.
        Item("Button", "A", kOtherGroup, 120, 10, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("Button", "B", kOtherGroup + 1, 120, 25, 40, 10, BS_AUTORADIOBUTTON),
    };
    user::RegisterDialogTemplate(kModalId, modal);

    // WS_CHILD without WS_VISIBLE: the page lives inside a host window and stays hidden until
    // ShowWindow is called.
    user::DialogTemplate page = user::DialogHeader(WS_CHILD | DS_SETFONT, 150, 80, "", 8, "MS Sans Serif");
    page.items = {
        Item("Static", "Static", kBanner, 5, 5, 140, 13, SS_LEFT | WS_GROUP),
        Item("Button", "Search", kSearch, 5, 30, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    user::RegisterDialogTemplate(kPageId, page);
}

// A control that writes down when it is taken over and what passes it.
class CProbeButton : public CButton {
public:
    // Must be set before the control is bound, because PreSubclassWindow uses it without a check.
    // Both dialogs do so at the top of OnInitDialog.
    Log* log = nullptr;
    std::vector<UINT> pretranslated;
    UINT eat = 0;  // a message PreTranslateMessage swallows

protected:
    // The handle is already attached at this point, so the control id can be read and logged.
    void PreSubclassWindow() override {
        log->push_back("bind " + std::to_string(GetDlgCtrlID()));
        CButton::PreSubclassWindow();
    }
    // The message is recorded before it may be swallowed, so an eaten one still shows in the list.
    // TRUE ends the walk towards the parents and keeps the message from being dispatched.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        pretranslated.push_back(pMsg->message);
        if (pMsg->message == eat) return TRUE;
        return CButton::PreTranslateMessage(pMsg);
    }
};

class CGenerationDlg : public CDialog {
public:
    explicit CGenerationDlg(CWnd* pParent = nullptr) : CDialog(kModalId, pParent) {}

    Log log;
    // Index of the checked button in the first radio group, or -1 when none is checked.
    int m_nGeneration = 0;
    CProbeButton m_search;
    std::vector<UINT> pretranslated;  // mouse messages the dialog saw
    int endInInit = 0;                // non-zero: EndDialog with it from OnInitDialog
    std::function<void()> onSearch;

protected:
    // Runs for both directions, at initialisation to show the members and on OK to save them.
    // DDX_Control comes up again on OK, yet the log expects one "bind" entry, so a bound control
    // is not bound twice.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kSearch, m_search);
        DDX_Radio(pDX, kFirstRadio, m_nGeneration);
    }
    BOOL OnInitDialog() override {
        // Has to come before the base call, which runs the exchange and so binds the button that
        // writes to this log.
        m_search.log = &log;
        log.push_back("init");
        CDialog::OnInitDialog();
        // Compares the member's handle with the one the window itself reports, so the log tells
        // whether the base call did the binding.
        log.push_back(m_search.m_hWnd == ::GetDlgItem(m_hWnd, kSearch) ? "init done, bound" : "init done, unbound");
        if (endInInit) EndDialog(endInInit);
        return TRUE;
    }
    // Keeps only button presses and releases, so the counts in the tests do not depend on moves,
    // keys or paint messages.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) pretranslated.push_back(pMsg->message);
        return CDialog::PreTranslateMessage(pMsg);
    }
    afx_msg void OnSearch() {
        log.push_back("search");
        if (onSearch) onSearch();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGenerationDlg, CDialog)
    ON_BN_CLICKED(kSearch, &CGenerationDlg::OnSearch)
END_MESSAGE_MAP()

class DialogTest : public afx_test::WindowTest {
protected:
    DialogTest() { RegisterTemplates(); }

    // The script plays while DoModal runs its loop. The outcome's ok tells whether the script went
    // through and its result is what DoModal returned, so tests check ok before they trust the
    // result.
    display::Outcome RunModal(CDialog& dlg, const display::Script& script) {
        return driver.Run(script, [&] { return dlg.DoModal(); });
    }
};

TEST_F(DialogTest, ControlsAreBoundBeforeOnInitDialogReturns) {
    CGenerationDlg dlg;
    display::Script script;
    script.Click(IDOK);
    const display::Outcome run = RunModal(dlg, script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, IDOK);
    // The exact list also proves the order: the binding falls between the start and the end of
    // OnInitDialog.
    EXPECT_EQ(dlg.log, (Log{"init", "bind 1002", "init done, bound"}));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_search.m_hWnd, nullptr) << "the control's object lets go with its window";
}

TEST_F(DialogTest, EveryWayOutGivesItsResult) {
    // Each case gets a fresh dialog and one action. Enter yields IDOK because OK is the template's
    // default button, while Esc and the close box count as Cancel.
    struct Case {
        const char* name;
        std::function<void(display::Script&)> act;
        INT_PTR expected;
    } cases[] = {
        {"OK button", [](display::Script& s) { s.Click(IDOK); }, IDOK},
        {"Cancel button", [](display::Script& s) { s.Click(IDCANCEL); }, IDCANCEL},
        {"Esc", [](display::Script& s) { s.Key(VK_ESCAPE); }, IDCANCEL},
        {"Enter on the default button", [](display::Script& s) { s.Key(VK_RETURN); }, IDOK},
        {"close box", [](display::Script& s) { s.Close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        CGenerationDlg dlg;
        display::Script script;
        c.act(script);
        const display::Outcome run = RunModal(dlg, script);
        ASSERT_TRUE(run.ok) << c.name << ": " << run.failure;
        EXPECT_EQ(run.result, c.expected) << c.name;
    }
}

TEST_F(DialogTest, EndDialogDuringInitialisationEndsTheLoopAtOnce) {
    CGenerationDlg dlg;
    dlg.endInInit = 77;
    // The script is empty, so nothing but the EndDialog call in OnInitDialog can end the loop. The
    // result 77 is neither IDOK nor IDCANCEL, so it cannot come from a button.
    const display::Outcome run = RunModal(dlg, display::Script());
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, 77);
}

TEST_F(DialogTest, RadioGroupExchangesTheIndexBothWays) {
    // The two flags describe the buttons before the click and saved is the member after OK. With
    // {0, kSecondRadio} the dialog opens on Older, the click moves the mark to Newer and 1 is
    // saved. An initial 2 checks nothing in a group of two, so OK saves -1 and not the 2 it began
    // with.
    struct Case {
        int initial;
        int click;  // 0: none
        bool firstChecked, secondChecked;
        int saved;
    } cases[] = {
        {0, 0, true, false, 0},
        {1, 0, false, true, 1},
        {0, kSecondRadio, true, false, 1},
        {1, kFirstRadio, false, true, 0},
        {-1, 0, false, false, -1},
        {2, 0, false, false, -1},  // past the group: nothing in the next group is touched
    };
    for (const Case& c : cases) {
        CGenerationDlg dlg;
        dlg.m_nGeneration = c.initial;
        display::Script script;
        // Placed ahead of any click, so it sees what the exchange wrote into the controls from the
        // initial value.
        script.Do([&](display::Driver& d) {
            EXPECT_EQ(d.Checked(kFirstRadio), c.firstChecked) << c.initial;
            EXPECT_EQ(d.Checked(kSecondRadio), c.secondChecked) << c.initial;
            EXPECT_FALSE(d.Checked(kOtherGroup)) << c.initial;
            EXPECT_FALSE(d.Checked(kOtherGroup + 1)) << c.initial;
        });
        if (c.click) script.Click(c.click);
        script.Click(IDOK);
        const display::Outcome run = RunModal(dlg, script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(dlg.m_nGeneration, c.saved) << "initial " << c.initial << ", click " << c.click;
    }
}

TEST_F(DialogTest, CancelKeepsTheMembersAsTheyWere) {
    CGenerationDlg dlg;
    display::Script script;
    script.Click(kSecondRadio).Click(IDCANCEL);
    ASSERT_TRUE(RunModal(dlg, script).ok);
    // The click did check the second button on screen. The member is still 0 because Cancel ends
    // the dialog without an exchange back.
    EXPECT_EQ(dlg.m_nGeneration, 0);
}

TEST_F(DialogTest, TheModalLoopPreTranslatesFromTheTargetUpThroughItsParents) {
    CGenerationDlg dlg;
    display::Script script;
    // A press on Search is offered to the button first and then, as the button returns FALSE, to
    // the dialog. The OK button has no object of its own here, so its press is seen by the dialog
    // alone.
    script.Click(kSearch).Click(IDOK);
    ASSERT_TRUE(RunModal(dlg, script).ok);
    auto has = [](const std::vector<UINT>& v, UINT m) { return std::find(v.begin(), v.end(), m) != v.end(); };
    EXPECT_TRUE(has(dlg.m_search.pretranslated, WM_LBUTTONDOWN));
    EXPECT_TRUE(has(dlg.m_search.pretranslated, WM_LBUTTONUP));
    // The dialog sees the button's clicks and those of the unbound OK button.
    EXPECT_GE(std::count(dlg.pretranslated.begin(), dlg.pretranslated.end(), WM_LBUTTONDOWN), 2);
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), "search"), 1);
}

TEST_F(DialogTest, AMessageEatenInPreTranslateNeverArrives) {
    CGenerationDlg dlg;
    // The button never learns that it was pressed, so the release that follows makes no click and
    // OnSearch does not run.
    dlg.m_search.eat = WM_LBUTTONDOWN;
    display::Script script;
    script.Click(kSearch).Click(IDOK);
    ASSERT_TRUE(RunModal(dlg, script).ok);
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), "search"), 0);
    EXPECT_TRUE(std::count(dlg.pretranslated.begin(), dlg.pretranslated.end(), WM_LBUTTONDOWN) >= 1)
        << "the OK button's press still passes";
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileANestedDialogRuns) {
    CGenerationDlg outer;
    INT_PTR innerResult = 0;
    // Runs inside the outer dialog's click handler, so the inner loop is nested in the outer one
    // and the handler returns once the inner dialog has ended.
    outer.onSearch = [&] {
        CGenerationDlg inner(&outer);
        innerResult = inner.DoModal();
    };
    display::Script script;
    // One script serves both dialogs: the first check and Esc meet the inner one, the second check
    // and OK the outer. Swapping steps would send a key or click to the wrong dialog.
    script.Click(kSearch)
        .Do([&](display::Driver& d) {
            EXPECT_FALSE(IsWindowEnabled(outer.m_hWnd));
            EXPECT_NE(d.Active(), outer.m_hWnd);
        })
        .Key(VK_ESCAPE)
        .Do([&](display::Driver&) { EXPECT_TRUE(IsWindowEnabled(outer.m_hWnd)); })
        .Click(IDOK);
    const display::Outcome run = RunModal(outer, script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(run.result, IDOK);
}

class CPageDlg : public CDialog {
public:
    CPageDlg() : CDialog(kPageId) {}

    Log log;
    // Counts OnInitDialog calls over the whole life of the object, so it keeps growing when the
    // same page is created again.
    int inits = 0;
    CProbeButton m_search;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kSearch, m_search); }
    BOOL OnInitDialog() override {
        m_search.log = &log;
        ++inits;
        return CDialog::OnInitDialog();
    }
};

TEST_F(DialogTest, AModelessChildPageIsCreatedHiddenAndCanBeMadeAgain) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, afx_test::kRecorderClass, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr));
    CPageDlg page;
    // Both rounds use the same C++ object. The counter and the log are never reset, so after round
    // 2 they must stand at 2: one initialisation and one binding for each creation.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(page.Create(kPageId, &host)) << round;
        EXPECT_EQ(::GetParent(page.m_hWnd), host.m_hWnd);
        EXPECT_TRUE(page.GetStyle() & WS_CHILD);
        EXPECT_FALSE(page.IsWindowVisible()) << "the template is not visible";
        EXPECT_EQ(page.inits, round);
        EXPECT_EQ(page.m_search.m_hWnd, ::GetDlgItem(page.m_hWnd, kSearch)) << "bound again on every creation";
        EXPECT_EQ(page.log.size(), static_cast<std::size_t>(round));

        page.ShowWindow(SW_SHOW);
        EXPECT_TRUE(page.IsWindowVisible());
        // The platform's OK on a modeless page ends nothing but hides it.
        page.EndDialog(IDOK);
        EXPECT_FALSE(page.IsWindowVisible());
        // EndDialog has left the window in existence, so a modeless page needs DestroyWindow to
        // get rid of it.
        EXPECT_NE(page.m_hWnd, nullptr);

        // Copied first, because the member is null after DestroyWindow and could no longer be used
        // to ask about the old window.
        HWND hwnd = page.m_hWnd;
        EXPECT_TRUE(page.DestroyWindow());
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(page.m_hWnd, nullptr);
        EXPECT_EQ(page.m_search.m_hWnd, nullptr);
    }
    // This id was never registered. The failed Create must leave the object without a handle, as
    // it was before.
    EXPECT_FALSE(page.Create(4242, &host)) << "no such template";
    EXPECT_EQ(page.m_hWnd, nullptr);
}

TEST_F(DialogTest, AMissingTemplateFailsDoModal) {
    CDialog missing(4243);
    // -1 sets a dialog that could not be created apart from one that was ended with IDOK or
    // IDCANCEL.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

class CBrokenBindingDlg : public CDialog {
public:
    CBrokenBindingDlg() : CDialog(kModalId) {}
    // Starts as TRUE, so a FALSE after the run shows that OnInitDialog ran and that its exchange
    // failed.
    BOOL boundOnInit = TRUE;
    CButton m_missing;
    int m_nGeneration = 0;

protected:
    // The radio exchange comes first and can succeed; id 4999 is not in the template, so the
    // binding after it makes the whole exchange fail.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Radio(pDX, kFirstRadio, m_nGeneration);
        DDX_Control(pDX, 4999, m_missing);
    }
    BOOL OnInitDialog() override {
        // Calls UpdateData itself in place of the base OnInitDialog, so that the result of the
        // exchange can be kept.
        boundOnInit = UpdateData(FALSE);
        return TRUE;
    }
};

TEST_F(DialogTest, ABindingToAMissingControlFailsTheExchangeAndOKStaysOpen) {
    CBrokenBindingDlg dlg;
    display::Script script;
    // OK has to save through the same failing exchange, so the dialog stays open. Cancel needs no
    // exchange, which leaves Esc as a way out and ends the run with IDCANCEL.
    script.Click(IDOK)
        .Do([&](display::Driver&) { EXPECT_NE(dlg.m_hWnd, nullptr) << "OnOK refused to end"; })
        .Key(VK_ESCAPE);
    const display::Outcome run = RunModal(dlg, script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_FALSE(dlg.boundOnInit);
    EXPECT_EQ(run.result, IDCANCEL);
}

}  // namespace
