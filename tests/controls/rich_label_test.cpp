/*
 * Checks CRichLabel in a host dialog on a headless display, mostly by reading back the pixels it
 * painted. A fixture test calls Open with a style and text, changes the label through its setters,
 * calls Settle so that pending timers and paints run, then searches the client area for an exact
 * colour. Time moves only when a test advances the display's clock, so blink phases are
 * repeatable. The plain TEST cases need no dialog: they call the format function, paint a gradient
 * into a memory bitmap, or use a label that has no window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/rich_label.h"
#include "platform/gdi/surface.h"
#include "tests/controls/host.h"
#include "tests/controls/recording_opener.h"

namespace {

constexpr WORD LABEL_ID = 1026;
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr int WIDTH = 200;
constexpr int HEIGHT = 40;

// Opens the label's protected state and drawing to the tests.
class LabelProbe : public CRichLabel {
public:
    using CRichLabel::m_blinkPhase;
    using CRichLabel::m_linkMode;
    using CRichLabel::m_logFont;
    using CRichLabel::m_notifyParent;
    using CRichLabel::m_transparent;
    using CRichLabel::PaintGradient;
};

// Bounding box and count of the pixels added. It starts inverted, so the first Add sets all four
// edges; with nothing added, count stays 0 and right stays -1, which is why tests check count
// before trusting the edges.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        ++count;
    }
};

class RichLabelTest : public ::testing::Test {
protected:
    void Open(DWORD style, const char* text = "Version 1.00") {
        // The item carries label_'s address, so the same C++ object serves each window a test
        // opens. Settings made on it before a second Open can still be in force afterwards.
        host_ = std::make_unique<test::HostDialog>(std::vector<test::HostItem>{
            {"Static", text, LABEL_ID, style, {20, 20, 20 + WIDTH, 20 + HEIGHT}, &label_}});
        host_->Open();
    }
    void Settle() { test::Pump(*host_); }
    // Matches the colour exactly over the whole WIDTH by HEIGHT client area, in client
    // coordinates. It neither pumps messages nor invalidates, so a test that expects a pending
    // change must call Settle first.
    Box Find(COLORREF color) {
        Box box;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (test::Pixel(label_, x, y) == color) box.Add(x, y);
            }
        }
        return box;
    }
    // Passing FALSE leaves the update region and background alone, so asking does not disturb the
    // paint being asked about.
    bool PaintPending() {
        RECT update;
        return GetUpdateRect(label_, &update, FALSE) != 0;
    }

    // Members are destroyed in reverse order: the host goes first, while the label it points to
    // still exists, and the display goes last.
    display::HeadlessDisplay screen_;
    LabelProbe label_;
    std::unique_ptr<test::HostDialog> host_;
};

TEST(RichLabelFormat, StyleAndTextChooseTheDrawTextFormat) {
    struct Case {
        DWORD style;
        const char* text;
        UINT format;
    };
    // The expected values are DT_ bits: 0x10 word break, 0x40 expand tabs, 0x20 single line, 0x04
    // vertical centre, 0x01 centre, 0x02 right. A tab adds 0x40, so left text goes from 0x10 to
    // 0x50. SS_CENTERIMAGE gives 0x25 and overrides both alignment and tab handling. A "\r\n" pair
    // drops that to plain 0x01, while a lone "\n" still counts as one line.
    const Case cases[] = {
        {SS_LEFT, "plain", 0x10},
        {SS_LEFT, "a\tb", 0x50},
        {SS_SIMPLE, "plain", 0x10},
        {SS_CENTER, "plain", 0x11},
        {SS_CENTER, "a\tb", 0x51},
        {SS_RIGHT, "plain", 0x12},
        {SS_LEFTNOWORDWRAP, "plain", 0x00},
        {SS_LEFTNOWORDWRAP, "a\tb", 0x40},
        {SS_LEFT | SS_CENTERIMAGE, "one line\twith tab", 0x25},
        {SS_RIGHT | SS_CENTERIMAGE, "two\r\nlines", 0x01},
        {SS_LEFT | SS_CENTERIMAGE, "lone\nnewline", 0x25},
        {SS_LEFT | SS_NOTIFY, "plain", 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CRichLabel::TextFormat(c.style, c.text), c.format) << std::hex << c.style;
    }
}

TEST_F(RichLabelTest, MainDialogsLabelIsTahomaTenPointBoldBlue) {
    Open(SS_LEFT, "Supported:\tV1.00 to V2.99");
    LOGFONT dialogFont{};
    // Before any setter runs, the label must already have taken over the dialog's font, so later
    // setters change single fields of that font.
    GetObjectA(reinterpret_cast<HGDIOBJ>(host_->SendMessage(WM_GETFONT)), sizeof(dialogFont),
               &dialogFont);
    EXPECT_STREQ(label_.m_logFont.lfFaceName, dialogFont.lfFaceName);
    EXPECT_EQ(label_.m_logFont.lfHeight, dialogFont.lfHeight);

    label_.SetFaceName("Tahoma", 0);
    label_.SetPointSize(10);
    // A COLORREF holds its bytes as 0x00BBGGRR, so 0xFF0000 is pure blue and equals BLUE.
    label_.SetForeColor(0xFF0000);
    label_.SetBold(TRUE);
    Settle();

    CFont tenPoint;
    // CreatePointFont counts in tenths of a point, so 100 here matches SetPointSize(10).
    tenPoint.CreatePointFont(100, "Tahoma");
    LOGFONT expected{};
    tenPoint.GetLogFont(&expected);
    EXPECT_STREQ(label_.m_logFont.lfFaceName, "Tahoma");
    EXPECT_EQ(label_.m_logFont.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(label_.m_logFont.lfHeight, expected.lfHeight);
    EXPECT_EQ(label_.m_logFont.lfWidth, expected.lfWidth);
    EXPECT_EQ(label_.m_logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(CRichLabel::TextFormat(label_.GetStyle(), "Supported:\tV1.00 to V2.99"), 0x50u);
    Box text = Find(BLUE);
    EXPECT_GT(text.count, 0);
    // The text must start in the top left corner; these bounds would fail if it were centred in
    // the 200 by 40 label.
    EXPECT_LT(text.top, 5);
    EXPECT_LT(text.left, 3);
}

TEST_F(RichLabelTest, CentreImageStyleCentresOneLineBothWays) {
    Open(SS_LEFT | SS_CENTERIMAGE, "Mid");
    label_.SetBold(TRUE);
    label_.SetPointSize(14);
    label_.SetForeColor(BLUE);
    Settle();
    Box text = Find(BLUE);
    ASSERT_GT(text.count, 0);
    // The style asks for SS_LEFT, yet the text is centred across as well, in line with the 0x25
    // format. The tolerances allow for glyph shapes that do not fill their cells evenly.
    EXPECT_NEAR((text.left + text.right) / 2.0, WIDTH / 2.0, 2.0);
    EXPECT_NEAR((text.top + text.bottom) / 2.0, HEIGHT / 2.0, 3.0);
}

TEST_F(RichLabelTest, ReliefCopyLiesOnePixelOffOverTheText) {
    for (BOOL lowerRight : {TRUE, FALSE}) {
        SCOPED_TRACE(lowerRight);
        Open(SS_CENTER, "Relief");
        // label_ survives from the previous pass, which left relief switched on, so it is turned
        // off before the plain text is measured.
        label_.SetRelief(FALSE, FALSE);
        label_.SetBold(TRUE);
        label_.SetPointSize(14);
        label_.SetForeColor(BLUE);
        Settle();
        Box plain = Find(BLUE);
        label_.SetReliefColor(RGB(255, 0, 0));
        label_.SetRelief(TRUE, lowerRight);
        Settle();
        Box relief = Find(RGB(255, 0, 0));
        ASSERT_GT(plain.count, 0);
        int shift = lowerRight ? 1 : -1;
        EXPECT_EQ(relief.left, plain.left + shift);
        EXPECT_EQ(relief.top, plain.top + shift);
        EXPECT_EQ(relief.right, plain.right + shift);
        EXPECT_EQ(relief.bottom, plain.bottom + shift);
        // An equal pixel count shows that the relief is drawn after the text: were the text on
        // top, it would hide part of the relief.
        EXPECT_EQ(relief.count, plain.count);
        // The text copy still shows where the relief does not cover it.
        EXPECT_GT(Find(BLUE).count, 0);
        // Ends this window before the next pass gives label_ another one.
        host_.reset();
    }
}

TEST_F(RichLabelTest, SolidBackgroundAndGradientFillTheWholeClientArea) {
    Open(SS_LEFT, "");
    label_.SetBackground(RGB(0, 128, 0), 0, FALSE);
    Settle();
    EXPECT_EQ(Find(RGB(0, 128, 0)).count, WIDTH * HEIGHT);

    label_.SetBackground(RGB(0, 0, 0), RGB(255, 255, 255), TRUE);
    Settle();
    EXPECT_EQ(test::Pixel(label_, 0, HEIGHT - 1), RGB(0, 0, 0));
    EXPECT_EQ(test::Pixel(label_, WIDTH - 1, HEIGHT - 1), test::Pixel(label_, WIDTH - 1, 0));
    // The 200 columns hold 100 bands of 2 pixels. The step is 255 * 256 / 100 = 652, so the last
    // band is 99 * 652 / 256 = 252 and the end colour 255 is not reached.
    EXPECT_EQ(test::Pixel(label_, WIDTH - 1, 0), RGB(252, 252, 252));

    // Going back to a solid colour must leave nothing of the gradient behind.
    label_.SetBackground(RGB(0, 0, 128), 0, FALSE);
    Settle();
    EXPECT_EQ(Find(RGB(0, 0, 128)).count, WIDTH * HEIGHT);
}

TEST(RichLabelGradient, BandsFollowTheFixedPointSteps) {
    struct Case {
        int width;
        int bands;
        int bandWidth;
    };
    // Each case gives a width with its expected band count and band width. At 300 the requested
    // 100 bands fit, 3 pixels each; at 50 the count drops to 50 so that a band keeps one pixel; at
    // 0 nothing is painted and the column loop does not run.
    for (Case c : {Case{300, 100, 3}, Case{50, 50, 1}, Case{1, 1, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.width);
        LabelProbe label;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(302, 10, 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        // A marker colour the gradient cannot produce, since its three channels are equal. It
        // shows which pixels PaintGradient left alone: the rectangle's bottom row and the column
        // just past its right edge.
        dc.FillSolidRect(0, 0, 302, 10, RGB(1, 2, 3));
        label.PaintGradient(&dc, CRect(0, 0, c.width, 10), RGB(0, 0, 0), RGB(255, 255, 255), 100);
        int divisor = std::max(c.bands, 1);
        // Steps are 8.8 fixed point. For width 50 the step is 65280 / 50 = 1305, and the last band
        // is 49 * 1305 / 256 = 249.
        int step = 255 * 256 / divisor;
        for (int x = 0; x < c.width; ++x) {
            int band = std::min(x / c.bandWidth, c.bands - 1);
            BYTE v = static_cast<BYTE>(band * step / 256);
            ASSERT_EQ(dc.GetPixel(x, 0) & 0xFFFFFF, RGB(v, v, v)) << "column " << x;
            ASSERT_EQ(dc.GetPixel(x, 8) & 0xFFFFFF, RGB(v, v, v)) << "column " << x;
            ASSERT_EQ(dc.GetPixel(x, 9) & 0xFFFFFF, RGB(1, 2, 3)) << "column " << x;
        }
        EXPECT_EQ(dc.GetPixel(c.width, 0) & 0xFFFFFF, RGB(1, 2, 3));
        // A bitmap must not be deleted while it is selected, and bitmap is destroyed before dc, so
        // the old one goes back in first.
        dc.SelectObject(old);
    }
}

TEST(RichLabelGradient, ThreeHundredPixelsBlackToWhite) {
    LabelProbe label;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(300, 4, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    label.PaintGradient(&dc, CRect(0, 0, 300, 4), RGB(0, 0, 0), RGB(255, 255, 255), 100);
    EXPECT_EQ(dc.GetPixel(3, 0) & 0xFFFFFF, RGB(2, 2, 2));
    // Column 296 is in band 98, and 98 * 652 / 256 = 249; column 297 opens band 99, the last, at
    // 252.
    EXPECT_EQ(dc.GetPixel(296, 0) & 0xFFFFFF, RGB(249, 249, 249));
    EXPECT_EQ(dc.GetPixel(297, 0) & 0xFFFFFF, RGB(252, 252, 252));
    EXPECT_EQ(dc.GetPixel(299, 0) & 0xFFFFFF, RGB(252, 252, 252));
    dc.SelectObject(old);
}

TEST_F(RichLabelTest, TextBlinkFollowsTheTimerWithoutRepaintingAtStart) {
    Open(SS_CENTER, "Blink");
    label_.SetForeColor(BLUE);
    Settle();
    label_.BlinkText(TRUE);
    // BlinkText begins in the off phase but requests no paint, so the blue text stays on screen.
    // The first tick therefore turns the phase on and looks like no change; the second is the
    // first to hide the text.
    EXPECT_FALSE(PaintPending());
    EXPECT_GT(Find(BLUE).count, 0);

    screen_.AdvanceClock(BLINK_INTERVAL_MS);
    Settle();
    EXPECT_TRUE(label_.m_blinkPhase);
    EXPECT_GT(Find(BLUE).count, 0);

    screen_.AdvanceClock(BLINK_INTERVAL_MS);
    Settle();
    EXPECT_FALSE(label_.m_blinkPhase);
    EXPECT_EQ(Find(BLUE).count, 0);
    // No background was set here, and the off-phase text comes out black.
    EXPECT_GT(Find(RGB(0, 0, 0)).count, 0);

    // Stopped with BlinkBackground(FALSE), the text keeps its off phase.
    label_.BlinkBackground(FALSE);
    screen_.AdvanceClock(5 * BLINK_INTERVAL_MS);
    // Forces a fresh paint, so the check below reads the stored phase and not pixels left from
    // earlier.
    label_.Invalidate();
    Settle();
    EXPECT_EQ(Find(BLUE).count, 0);

    label_.BlinkText(FALSE);
    // Stopping the blink restores the text colour but does not ask for a paint; the caller has to
    // invalidate.
    EXPECT_FALSE(PaintPending());
    label_.Invalidate();
    Settle();
    EXPECT_GT(Find(BLUE).count, 0);
}

TEST_F(RichLabelTest, OffPhaseTextTakesTheBackgroundBrushColourReliefKeepsItsOwn) {
    Open(SS_CENTER, "Blink");
    label_.SetForeColor(BLUE);
    label_.SetBackground(RGB(0, 128, 0), 0, FALSE);
    label_.SetReliefColor(RGB(255, 0, 0));
    label_.SetRelief(TRUE, TRUE);
    label_.BlinkText(TRUE);
    // BlinkText starts in the off phase without repainting, so this paint shows the off phase
    // without advancing the clock.
    label_.Invalidate();
    Settle();
    EXPECT_EQ(Find(BLUE).count, 0);
    EXPECT_GT(Find(RGB(255, 0, 0)).count, 0);
}

TEST_F(RichLabelTest, BackgroundBlinkShowsTheDialogFaceInItsOffPhase) {
    Open(SS_CENTER, "");
    label_.SetBackground(RGB(0, 128, 0), 0, FALSE);
    label_.BlinkBackground(TRUE);
    label_.Invalidate();
    Settle();
    EXPECT_EQ(Find(GetSysColor(COLOR_BTNFACE)).count, WIDTH * HEIGHT);
    screen_.AdvanceClock(BLINK_INTERVAL_MS);
    Settle();
    EXPECT_EQ(Find(RGB(0, 128, 0)).count, WIDTH * HEIGHT);
}

TEST_F(RichLabelTest, ClicksActByLinkModeAndNotifyFlag) {
    struct Case {
        const char* name;
        void (*setup)(CRichLabel&);
        std::vector<std::string> opened;
        bool notified;
    };
    // With no target set, the link opens the label's own text, and a mail link puts "mailto:" in
    // front whatever the text is. The setups act on one label_ object, so the last case, which
    // sets nothing, relies on the case before it having passed FALSE for the link.
    const Case cases[] = {
        {"web link opens the text", [](CRichLabel& l) { l.EnableWebLink(TRUE, FALSE); },
         {"http://example.org/x y"}, false},
        {"web link opens its target",
         [](CRichLabel& l) {
             l.EnableWebLink(TRUE, FALSE);
             l.SetLinkTarget("https://example.org/target");
         },
         {"https://example.org/target"}, false},
        {"mail link", [](CRichLabel& l) { l.EnableMailLink(TRUE, FALSE); },
         {"mailto:http://example.org/x y"}, false},
        {"notify instead of opening", [](CRichLabel& l) { l.EnableWebLink(TRUE, TRUE); }, {}, true},
        {"later call wins", [](CRichLabel& l) {
             l.EnableMailLink(TRUE, FALSE);
             l.EnableWebLink(TRUE, TRUE);
         }, {}, true},
        {"notify without link gets no click", [](CRichLabel& l) { l.EnableWebLink(FALSE, TRUE); },
         {}, false},
        {"no link", [](CRichLabel&) {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new opener per case means a new record; a case that starts no opener has no record
        // file, which reads as an empty list.
        test::RecordingOpener opener;
        Open(SS_LEFT, "http://example.org/x y");
        c.setup(label_);
        test::ClickAt(label_, {5, 5});
        EXPECT_EQ(opener.Arguments(), c.opened);
        ASSERT_EQ(host_->notifications.size(), c.notified ? 1u : 0u);
        if (c.notified) {
            EXPECT_EQ(host_->notifications[0].code, RLN_CLICKED);
            EXPECT_EQ(host_->notifications[0].idFrom, LABEL_ID);
            EXPECT_EQ(host_->notifications[0].hwndFrom, label_.GetSafeHwnd());
        }
        host_.reset();
    }
}

TEST_F(RichLabelTest, LinkModesSwitchTheNotifyStyle) {
    Open(SS_LEFT);
    label_.EnableWebLink(TRUE, FALSE);
    EXPECT_TRUE(label_.GetStyle() & SS_NOTIFY);
    // Switching off either kind of link clears the mode, even though the web link was the one
    // switched on.
    label_.EnableMailLink(FALSE, FALSE);
    EXPECT_FALSE(label_.GetStyle() & SS_NOTIFY);
    EXPECT_EQ(label_.m_linkMode, LINK_NONE);
}

TEST_F(RichLabelTest, TransparentModeAddsAndRemovesTheSeeThroughStyle) {
    Open(SS_LEFT);
    label_.SetTransparentMode(TRUE);
    EXPECT_TRUE(label_.GetExStyle() & WS_EX_TRANSPARENT);
    label_.SetTransparentMode(FALSE);
    EXPECT_FALSE(label_.GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_FALSE(label_.m_transparent);
}

TEST_F(RichLabelTest, TransparentLabelLeavesTheParentsPixels) {
    Open(SS_LEFT, "");
    label_.SetBackground(RGB(0, 128, 0), 0, FALSE);
    label_.SetTransparentMode(TRUE);
    Settle();
    EXPECT_EQ(Find(RGB(0, 128, 0)).count, 0);
    EXPECT_EQ(test::Pixel(label_, 5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(RichLabelTest, AngleSetsEscapementAndOrientationInTenths) {
    Open(SS_LEFT);
    label_.SetTextAngle(45, FALSE);
    EXPECT_EQ(label_.m_logFont.lfEscapement, 450);
    EXPECT_EQ(label_.m_logFont.lfOrientation, 450);
    Settle();
}

TEST_F(RichLabelTest, PaintsReleaseWhatTheyCreate) {
    Open(SS_LEFT, "Gradient");
    label_.SetBackground(RGB(0, 0, 0), RGB(255, 0, 0), TRUE);
    // Paints once before counting, so that objects kept from the set-up and first paint belong to
    // the baseline and only growth per paint shows up.
    Settle();
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    for (int i = 0; i < 10; ++i) {
        label_.RedrawWithParent();
        Settle();
    }
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

TEST(RichLabelUnattached, SettersStoreTheirValuesAndDrawNothing) {
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    {
        LabelProbe label;
        label.SetCaption("ignored").SetForeColor(BLUE).SetBold(TRUE).SetPointSize(12);
        label.EnableWebLink(TRUE, TRUE).SetTransparentMode(TRUE).BlinkText(TRUE);
        label.SetFaceName("An Extremely Long Face Name Beyond Thirty-One", 0);
        // lfFaceName has 32 characters including the terminator, so a longer name is cut to 31.
        EXPECT_EQ(std::strlen(label.m_logFont.lfFaceName), 31u);
        EXPECT_EQ(std::string(label.m_logFont.lfFaceName), "An Extremely Long Face Name Bey");
        EXPECT_EQ(label.m_logFont.lfWeight, FW_BOLD);
        EXPECT_EQ(label.m_linkMode, LINK_WEB);
        EXPECT_TRUE(label.m_notifyParent);
        EXPECT_EQ(label.GetSafeHwnd(), nullptr);
    }
    // Counted after the inner block, so the label's destructor has already run.
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

}  // namespace

namespace {

TEST_F(RichLabelTest, OwnCursorShowsOnlyWhileALinkLetsTheMouseIn) {
    Open(SS_LEFT);
    label_.SetControlCursor(LoadCursorA(nullptr, IDC_HAND));
    // A static without SS_NOTIFY lets the mouse through to its parent, so the label's own cursor
    // is not used until a link adds that style.
    test::MouseAt(label_, WM_MOUSEMOVE, {5, 5});
    EXPECT_NE(user::CurrentCursorShape(), user::CursorShape::Hand);
    label_.EnableWebLink(TRUE, FALSE);
    test::MouseAt(label_, WM_MOUSEMOVE, {6, 6});
    EXPECT_EQ(user::CurrentCursorShape(), user::CursorShape::Hand);
}

TEST_F(RichLabelTest, CaptionSetsTheWindowTextAndRepaints) {
    Open(SS_LEFT, "");
    label_.SetForeColor(BLUE).SetBold(TRUE).SetPointSize(14);
    Settle();
    EXPECT_EQ(Find(BLUE).count, 0);
    label_.SetCaption("Shown");
    CString text;
    label_.GetWindowText(text);
    EXPECT_EQ(text, "Shown");
    // No Settle comes before this, so SetCaption itself must have painted the new text.
    EXPECT_GT(Find(BLUE).count, 0);
}

TEST_F(RichLabelTest, SysColorChangeRemakesTheDefaultBackground) {
    Open(SS_LEFT, "");
    Settle();
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    COLORREF face = RGB(3, 77, 150);
    test::SysColorChange change(COLOR_BTNFACE, face);
    Settle();
    EXPECT_EQ(test::Pixel(label_, 5, 5), face);
    // The brush for the old face colour must be released when the new one is made, leaving the
    // count unchanged.
    EXPECT_EQ(gdi::LiveObjectCounts().brushes, before.brushes);
}

}  // namespace
