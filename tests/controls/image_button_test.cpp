/*
 * Drives a bound button through painting, focus, checking, hovering, sounds, links and drop menus,
 * and compares the result with pixels, flags and recorded events. ImageButtonTest opens a dialog
 * with an edit field and three buttons, and parks the focus in the edit field so that each test
 * starts from a known resting state. Faces are checked against an image that ExpectedFace draws
 * from the frame rules alone. Setters and SendMessage leave their painting pending until Settle
 * runs, while the mouse helpers pump by themselves; several tests rely on that difference to see
 * whether a repaint was requested.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/sound.h"
#include "tests/controls/button_probe.h"
#include "tests/controls/host.h"
#include "tests/controls/recording_opener.h"

namespace {

constexpr WORD EDIT_ID = 100;
constexpr WORD PLAIN_ID = 101;
constexpr WORD DEFAULT_ID = 102;
constexpr WORD LAST_ID = 103;
constexpr int W = 60;
constexpr int H = 30;
// Three different backgrounds let one pixel tell the state: resting, pressed or hot, and focused.
constexpr COLORREF NORMAL_BACK = RGB(200, 190, 180);
constexpr COLORREF HOT_BACK = RGB(170, 160, 150);
constexpr COLORREF FOCUS_BACK = RGB(140, 130, 120);
// A pixel of the focus rectangle: the dotted pattern is the painter's.
constexpr COLORREF FOCUS_DOT = 0xFF000000;

// The face and frames of a three-dimensional button without image or
// caption, drawn from the rules independently of the control.
std::vector<COLORREF> ExpectedFace(bool black, bool pressed, bool focusRect, COLORREF face) {
    std::vector<COLORREF> px(W * H, face);
    auto set = [&](int x, int y, COLORREF c) { px[y * W + x] = c; };
    // Right and bottom are exclusive: ring(0, 0, 60, 30, c) fills columns 0 and 59 and rows 0 and
    // 29.
    auto ring = [&](int l, int t, int r, int b, COLORREF c) {
        for (int x = l; x < r; ++x) set(x, t, c), set(x, b - 1, c);
        for (int y = t; y < b; ++y) set(l, y, c), set(r - 1, y, c);
    };
    // From (x0, y0) towards (x1, y1), the end left out.
    auto line = [&](int x0, int y0, int x1, int y1, COLORREF c) {
        // Each step is -1, 0 or 1 on both axes, and the loop ends only on the exact end point.
        // Lines must therefore be horizontal, vertical or at 45 degrees.
        int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
        for (int x = x0, y = y0; x != x1 || y != y1; x += dx, y += dy) {
            if (x >= 0 && x < W && y >= 0 && y < H) set(x, y, c);
        }
    };
    int L = 0, T = 0, R = W, B = H;
    // The black frame takes one pixel on each side, so everything after it is drawn in (1, 1) to
    // (59, 29) instead of (0, 0) to (60, 30).
    if (black) {
        ring(L, T, R, B, RGB(0, 0, 0));
        ++L, ++T, --R, --B;
    }
    if (pressed) {
        ring(L, T, R, B, GetSysColor(COLOR_BTNSHADOW));
    } else {
        // The order decides the corners, since later lines overwrite earlier ones. The bottom left
        // pixel is first highlight and then dark shadow.
        line(L, B - 1, L, T, GetSysColor(COLOR_BTNHIGHLIGHT));
        line(L, T, R, T, GetSysColor(COLOR_BTNHIGHLIGHT));
        line(L + 1, B - 1, L + 1, T + 1, GetSysColor(COLOR_3DLIGHT));
        line(L + 1, T + 1, R, T + 1, GetSysColor(COLOR_3DLIGHT));
        line(L, B - 1, R - 1, B - 1, GetSysColor(COLOR_3DDKSHADOW));
        // The end is left out, so stopping at T - 1 still colours row T and turns the top right
        // corner from highlight to dark shadow.
        line(R - 1, B - 1, R - 1, T - 1, GetSysColor(COLOR_3DDKSHADOW));
        line(L + 1, B - 2, R - 2, B - 2, GetSysColor(COLOR_BTNSHADOW));
        line(R - 2, B - 2, R - 2, T, GetSysColor(COLOR_BTNSHADOW));
    }
    // Three pixels inside what the black frame left: with that frame, columns 4 to 55 and rows 4
    // to 25.
    if (focusRect) ring(L + 3, T + 3, R - 3, B - 3, FOCUS_DOT);
    return px;
}

class ImageButtonTest : public ::testing::Test {
protected:
    void Open(DWORD plainStyle = BS_PUSHBUTTON) {
        // The edit field comes first in the tab order and can hold the focus without any button
        // being drawn as focused. The host keeps pointers to the three probes, so they must
        // outlive it.
        host_ = std::make_unique<test::HostDialog>(std::vector<test::HostItem>{
            {"Edit", "", EDIT_ID, WS_TABSTOP | WS_BORDER, {5, 5, 50, 25}, nullptr},
            {"Button", "", PLAIN_ID, plainStyle | WS_TABSTOP, {10, 40, 10 + W, 40 + H}, &plain_},
            {"Button", "", DEFAULT_ID, BS_DEFPUSHBUTTON | WS_TABSTOP, {80, 40, 80 + W, 40 + H},
             &default_},
            {"Button", "Last", LAST_ID, BS_PUSHBUTTON | WS_TABSTOP, {150, 40, 150 + W, 40 + H},
             &last_},
        });
        host_->Open();
        for (test::ButtonProbe* b : {&plain_, &default_, &last_}) {
            b->SetFlatLook(FALSE, TRUE);
            b->SetNormalColors(NORMAL_BACK, RGB(0, 0, 0), TRUE);
            b->SetHotColors(HOT_BACK, RGB(0, 0, 0), TRUE);
            b->SetFocusBackColor(FOCUS_BACK, TRUE);
        }
        // Opening may leave the focus elsewhere; this puts it in the edit field and also paints
        // the colours set above.
        FocusEdit();
    }
    void FocusEdit() {
        ::SetFocus(::GetDlgItem(*host_, EDIT_ID));
        Settle();
    }
    void Settle() { test::Pump(*host_); }
    bool PaintPending(HWND hwnd) {
        RECT update;
        // FALSE asks for no erase, and the query does not validate the region, so asking does not
        // use up the pending paint. It has to be asked before Settle.
        return GetUpdateRect(hwnd, &update, FALSE) != 0;
    }
    void ExpectFace(test::ButtonProbe& button, const std::vector<COLORREF>& expected) {
        int dots = 0, ringPixels = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                COLORREF want = expected[y * W + x];
                COLORREF got = test::Pixel(button, x, y);
                // The marker has its top byte set while Pixel returns 24 bits, so it cannot be
                // mistaken for a real colour.
                if (want == FOCUS_DOT) {
                    ++ringPixels;
                    // A dot is a ring pixel that differs from the face, for which the centre of
                    // the expected image stands in.
                    dots += got != expected[(H / 2) * W + W / 2];
                    continue;
                }
                // A failed ASSERT leaves only this helper; the calling test goes on.
                ASSERT_EQ(got, want) << "pixel " << x << "," << y;
            }
        }
        if (ringPixels > 0) {
            // The phase of the dots is left open and only their share is checked. Inside a black
            // frame the ring is 52 by 22, which makes 144 pixels, so at least 48 must be dots.
            EXPECT_GE(dots * 3, ringPixels);
        }
    }

    display::HeadlessDisplay screen_;
    test::ButtonProbe plain_;
    test::ButtonProbe default_;
    test::ButtonProbe last_;
    std::unique_ptr<test::HostDialog> host_;
};

TEST_F(ImageButtonTest, UnfocusedPlainButtonHasItsFrameOnTheOutermostPixels) {
    Open();
    ExpectFace(plain_, ExpectedFace(false, false, false, NORMAL_BACK));
}

TEST_F(ImageButtonTest, DefaultButtonAddsTheBlackFrameButNoFocusRectangle) {
    Open();
    // The focus is in the edit field, so the black frame comes from the default style alone.
    ExpectFace(default_, ExpectedFace(true, false, false, NORMAL_BACK));
}

TEST_F(ImageButtonTest, FocusedButtonShowsBlackFrameAndFocusRectangleInItsFocusColour) {
    Open();
    plain_.SetFocus();
    Settle();
    ExpectFace(plain_, ExpectedFace(true, false, true, FOCUS_BACK));
}

TEST_F(ImageButtonTest, PressedButtonHasOneShadowFrameInsideTheBlackOne) {
    Open();
    // Pressing also takes the focus, which is why the black frame and the focus rectangle are
    // expected. The face uses the hot colour even though this look never becomes hot.
    test::MouseAt(plain_, WM_LBUTTONDOWN, {W / 2, H / 2}, MK_LBUTTON);
    ExpectFace(plain_, ExpectedFace(true, true, true, HOT_BACK));
    // The click is reported on release, so the list is read after this.
    test::MouseAt(plain_, WM_LBUTTONUP, {W / 2, H / 2});
    EXPECT_EQ(host_->clicked, std::vector<UINT>{PLAIN_ID});
}

TEST_F(ImageButtonTest, DisabledButtonKeepsTheRestingFrame) {
    Open();
    plain_.EnableWindow(FALSE);
    Settle();
    ExpectFace(plain_, ExpectedFace(false, false, false, NORMAL_BACK));
}

// Ink of anti-aliased text over the face: at least about half covered.
bool Near(COLORREF c, COLORREF ink, COLORREF face) {
    for (int shift : {0, 8, 16}) {
        int v = (c >> shift) & 0xFF, i = (ink >> shift) & 0xFF, f = (face >> shift) & 0xFF;
        // Each channel must lie at least halfway from face to ink, with one unit of slack for
        // rounding. With ink 0 and face 200, a value of 100 passes (200 <= 201) and 101 fails (202
        // > 201).
        if (std::abs(v - i) * 2 > std::abs(f - i) + 1) return false;
    }
    return true;
}

TEST_F(ImageButtonTest, DisabledCaptionIsHighlightOneDownRightUnderShadow) {
    Open();
    // A strong red makes any use of the normal text colour visible: the count below needs red to
    // exceed green by more than 40, and the face differs by only 10.
    last_.SetNormalColors(NORMAL_BACK, RGB(255, 0, 0), FALSE);
    last_.EnableWindow(FALSE);
    Settle();
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    int highlights = 0, shadows = 0, red = 0;
    int shadowRight = -1, highlightRight = -1, shadowBottom = -1, highlightBottom = -1;
    // Starting at 3 keeps out the two pixel frame, which uses the same highlight and shadow
    // colours.
    for (int y = 3; y < H - 3; ++y) {
        for (int x = 3; x < W - 3; ++x) {
            COLORREF c = test::Pixel(last_, x, y);
            if (Near(c, highlight, NORMAL_BACK)) {
                ++highlights;
                highlightRight = std::max(highlightRight, x);
                highlightBottom = std::max(highlightBottom, y);
            }
            if (Near(c, shadow, NORMAL_BACK)) {
                ++shadows;
                shadowRight = std::max(shadowRight, x);
                shadowBottom = std::max(shadowBottom, y);
            }
            red += GetRValue(c) > GetGValue(c) + 40;
        }
    }
    EXPECT_GT(highlights, 0);
    EXPECT_GT(shadows, 0);
    EXPECT_EQ(red, 0);
    // The shadow text covers part of the highlight text, so their outer edges are compared rather
    // than their pixels.
    EXPECT_EQ(highlightRight, shadowRight + 1);
    EXPECT_EQ(highlightBottom, shadowBottom + 1);
}

TEST_F(ImageButtonTest, EmptyTextDrawsNoCaption) {
    Open();
    for (int y = 3; y < H - 3; ++y) {
        for (int x = 3; x < W - 3; ++x) ASSERT_EQ(test::Pixel(plain_, x, y), NORMAL_BACK);
    }
}

TEST_F(ImageButtonTest, SetStyleKeepsTheDefaultFlagWhileTheTypeStaysOwnerDrawn) {
    Open();
    // The low five bits hold the button type. BS_OWNERDRAW replaces BS_DEFPUSHBUTTON there, so the
    // default state can be seen only through WM_GETDLGCODE and the frame.
    auto type = [](CWnd& w) { return w.GetStyle() & 0x1F; };
    EXPECT_EQ(type(default_), BS_OWNERDRAW);
    EXPECT_EQ(type(plain_), BS_OWNERDRAW);
    EXPECT_TRUE(default_.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(plain_.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    EXPECT_FALSE(plain_.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);

    default_.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(type(default_), BS_OWNERDRAW);
    EXPECT_TRUE(default_.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    EXPECT_FALSE(default_.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    Settle();
    // The corner pixel shows which frame is drawn: black for a default or focused button,
    // highlight for a resting one.
    EXPECT_EQ(test::Pixel(default_, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));

    // The type in this request is turned into the default flag, while BS_MULTILINE lies outside
    // the type bits and is stored as given.
    plain_.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON | BS_MULTILINE, TRUE);
    EXPECT_EQ(type(plain_), BS_OWNERDRAW);
    EXPECT_TRUE(plain_.GetStyle() & BS_MULTILINE);
    EXPECT_TRUE(plain_.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    Settle();
    EXPECT_EQ(test::Pixel(plain_, 0, 0), RGB(0, 0, 0));
}

TEST_F(ImageButtonTest, FocusMovingBetweenButtonsMovesTheBlackFrame) {
    Open();
    last_.SetFocus();
    Settle();
    EXPECT_EQ(test::Pixel(last_, 0, 0), RGB(0, 0, 0));
    // While another push button has the focus it is the default one, so this button loses its
    // black frame. It gets it back when the focus returns to the edit field.
    EXPECT_EQ(test::Pixel(default_, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    FocusEdit();
    EXPECT_EQ(test::Pixel(default_, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(test::Pixel(last_, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST(ImageButtonCheckMode, ResourceTypeDecidesCheckMode) {
    struct Case {
        DWORD type;
        bool check;
    };
    // The type comes from the dialog resource. After binding, every one of these buttons reports
    // BS_OWNERDRAW, so m_checkMode is what remains of the choice.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, true},  {BS_AUTO3STATE, true},     {BS_GROUPBOX, true},
        {BS_OWNERDRAW, true},     {BS_CHECKBOX, true},       {BS_PUSHBOX, true},
        {BS_PUSHBUTTON, false},   {BS_DEFPUSHBUTTON, false}, {BS_RADIOBUTTON, false},
        {BS_3STATE, false},       {BS_USERBUTTON, false},    {BS_AUTORADIOBUTTON, false},
    };
    display::HeadlessDisplay screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Declared before the host, so that it outlives the dialog that refers to it.
        test::ButtonProbe button;
        test::HostDialog host({{"Button", "x", PLAIN_ID, c.type, {0, 0, W, H}, &button}});
        host.Open();
        EXPECT_EQ(button.m_checkMode, c.check ? TRUE : FALSE);
        EXPECT_EQ(button.GetStyle() & 0x1F, BS_OWNERDRAW);
        // A button outside check mode ignores this request and still answers 0.
        button.SendMessage(BM_SETCHECK, BST_CHECKED);
        EXPECT_EQ(button.SendMessage(BM_GETCHECK), c.check ? 1 : 0);
    }
}

TEST_F(ImageButtonTest, SetCheckValuesInCheckMode) {
    Open(BS_AUTOCHECKBOX);
    struct Case {
        WPARAM value;
        LRESULT checked;
    };
    // Each value flips the state left by the one before it (1, 0, 1, 0, 1, 0 from an unchecked
    // start), so no result can be a leftover. The value 2 counts as checked, while 3 and -1 clear
    // the check.
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{2, 1}, Case{3, 0}, Case{1, 1},
                   Case{static_cast<WPARAM>(-1), 0}}) {
        SCOPED_TRACE(c.value);
        // Uses up earlier paints, so a pending one below can come only from BM_SETCHECK.
        Settle();
        EXPECT_EQ(plain_.SendMessage(BM_SETCHECK, c.value), 0);
        EXPECT_TRUE(PaintPending(plain_));
        EXPECT_EQ(plain_.SendMessage(BM_GETCHECK), c.checked);
    }
}

TEST_F(ImageButtonTest, CheckModeClicksToggleAndTheCheckedButtonIsDrawnPressed) {
    Open(BS_AUTOCHECKBOX);
    test::ClickAt(plain_, {5, 5});
    EXPECT_EQ(plain_.GetCheckState(), 1);
    // Moving the focus away removes the black frame and the focus rectangle, leaving the pressed
    // frame that the check alone causes.
    FocusEdit();
    ExpectFace(plain_, ExpectedFace(false, true, false, HOT_BACK));
    test::ClickAt(plain_, {5, 5});
    EXPECT_EQ(plain_.GetCheckState(), 0);
    EXPECT_EQ(host_->clicked, (std::vector<UINT>{PLAIN_ID, PLAIN_ID}));
}

TEST_F(ImageButtonTest, DoubleClickActsAsTwoClicks) {
    Open(BS_AUTOCHECKBOX);
    test::ClickAt(plain_, {5, 5});
    // The same point straight after the first click is what makes a double click. Unless it
    // counted as a second press, the check would stay at 1.
    test::ClickAt(plain_, {5, 5});
    EXPECT_EQ(host_->clicked.size(), 2u);
    EXPECT_EQ(plain_.GetCheckState(), 0);

    // Hands the message over directly, because PreTranslateMessage rewrites it in place and the
    // new number can be read back from msg.
    MSG msg{plain_, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    plain_.PreTranslateMessage(&msg);
    EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
}

TEST_F(ImageButtonTest, TooltipIsCreatedOnceOnFirstPreTranslation) {
    EXPECT_EQ(plain_.m_tipCtrl.GetSafeHwnd(), nullptr);
    Open();
    test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5});
    HWND tip = plain_.m_tipCtrl.GetSafeHwnd();
    ASSERT_NE(tip, nullptr);
    char name[64] = {};
    GetClassNameA(tip, name, sizeof(name));
    EXPECT_STREQ(name, "tooltips_class32");
    test::MouseAt(plain_, WM_MOUSEMOVE, {6, 6});
    // The same handle after a second move shows that the tooltip was not created again.
    EXPECT_EQ(plain_.m_tipCtrl.GetSafeHwnd(), tip);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ImageButtonTest, FlatButtonLightsOnceOnEntryAndOnceOnLeaving) {
    Open();
    plain_.SetFlatLook(TRUE, TRUE);
    plain_.SetHoverSound("hover.wav", nullptr, SND_FILENAME | SND_ASYNC);
    Settle();
    // Play requests are counted globally, so those left by earlier tests must be cleared first.
    sound::ResetPlayRequestsForTesting();
    int faces = plain_.faces;

    test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5});
    EXPECT_TRUE(plain_.m_hover);
    EXPECT_EQ(plain_.faces, faces + 1);
    EXPECT_EQ(sound::PlayRequestCountForTesting(), 1);
    EXPECT_EQ(sound::LastPlayRequestForTesting().sound, "hover.wav");
    // Hot: face and raised thin border.
    EXPECT_EQ(test::Pixel(plain_, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(test::Pixel(plain_, W - 1, H - 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(test::Pixel(plain_, W / 2, H / 2), HOT_BACK);

    test::MouseAt(plain_, WM_MOUSEMOVE, {20, 10});
    // A move within the button neither repaints it nor plays the sound again.
    EXPECT_EQ(plain_.faces, faces + 1);

    // Moving onto another control ends the hover. It costs one more repaint and no sound, and a
    // flat button at rest shows plain face colour even in its corner.
    test::MouseAt(default_, WM_MOUSEMOVE, {5, 5});
    EXPECT_FALSE(plain_.m_hover);
    EXPECT_EQ(plain_.faces, faces + 2);
    EXPECT_EQ(test::Pixel(plain_, 0, 0), NORMAL_BACK);
    EXPECT_EQ(sound::PlayRequestCountForTesting(), 1);
}

TEST_F(ImageButtonTest, LeavingTheWindowEndsHoverThroughTheLeaveNotification) {
    Open();
    plain_.SetFlatLook(TRUE, TRUE);
    test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5});
    ASSERT_TRUE(plain_.m_hover);
    // The pointer leaves the window altogether, so no move over another control can end the hover.
    user::InjectMouseExit(*host_);
    Settle();
    EXPECT_FALSE(plain_.m_hover);
}

TEST_F(ImageButtonTest, MoveWithButtonHeldDoesNotStartHover) {
    Open();
    plain_.SetFlatLook(TRUE, TRUE);
    Settle();
    int faces = plain_.faces;
    // The held button marks a drag that began elsewhere, which must not light this control.
    test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5}, MK_LBUTTON);
    EXPECT_FALSE(plain_.m_hover);
    EXPECT_EQ(plain_.faces, faces);
}

TEST_F(ImageButtonTest, ThreeDimensionalButtonNeverBecomesHot) {
    Open();
    // A sound is set so that a hover, had it started, would show in the request count as well.
    plain_.SetHoverSound("hover.wav", nullptr, SND_FILENAME);
    Settle();
    sound::ResetPlayRequestsForTesting();
    int faces = plain_.faces;
    test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5});
    test::MouseAt(plain_, WM_MOUSEMOVE, {9, 9});
    EXPECT_FALSE(plain_.m_hover);
    EXPECT_EQ(plain_.faces, faces);
    EXPECT_EQ(sound::PlayRequestCountForTesting(), 0);
}

TEST_F(ImageButtonTest, DisablingHandsTheFocusToTheNextTabStopEvenWithoutHavingIt) {
    Open();
    ASSERT_EQ(GetFocus(), GetDlgItem(*host_, EDIT_ID));
    // The search starts from the disabled button, not from the control with the focus: the stop
    // after default_ is last_, whereas the one after the edit field would be plain_.
    default_.EnableWindow(FALSE);
    EXPECT_EQ(GetFocus(), last_.GetSafeHwnd());
}

TEST(ImageButtonFocus, DisablingTheOnlyTabStopGivesTheFocusToTheParent) {
    display::HeadlessDisplay screen;
    test::ButtonProbe button;
    test::HostDialog host({{"Button", "Apply", PLAIN_ID, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, W, H},
                            &button}});
    host.Open();
    // With its only tab stop disabled, the dialog has no control to move to and takes the focus
    // itself.
    button.EnableWindow(FALSE);
    EXPECT_EQ(GetFocus(), host.GetSafeHwnd());
}

TEST_F(ImageButtonTest, RejectedAlignmentAndPressStyleChangeNothing) {
    Open();
    // Paints whatever is outstanding, so that PaintPending answers for the two rejected calls
    // alone.
    Settle();
    EXPECT_EQ(plain_.SetImageAlignment(4, TRUE), IBR_BAD_ALIGN);
    EXPECT_EQ(plain_.SetPressedShift(2, TRUE), IBR_BAD_PRESS_STYLE);
    EXPECT_FALSE(PaintPending(plain_));
    EXPECT_EQ(plain_.m_imageAlign, ALIGN_IMAGE_LEFT);
    // The accepted call is the counterpart: it shows that PaintPending does notice a repaint when
    // one is requested.
    EXPECT_EQ(plain_.SetImageAlignment(ALIGN_IMAGE_TOP, TRUE), IBR_OK);
    EXPECT_TRUE(PaintPending(plain_));
}

TEST_F(ImageButtonTest, LongLinkTargetIsCutAndOpenedOnClick) {
    // Must exist before the click, since it records the open request that the click causes.
    test::RecordingOpener opener;
    Open();
    std::string target = "https://example.org/" + std::string(300, 'a');
    plain_.SetLinkTarget(target.c_str());
    // The target has 20 + 300 = 320 characters and is cut to 259, which with its terminating null
    // fits MAX_PATH (260).
    EXPECT_EQ(std::string(plain_.m_linkTarget), target.substr(0, 259));
    test::ClickAt(plain_, {5, 5});
    EXPECT_EQ(opener.Arguments(), std::vector<std::string>{target.substr(0, 259)});
    EXPECT_EQ(host_->clicked, std::vector<UINT>{PLAIN_ID});
    EXPECT_EQ(GetFocus(), plain_.GetSafeHwnd());
}

TEST_F(ImageButtonTest, ClickSoundPlaysAndCursorShowsOverTheButton) {
    Open();
    sound::ResetPlayRequestsForTesting();
    plain_.SetClickSound("click.wav", nullptr, SND_FILENAME);
    plain_.SetButtonCursor(LoadCursorA(nullptr, IDC_HAND));
    test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5});
    EXPECT_EQ(user::CurrentCursorShape(), user::CursorShape::Hand);
    test::ClickAt(plain_, {5, 5});
    // A press and its release make one request, not two.
    EXPECT_EQ(sound::PlayRequestCountForTesting(), 1);
    EXPECT_EQ(sound::LastPlayRequestForTesting().sound, "click.wav");
}

TEST_F(ImageButtonTest, SysColorChangeResetsEveryColourAndDropsTheSnapshot) {
    Open();
    // The snapshot is taken at the first see-through paint, while the
    // parent's fresh background still lies under the button.
    plain_.SetParentBackground(TRUE, FALSE);
    // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes the button along
    // with its parent.
    host_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    EXPECT_NE(plain_.m_snapDC.GetSafeHdc(), nullptr);
    // See-through: the parent's face, not the button's own colour.
    EXPECT_EQ(test::Pixel(plain_, W / 2, H / 2), GetSysColor(COLOR_BTNFACE));

    COLORREF face = RGB(1, 99, 7);
    test::SysColorChange change(COLOR_BTNFACE, face);
    // Nothing was pumped since the change, so the snapshot has to be dropped while the colour
    // message itself is handled.
    EXPECT_EQ(plain_.m_snapDC.GetSafeHdc(), nullptr);
    plain_.SetParentBackground(FALSE, TRUE);
    Settle();
    // The own background is now the new system face rather than NORMAL_BACK: the change discards
    // colours set by hand.
    EXPECT_EQ(test::Pixel(plain_, W / 2, H / 2), face);
}

TEST_F(ImageButtonTest, ManyPaintsLeaveTheObjectCountsAlone) {
    Open();
    HICON icon = test::SolidIcon(16, 16, RGB(255, 0, 0));
    last_.SetIcons(icon, reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0xFFFFFFFEu)));
    Settle();
    // Taken after a first paint, so that objects created once and then kept do not count as
    // growth.
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    for (int i = 0; i < 25; ++i) {
        last_.Invalidate();
        // The loop covers three ways of painting: at rest up to pass 9, focused from 10 to 19 and
        // disabled from 20 on.
        if (i == 10) last_.SetFocus();
        if (i == 20) last_.EnableWindow(FALSE);
        Settle();
    }
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

}  // namespace

namespace {

void Key(UINT vk) {
    user::InjectKey(WM_KEYDOWN, vk, 1);
    // Bits 30 and 31 say that the key was down and is being released; the low 1 is the repeat
    // count.
    user::InjectKey(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

TEST_F(ImageButtonTest, DropMenuOpensBelowTheButtonDrawnPressedAndPostsTheChoice) {
    Open();
    HMENU items = CreatePopupMenu();
    AppendMenuA(items, MF_STRING, 501, "First");
    AppendMenuA(items, MF_STRING, 502, "Second");
    HMENU root = CreatePopupMenu();
    // The button opens the popup inside root, not root itself, which is why the notification below
    // carries the handle of items.
    AppendMenuA(root, MF_POPUP, reinterpret_cast<UINT_PTR>(items), "Drop");
    plain_.SetDropMenu(root, *host_, FALSE);
    plain_.SetMenuNotify(*host_, WM_APP + 7, 77);

    bool sawOpen = false;
    COLORREF frameWhileOpen = 0;
    int step = 0;
    // The click does not return while the menu is open, so the keys must come from inside its
    // message loop. Only the first idle call sends them: two steps down reach "Second", and Return
    // picks 502.
    auto previous = user::SetIdleHook([&] {
        if (step == 0) {
            sawOpen = plain_.m_menuOpen != FALSE;
            // The focused button has its black frame on pixel 0, so (1, 1) is the first pixel that
            // tells pressed (shadow) from raised (highlight).
            frameWhileOpen = test::Pixel(plain_, 1, 1);
            Key(VK_DOWN);
            Key(VK_DOWN);
            Key(VK_RETURN);
        }
        ++step;
    });
    test::ClickAt(plain_, {5, 5});
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    user::SetIdleHook(previous);
    Settle();

    EXPECT_TRUE(sawOpen);
    EXPECT_EQ(frameWhileOpen, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_FALSE(plain_.m_menuOpen);
    ASSERT_EQ(host_->appMessages.size(), 1u);
    EXPECT_EQ(host_->appMessages[0].message, WM_APP + 7u);
    EXPECT_EQ(host_->appMessages[0].wParam, reinterpret_cast<WPARAM>(items));
    EXPECT_EQ(host_->appMessages[0].lParam, 77);
    // The menu command reaches the host with code 0, the value of BN_CLICKED, and is therefore
    // listed after the button's own click.
    EXPECT_EQ(host_->clicked, (std::vector<UINT>{PLAIN_ID, 502}));
    EXPECT_EQ(test::Pixel(plain_, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(ImageButtonTest, HoverEndsOnFocusLossCancelModeAndDeactivation) {
    const UINT endings[] = {WM_KILLFOCUS, WM_CANCELMODE, WM_ACTIVATE};
    for (UINT message : endings) {
        SCOPED_TRACE(message);
        Open();
        plain_.SetFlatLook(TRUE, TRUE);
        test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5});
        ASSERT_TRUE(plain_.m_hover);
        int faces = plain_.faces;
        plain_.SendMessage(message, message == WM_ACTIVATE ? WA_INACTIVE : 0, 0);
        Settle();
        EXPECT_FALSE(plain_.m_hover);
        // Exactly one repaint: the hover ends once, however it was ended.
        EXPECT_EQ(plain_.faces, faces + 1);
        // Destroys the window, which releases the three probes so that the next Open can bind them
        // again.
        host_.reset();
    }
}

TEST_F(ImageButtonTest, HoverNeedsAnActiveWindowUnlessAllowedWhileInactive) {
    Open();
    plain_.SetFlatLook(TRUE, TRUE);
    plain_.SetFlatOptions(TRUE, FALSE, FALSE, FALSE);
    user::InjectActivate(*host_, false);
    Settle();
    ASSERT_EQ(GetActiveWindow(), nullptr);
    test::MouseAt(plain_, WM_MOUSEMOVE, {5, 5});
    EXPECT_FALSE(plain_.m_hover);
    user::InjectActivate(*host_, true);
    Settle();
    ASSERT_NE(GetActiveWindow(), nullptr);
    // A fresh move is sent after activation, because the earlier one was ignored and left no hover
    // behind.
    test::MouseAt(plain_, WM_MOUSEMOVE, {6, 6});
    EXPECT_TRUE(plain_.m_hover);
}

TEST_F(ImageButtonTest, FlatButtonDrawsTheFocusRectangleOnlyWhenAskedTo) {
    Open();
    plain_.SetFlatLook(TRUE, FALSE);
    plain_.SetFocus();
    Settle();
    // A flat button has no black frame, so its focus rectangle would lie on row 3. The whole row
    // in face colour rules out the rectangle and any side frame.
    for (int x = 0; x < W; ++x) ASSERT_EQ(test::Pixel(plain_, x, 3), FOCUS_BACK) << x;
    plain_.SetFlatOptions(TRUE, TRUE, TRUE, TRUE);
    Settle();
    int dots = 0;
    for (int x = 3; x < W - 3; ++x) dots += test::Pixel(plain_, x, 3) != FOCUS_BACK;
    EXPECT_GT(dots, 0);
}

TEST_F(ImageButtonTest, PressShiftsTheCaptionByThePressStyleButNotInCheckMode) {
    struct Case {
        DWORD style;
        BYTE press;
        int dx, dy;
    };
    for (Case c : {Case{BS_PUSHBUTTON, PRESS_SHIFT_DIAGONAL, 1, 1}, Case{BS_PUSHBUTTON, PRESS_SHIFT_DOWN, 0, 2},
                   Case{BS_AUTOCHECKBOX, PRESS_SHIFT_DIAGONAL, 0, 0}}) {
        SCOPED_TRACE(c.press);
        Open(c.style);
        plain_.SetWindowText("Go");
        plain_.SetPressedShift(c.press, TRUE);
        // One face colour at rest and pressed, so the text's edges blend alike.
        plain_.SetHotColors(NORMAL_BACK, RGB(0, 0, 0), TRUE);
        plain_.SetFocusBackColor(NORMAL_BACK, TRUE);
        // Pressing takes the focus, so it is given beforehand; otherwise the frame and focus
        // rectangle would change between the two measurements.
        plain_.SetFocus();
        Settle();
        // Returns the leftmost and topmost caption pixels. The scan starts at 5 because the frames
        // fill pixels 0 to 2 and the focus rectangle lies on 4.
        auto caption = [&] {
            int left = W, top = H;
            for (int y = 5; y < H - 5; ++y) {
                for (int x = 5; x < W - 5; ++x) {
                    if (Near(test::Pixel(plain_, x, y), RGB(0, 0, 0), NORMAL_BACK)) {
                        left = std::min(left, x);
                        top = std::min(top, y);
                    }
                }
            }
            return std::make_pair(left, top);
        };
        auto rest = caption();
        test::MouseAt(plain_, WM_LBUTTONDOWN, {W / 2, H / 2}, MK_LBUTTON);
        auto pressed = caption();
        test::MouseAt(plain_, WM_LBUTTONUP, {W / 2, H / 2});
        // Only the difference from the resting position is compared, so the result does not depend
        // on the font or on where the text is centred.
        EXPECT_EQ(pressed.first, rest.first + c.dx);
        EXPECT_EQ(pressed.second, rest.second + c.dy);
        host_.reset();
    }
}

}  // namespace
