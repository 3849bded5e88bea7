// The tooltip control as buttons use it: created with a parent and style 0,
// switched off, given a width, fed mouse messages, and never shown.
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

constexpr WORD kButton = 10;

class ToolTipTest : public DialogTest {
protected:
    void SetUp() override { items = {Item("Button", "Tip", kButton, 10, 10, 50, 14, BS_PUSHBUTTON)}; }
};

TEST_F(ToolTipTest, AcceptsItsMessagesAndShowsNothingWithoutATool) {
    HWND tip = nullptr;
    Run(display::Script()
            .Do([&](display::Driver& d) {
                HWND button = d.Control(kButton);
                tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0, 0, 0, 0, 0, button, nullptr, nullptr, nullptr);
                ASSERT_NE(tip, nullptr);
                SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
                // A new tooltip has no width limit and reports that as -1; the 400 set here is
                // what the next call gets back.
                EXPECT_EQ(SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 400), -1);
                EXPECT_EQ(SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 300), 400) << "answers the previous width";
                SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
                // Each message is relayed as if the button had received it at client point 5,5. No
                // TTM_ADDTOOL was sent before, so no tool matches the button's window and the
                // tooltip has nothing to show, although it is active by now.
                for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}) {
                    MSG msg{button, message, 0, MAKELPARAM(5, 5), 0, {}};
                    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
                }
                EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
                // The clock moves on three seconds and the queue is pumped, so a show timer
                // started by the relayed messages would have run before visibility is checked.
                d.Display().AdvanceClock(3000);
                d.Pump();
                EXPECT_FALSE(IsWindowVisible(tip));
                DestroyWindow(tip);
            }));
}

}  // namespace
}  // namespace stdctl_test
