/*
 * Checks the colours a static field paints with and the lifetime of its background brush. The
 * fixture opens the field in a dialog on a headless display, and the tests set colours, pump
 * messages and then read pixels back. Counts of live GDI objects, taken before and after, show
 * whether a brush was leaked or released.
 */
#include <gtest/gtest.h>

#include "pages/color_field.h"
#include "platform/gdi/surface.h"
#include "tests/controls/host.h"

namespace {

constexpr WORD FIELD_ID = 1018;
constexpr COLORREF YELLOW = RGB(250, 250, 0);

class ColorFieldTest : public ::testing::Test {
protected:
    void Open() {
        host_ = std::make_unique<test::HostDialog>(std::vector<test::HostItem>{
            {"Static", "V2.31", FIELD_ID, SS_LEFT, {10, 10, 110, 30}, &field_}});
        host_->Open();
    }
    // The control spans 10..110 by 10..30 in the dialog, so these loops visit all of its 100 by 20
    // pixels. Only exact matches count.
    int Count(COLORREF color) {
        int n = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) n += test::Pixel(field_, x, y) == color;
        }
        return n;
    }

    display::HeadlessDisplay screen_;
    CColorField field_;
    // Declared last and so destroyed first, while the field and the display it uses still exist.
    std::unique_ptr<test::HostDialog> host_;
};

TEST_F(ColorFieldTest, WithoutBackColourTheDialogsColoursApplyWhateverTheTextColour) {
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    Open();
    field_.SetTextColor(RGB(255, 0, 0));
    test::Pump(*host_);
    EXPECT_EQ(test::Pixel(field_, 99, 19), GetSysColor(COLOR_BTNFACE));
    // Without a back colour the red text colour has no effect either, and no brush is made.
    EXPECT_EQ(Count(RGB(255, 0, 0)), 0);
    EXPECT_GT(Count(GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_EQ(gdi::LiveObjectCounts().brushes, before.brushes);
}

TEST_F(ColorFieldTest, YellowOnBlackCoversTheWholeControl) {
    Open();
    // In a COLORREF the low byte is red: 0x00FAFA is red 250, green 250, blue 0, the same value as
    // YELLOW.
    field_.SetTextColor(0x00FAFA);
    field_.SetBackColor(0);
    test::Pump(*host_);
    EXPECT_GT(Count(YELLOW), 0);
    EXPECT_EQ(Count(GetSysColor(COLOR_BTNFACE)), 0);
    EXPECT_EQ(test::Pixel(field_, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(test::Pixel(field_, 99, 19), RGB(0, 0, 0));
}

TEST_F(ColorFieldTest, SetTextRepaintsWithTheNewText) {
    Open();
    field_.SetTextColor(0x00FAFA);
    field_.SetBackColor(0);
    test::Pump(*host_);
    int before = Count(YELLOW);
    field_.SetText("V2.31 build 1234");
    test::Pump(*host_);
    CString text;
    field_.GetWindowText(text);
    EXPECT_EQ(text, "V2.31 build 1234");
    // The longer text must cover more pixels, which shows that it was painted and not merely
    // stored.
    EXPECT_GT(Count(YELLOW), before);
}

TEST_F(ColorFieldTest, OneBrushAtATimeReleasedWithTheWindowAndNeverTwice) {
    Open();
    // Counted after opening, so that objects belonging to the dialog do not blur the comparison.
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    field_.SetBackColor(RGB(0, 0, 255));
    field_.SetBackColor(RGB(0, 255, 0));
    // The second colour replaces the first brush; keeping both would give a difference of two.
    EXPECT_EQ(gdi::LiveObjectCounts().brushes, before.brushes + 1);
    test::Pump(*host_);
    EXPECT_EQ(test::Pixel(field_, 99, 19), RGB(0, 255, 0));
    host_->DestroyWindow();
    EXPECT_EQ(gdi::LiveObjectCounts().brushes, before.brushes);
}

TEST(ColorFieldLifetime, BrushMadeWithoutAWindowGoesWithTheObject) {
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    {
        CColorField field;
        field.SetBackColor(RGB(1, 2, 3));
        field.SetBackColor(RGB(4, 5, 6));
        // No window exists here, so no window message can release the brush and the destructor has
        // to.
        EXPECT_EQ(gdi::LiveObjectCounts().brushes, before.brushes + 1);
    }
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

}  // namespace

namespace {

TEST(ColorFieldLifetime, DestroyedWindowLeavesNothingForTheDestructorToDelete) {
    display::HeadlessDisplay screen;
    auto field = std::make_unique<CColorField>();
    test::HostDialog host({{"Static", "x", FIELD_ID, SS_LEFT, {0, 0, 50, 20}, field.get()}});
    host.Open();
    field->SetBackColor(RGB(9, 9, 9));
    host.DestroyWindow();
    // A handle the field once held may now name another brush.
    HBRUSH other = CreateSolidBrush(RGB(7, 7, 7));
    // The window's end has already released the field's brush. A second delete through a stale
    // handle could hit the new brush, and the type check below would then fail.
    field.reset();
    EXPECT_EQ(GetObjectType(other), OBJ_BRUSH);
    DeleteObject(other);
}

}  // namespace
