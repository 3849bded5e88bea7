// The standard message box: buttons and answers per style, size from the
// text, the icon, and what tests can observe of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

using display::Driver;
using display::Script;

class MessageBoxTest : public ::testing::Test {
protected:
    Driver driver;

    // MessageBoxA does not return until the box is answered, so it runs as the body while the
    // script works on the box. The id of the button becomes Outcome::result.
    display::Outcome Show(const Script& script, const char* text, UINT style, const char* caption = "FieldBus",
                          HWND owner = nullptr) {
        return driver.Run(script, [=] { return static_cast<INT_PTR>(MessageBoxA(owner, text, caption, style)); });
    }

    // The open box's client size.
    static SIZE BoxSize(Driver& d) {
        // Use it only while a box is open. A client rectangle starts at 0,0, so right and bottom
        // are the size.
        RECT rc{};
        GetClientRect(d.CurrentMessageBox()->window, &rc);
        return {rc.right, rc.bottom};
    }
};

struct Answer {
    const char* name;
    UINT style;
    // The exact set: a button that is not listed here must not exist in the box.
    std::vector<int> buttons;
    UINT key;       // pressed once the box is up
    INT_PTR result;  // 0: the key does not close the box (then Esc or IDYES)
};

TEST_F(MessageBoxTest, ButtonsAndKeysFollowTheStyle) {
    // Esc needs a button to stand for it: Cancel where there is one, or OK where it is the only
    // button. Yes/No has neither, so the key leaves the box open. The MB_DEFBUTTON flags count by
    // position, so MB_DEFBUTTON2 in a Yes/No box makes No the default.
    const Answer cases[] = {
        {"OK: Enter", MB_OK, {IDOK}, VK_RETURN, IDOK},
        {"OK: Esc answers OK", MB_OK | MB_ICONERROR, {IDOK}, VK_ESCAPE, IDOK},
        {"OK: Space on the focused button", MB_OK, {IDOK}, VK_SPACE, IDOK},
        {"OK/Cancel: Esc", MB_OKCANCEL, {IDOK, IDCANCEL}, VK_ESCAPE, IDCANCEL},
        {"Yes/No: Enter takes the first", MB_YESNO, {IDYES, IDNO}, VK_RETURN, IDYES},
        {"Yes/No: second default", MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, VK_RETURN, IDNO},
        {"Yes/No: Esc does nothing", MB_YESNO, {IDYES, IDNO}, VK_ESCAPE, 0},
        {"Yes/No/Cancel: Esc", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, VK_ESCAPE, IDCANCEL},
        {"Retry/Cancel", MB_RETRYCANCEL | MB_ICONWARNING, {IDRETRY, IDCANCEL}, VK_RETURN, IDRETRY},
        {"Abort/Retry/Ignore: third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE},
         VK_RETURN, IDIGNORE},
    };
    for (const Answer& c : cases) {
        Script script;
        script.WaitForMessageBox().Do([&](Driver& d) {
            HWND box = d.CurrentMessageBox()->window;
            // All seven ids are tried for every style, so a button too many is caught as well as a
            // missing one.
            for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
                bool wanted = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
                EXPECT_EQ(GetDlgItem(box, id) != nullptr, wanted) << c.name << ", button " << id;
            }
        });
        script.Key(c.key);
        // The key should have left the box open, so it is answered here. If the key had closed it
        // after all, this step would find the body already ended and the run would fail.
        if (c.result == 0) script.AnswerMessageBox(IDYES);
        display::Outcome run = Show(script, "Question", c.style);
        ASSERT_TRUE(run.ok) << c.name << ": " << run.failure;
        // A case with 0 expects the answer given by the extra step, so it ends with IDYES.
        EXPECT_EQ(run.result, c.result ? c.result : IDYES) << c.name;
    }
}

TEST_F(MessageBoxTest, SizeFollowsTheText) {
    SIZE shortBox{}, longBox{}, tallBox{}, hugeBox{}, titledBox{};
    // The size has to be taken inside the script, while the box is up; Enter then closes it. A
    // failed ASSERT in here leaves only the lambda, with the size still at zero.
    auto measure = [&](const char* text, SIZE* size, const char* caption = "FieldBus") {
        display::Outcome run = Show(Script().WaitForMessageBox().Do([&](Driver& d) { *size = BoxSize(d); }).Key(VK_RETURN),
                                    text, MB_OK, caption);
        ASSERT_TRUE(run.ok) << run.failure;
    };
    measure("No device found", &shortBox);
    // Longer, but still below the wrapping width: this box has to grow sideways only, as the equal
    // heights below require.
    measure("Device does not support FieldBus feature. Check the card fitted in the instrument.", &longBox);
    measure("one\ntwo\nthree\nfour", &tallBox);
    std::string huge(600, 'w');
    // Puts a blank at 7, 15, 23 and so on up to 599, which makes 75 words of seven letters and
    // gives the text places to wrap.
    for (std::size_t i = 7; i < huge.size(); i += 8) huge[i] = ' ';
    measure(huge.c_str(), &hugeBox);
    // The desktop's title bar must show the whole caption of a short box.
    measure("No device found", &titledBox, "fieldbus-configurator");

    EXPECT_GT(longBox.cx, shortBox.cx);
    EXPECT_EQ(longBox.cy, shortBox.cy);
    EXPECT_GT(tallBox.cy, shortBox.cy);
    // Long text wraps at half the screen's width instead of growing further.
    EXPECT_LE(hugeBox.cx, 1024 / 2 + 2 * 11 + 10);
    // As the width is capped, the 75 words have to take more lines than the four of the tall box.
    EXPECT_GT(hugeBox.cy, tallBox.cy);
    // Both boxes show the same text, so the extra width can come only from the longer caption.
    EXPECT_GT(titledBox.cx, shortBox.cx);
    EXPECT_GE(titledBox.cx, 250);
}

