// Message reflection: the parent hands WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*
// and WM_DRAWITEM back to the control that raised them, before (or instead
// of) its own handlers, as each kind of entry says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/afx/window_fixture.h"

namespace {

using Log = std::vector<std::string>;

constexpr int kButtonId = 1002;
constexpr int kOtherId = 1003;
// A tab control's code, which a push button does not raise by itself, so the WM_NOTIFY handlers
// run only when Notify() sends it.
constexpr UINT kCode = TCN_SELCHANGE;

// Points at the log of the running ReflectionTest, so child and parent handlers append to one list
// and their order shows. Note() does not check for null, so those handlers may run only while a
// fixture exists.
Log* sharedLog = nullptr;
void Note(const std::string& what) { sharedLog->push_back(what); }

class CReflectExButton : public CButton {
public:
    // Returned by both handlers: FALSE lets the message go on to the parent, TRUE ends it at the
    // control.
    BOOL answer = FALSE;

protected:
    afx_msg BOOL OnClicked() {
        Note("child clicked");
        return answer;
    }
    // The result is written even when the answer is FALSE; the parent's handler then overwrites
    // the 11.
    afx_msg BOOL OnNotifyEx(NMHDR* header, LRESULT* result) {
        Note("child notify " + std::to_string(header->idFrom));
        *result = 11;
        return answer;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectExButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectExButton::OnClicked)
    ON_NOTIFY_REFLECT_EX(kCode, &CReflectExButton::OnNotifyEx)
END_MESSAGE_MAP()

class CReflectButton : public CButton {
protected:
    // A plain reflect handler returns nothing, so it has no way to pass the message on and the
    // parent's handler is skipped.
    afx_msg void OnClicked() { Note("child clicked"); }
    afx_msg void OnSelChange(NMHDR*, LRESULT* result) {
        Note("child notify");
        *result = 22;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CReflectButton::OnClicked)
    ON_NOTIFY_REFLECT(kCode, &CReflectButton::OnSelChange)
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
protected:
    afx_msg void OnButton() { Note("parent clicked"); }
    afx_msg void OnButtonNotify(NMHDR*, LRESULT* result) {
        Note("parent notify");
        *result = 33;
    }
    DECLARE_MESSAGE_MAP()
};

// Both entries match on kButtonId, so a click from the control with kOtherId finds no handler
// here.
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_BN_CLICKED(kButtonId, &CParentWnd::OnButton)
    ON_NOTIFY(kCode, kButtonId, &CParentWnd::OnButtonNotify)
END_MESSAGE_MAP()

class ReflectionTest : public afx_test::WindowTest {
protected:
    ReflectionTest() {
        sharedLog = &log;
        // ASSERT_TRUE cannot be used in a constructor, because it returns; a failed creation is
        // recorded and construction goes on.
        EXPECT_TRUE(parent.CreateEx(0, afx_test::kRecorderClass, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                    nullptr, nullptr));
        // A bare window with no C++ object attached; a test subclasses it when it needs
        // reflection.
        button = RawChild(parent.m_hWnd, "Button", kButtonId, BS_PUSHBUTTON, "Go");
    }
    ~ReflectionTest() override { sharedLog = nullptr; }

    // SendMessage returns only after the handlers have run, so the header can live on the stack,
    // and the value returned is what the last handler stored in *result.
    LRESULT Notify() {
        NMHDR header{button, kButtonId, kCode};
        return parent.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&header));
    }

    Log log;
    CParentWnd parent;
    HWND button = nullptr;
};

TEST_F(ReflectionTest, ClickReachesTheControlThenThePartnerAsTheEntrySays) {
    struct Case {
        const char* name;
        int kind;  // 0: no object on the control, 1: plain reflect, 2: _EX answering FALSE, 3: _EX answering TRUE
        Log expected;
    } cases[] = {
        {"unattached", 0, {"parent clicked"}},
        {"plain reflect consumes", 1, {"child clicked"}},
        {"_EX FALSE lets the parent have it", 2, {"child clicked", "parent clicked"}},
        {"_EX TRUE consumes", 3, {"child clicked"}},
    };
    // The cases share one button, so the objects are made anew and detached in each turn; kind 0
    // attaches neither.
    for (const Case& c : cases) {
        log.clear();
        CReflectButton plain;
        CReflectExButton ex;
        if (c.kind == 1) {
            ASSERT_TRUE(plain.SubclassWindow(button));
        }
        if (c.kind >= 2) {
            ex.answer = c.kind == 3;
            ASSERT_TRUE(ex.SubclassWindow(button));
        }
        // The button itself raises BN_CLICKED to its parent.
        SendMessageA(button, BM_CLICK, 0, 0);
        EXPECT_EQ(log, c.expected) << c.name;
        plain.UnsubclassWindow();
        ex.UnsubclassWindow();
    }
}

