// Timers on the display's clock.
#include "tests/user/support.h"

namespace usertest {
namespace {

using TimerTest = UserTest;

TEST_F(TimerTest, TicksComeEveryPeriodWhileTheLoopWaits) {
    HWND w = MakeTop(0, 0, 10, 10);
    ASSERT_EQ(SetTimer(w, 7, 500, nullptr), 7u);
    std::vector<DWORD> times;
    MSG msg;
    // With nothing queued, GetMessageA waits through the display, which adds the wait to its
    // clock. The clock starts at 1000, so the ticks fall at 1500, 2000 and 2500 without real time
    // passing.
    while (times.size() < 3 && GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == w) {
            EXPECT_EQ(msg.wParam, 7u);
            times.push_back(msg.time);
        }
        DispatchMessageA(&msg);
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], 1500u);
    EXPECT_EQ(times[1] - times[0], 500u);
    EXPECT_EQ(times[2] - times[1], 500u);
    EXPECT_EQ(Count(WM_TIMER, w), 3);
    EXPECT_EQ(display.stalls, 0);
}

TEST_F(TimerTest, ALateTimerFiresOnceAndAKilledOneNotAtAll) {
    HWND w = MakeTop(0, 0, 10, 10);
    SetTimer(w, 1, 100, nullptr);
    SetTimer(w, 2, 100, nullptr);
    // Fifty periods of 100 ms go by unserved, yet missed periods do not pile up: one tick is
    // delivered.
    display.now += 5000;
    KillTimer(w, 2);
    Pump();
    EXPECT_EQ(Count(WM_TIMER, w), 1);
    EXPECT_EQ(Log().back().wParam, 1u);
    EXPECT_FALSE(KillTimer(w, 2));
}

int g_ticks = 0;
void CALLBACK Tick(HWND, UINT msg, UINT_PTR, DWORD) {
    if (msg == WM_TIMER) ++g_ticks;
}

TEST_F(TimerTest, CallbacksRunFromDispatchAndWindowsTakeTheirTimersAlong) {
    g_ticks = 0;
    // Without a window the system picks the id, so the returned value is the one to kill.
    UINT_PTR id = SetTimer(nullptr, 0, 50, Tick);
    ASSERT_NE(id, 0u);
    HWND w = MakeTop(0, 0, 10, 10);
    SetTimer(w, 3, 50, nullptr);
    DestroyWindow(w);
    // 60 ms is past the first period of 50 but short of the second at 100, hence exactly one tick.
    display.now += 60;
    Pump();
    EXPECT_EQ(g_ticks, 1);
    EXPECT_EQ(Count(WM_TIMER), 0) << "a destroyed window's timer ticked";
    KillTimer(nullptr, id);
}

}  // namespace
}  // namespace usertest