TEST_F(MessageBoxTest, DrawsTheIconOfTheStyle) {
    // Points of the 32-pixel icon (its top-left at the margin) that lie well
    // inside one colour of each shape.
    struct IconCase {
        UINT style;
        POINT at;
        COLORREF color;
    };
    const IconCase cases[] = {
        {MB_ICONERROR, {16, 5}, RGB(255, 0, 0)},        // the red disc
        {MB_ICONERROR, {16, 16}, RGB(255, 255, 255)},   // where the white cross meets
        {MB_ICONWARNING, {8, 27}, RGB(255, 255, 0)},    // the yellow triangle
        {MB_ICONWARNING, {16, 14}, RGB(0, 0, 0)},       // its black bar
        {MB_ICONINFORMATION, {16, 20}, RGB(0, 0, 255)}, // the blue i
        {MB_ICONQUESTION, {16, 24}, RGB(0, 0, 255)},    // the question mark's dot
        {MB_OK, {16, 16}, GetSysColor(COLOR_BTNFACE)},   // no icon
    };
    for (const IconCase& c : cases) {
        // Starts as a value that is no colour, so a step that did not read the pixel cannot pass
        // for a match.
        COLORREF seen = CLR_INVALID;
        display::Outcome run = Show(Script()
                                        .WaitForMessageBox()
                                        .Do([&](Driver& d) {
                                            // The icon begins 11 pixels in from the left and the
                                            // top, so its point 16,5 is read at 27,16 of the
                                            // client area.
                                            seen = d.Pixel(d.CurrentMessageBox()->window, POINT{11 + c.at.x, 11 + c.at.y});
                                        })
                                        .Key(VK_RETURN),
                                    "X", c.style);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(seen, c.color) << "style " << c.style << " at " << c.at.x << "," << c.at.y;
    }
}

// Modal over its owner: declared a fixed-size dialog of the owner to the
// desktop, kept in front of it, with the keyboard until it closes.
TEST_F(MessageBoxTest, IsModalOverItsOwnerAndLogged) {
    // The owner has a minimize box but no maximize box, so the checks below can tell its flags
    // apart from those of the message box, which has neither.
    HWND owner = CreateWindowExA(0, WC_DIALOG, "Main", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    // The owner must be active beforehand, so that there is a window for the keyboard to come back
    // to when the box closes.
    SetActiveWindow(owner);
    Script script;
    script.WaitForMessageBox().Do([&](Driver& d) {
        auto box = d.CurrentMessageBox();
        const auto* boxNative = d.Display().Find(box->window);
        const auto* ownerNative = d.Display().Find(owner);
        // Leaves the step here if either window is unknown to the desktop, before the pointers are
        // used.
        ASSERT_TRUE(boxNative && ownerNative);
        EXPECT_TRUE(boxNative->info.dialog);
        EXPECT_EQ(boxNative->info.owner, owner);
        EXPECT_FALSE(boxNative->info.minimizeBox || boxNative->info.maximizeBox || boxNative->info.sizable);
        EXPECT_FALSE(ownerNative->info.dialog) << "a window of its own, not anybody's dialog";
        EXPECT_TRUE(ownerNative->info.minimizeBox);
        EXPECT_FALSE(ownerNative->info.maximizeBox);
        EXPECT_EQ(d.Display().Activated(), box->window) << "the box has the keyboard";
        // Raising the owner keeps the box in front of it.
        SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        std::vector<HWND> order = user::TopLevelWindows();
        // The list runs from front to back, so the smaller index is the window nearer the front.
        auto at = [&](HWND w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
        EXPECT_LT(at(box->window), at(owner));
        EXPECT_EQ(box->text, "Upload Fail");
        // MB_OK is 0, so the style is the icon flag alone.
        EXPECT_EQ(box->style, MB_ICONERROR);
        EXPECT_EQ(box->owner, owner);
        EXPECT_EQ(d.Text(box->window), "FieldBus");
        // Being disabled is what keeps input from the owner. It has to be enabled again once the
        // box closes, which is checked after the run.
        EXPECT_FALSE(IsWindowEnabled(owner));
        // Centred on the owner.
        RECT boxRect{}, ownerRect{};
        GetWindowRect(box->window, &boxRect);
        GetWindowRect(owner, &ownerRect);
        // Halving a whole-number sum can drop half a pixel, hence the tolerance of 1. Only the
        // horizontal centre is compared.
        EXPECT_NEAR((boxRect.left + boxRect.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
    });
    script.AnswerMessageBox(IDOK);
    display::Outcome run = Show(script, "Upload Fail", MB_ICONERROR, "FieldBus", owner);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(driver.Display().Activated(), owner) << "the keyboard came back to the owner";
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].result, IDOK);
    // The entry stays in the log after the box has closed, but its window is cleared, as the
    // handle no longer names one.
    EXPECT_EQ(driver.MessageBoxes()[0].window, nullptr);
    DestroyWindow(owner);
}

TEST_F(MessageBoxTest, WithoutCaptionIsTitledError) {
    // Windows titles a box Error when the caption is null. The wait looks the window up by that
    // title, so a box titled otherwise would end the run as a wait in vain.
    display::Outcome run = Show(Script()
                                    .WaitForWindow("Error")
                                    .Do([](Driver& d) { EXPECT_EQ(d.CurrentMessageBox()->caption, "Error"); })
                                    .Key(VK_RETURN),
                                "Invalid Serial Port", MB_ICONERROR, nullptr);
    ASSERT_TRUE(run.ok) << run.failure;
}

}  // namespace