TEST_F(ReflectionTest, NotificationsFollowTheSameRulesAndCarryTheResult) {
    {
        CReflectButton plain;
        ASSERT_TRUE(plain.SubclassWindow(button));
        EXPECT_EQ(Notify(), 22);
        EXPECT_EQ(log, Log{"child notify"});
        plain.UnsubclassWindow();
    }
    log.clear();
    {
        CReflectExButton ex;
        ASSERT_TRUE(ex.SubclassWindow(button));
        EXPECT_EQ(Notify(), 33) << "the parent's handler writes the last result";
        EXPECT_EQ(log, (Log{"child notify 1002", "parent notify"}));
        ex.UnsubclassWindow();
    }
    log.clear();
    // With the control detached again, nothing is reflected and the parent alone answers.
    EXPECT_EQ(Notify(), 33);
    EXPECT_EQ(log, Log{"parent notify"});
}

// The click carries kOtherId and the other button's handle, so it must reach neither the
// subclassed button nor the parent's entry; the empty log shows both.
TEST_F(ReflectionTest, AnotherControlsCommandIsNotTheButtonsBusiness) {
    CReflectExButton ex;
    ASSERT_TRUE(ex.SubclassWindow(button));
    HWND other = RawChild(parent.m_hWnd, "Button", kOtherId, BS_PUSHBUTTON, "Other");
    SendMessageA(other, BM_CLICK, 0, 0);
    EXPECT_EQ(log, Log{});
    ex.UnsubclassWindow();
}

class CColorStatic : public CStatic {
public:
    HBRUSH brush = nullptr;
    // Starts outside the CTLCOLOR_ values, so a match with CTLCOLOR_STATIC proves that the handler
    // ran.
    UINT askedKind = 99;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
        askedKind = nCtlColor;
        pDC->SetBkColor(RGB(1, 2, 3));
        pDC->SetTextColor(RGB(250, 250, 0));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(ReflectionTest, AReflectedColourRequestWithANullBrushFallsBackToTheParent) {
    HWND field = RawChild(parent.m_hWnd, "Static", 1018, SS_CENTER, "-------");
    CColorStatic color;
    ASSERT_TRUE(color.SubclassWindow(field));
    HDC dc = CreateCompatibleDC(nullptr);
    // Asking DefWindowProcA directly goes round both message maps and the recording procedure,
    // which gives the plain default answer to compare with.
    const LRESULT platformDefault =
        DefWindowProcA(parent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field));

    afx_test::ClassProcLog().clear();
    const LRESULT unhandled =
        parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field));
    EXPECT_EQ(color.askedKind, CTLCOLOR_STATIC);
    EXPECT_EQ(unhandled, platformDefault);
    EXPECT_EQ(afx_test::ClassProcLog(), std::vector<UINT>{WM_CTLCOLORSTATIC}) << "the parent's default answered";

    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    color.brush = black;
    afx_test::ClassProcLog().clear();
    const LRESULT handled =
        parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field));
    EXPECT_EQ(handled, reinterpret_cast<LRESULT>(black));
    // The handler's colours are still in the DC, as the class procedure did not run after it.
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetTextColor(dc), RGB(250, 250, 0));
    EXPECT_TRUE(afx_test::ClassProcLog().empty());

    // The test owns the brush and the handler only hands out its handle, so it is deleted once the
    // control is detached.
    color.UnsubclassWindow();
    DeleteObject(black);
    DeleteDC(dc);
}

class COwnerDrawButton : public CButton {
public:
    std::vector<UINT> drawnIds;
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawnIds.push_back(item->CtlID); }
};

TEST_F(ReflectionTest, DrawItemGoesToTheButtonsVirtualDrawItem) {
    COwnerDrawButton owner;
    ASSERT_TRUE(owner.SubclassWindow(button));
    // The fields left at zero include the DC, which is enough because DrawItem here only reads
    // CtlID.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = kButtonId;
    item.hwndItem = button;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_EQ(owner.drawnIds, std::vector<UINT>{kButtonId});
    owner.UnsubclassWindow();
}

}  // namespace
