// Closing the port gives back what it held when the serial port class
// opened it, time-outs included. Under Wine each open of a port starts from
// the same time-outs, and only a handle on that same open port sees what
// became of them: a second handle, which outlives the class's, looks. COM10:
// an instrument that never answers (scripts/wine-test).
#include <gtest/gtest.h>

#include "device/serial_port.h"
#include "tests/wine/port_state.h"

namespace {

constexpr char kSystemName[] = "\\\\.\\COM10";

std::string StateThrough(HANDLE h) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts{};
    EXPECT_TRUE(GetCommState(h, &dcb) && GetCommTimeouts(h, &timeouts)) << "error " << GetLastError();
    return winetest::StateText(dcb, timeouts);
}

TEST(PortUnderWine, ClosingGivesBackTheLineSettingsAndTimeoutsAsFound) {
    ASSERT_TRUE(winetest::LeaveForeignState(kSystemName)) << "error " << GetLastError();
    const std::string found = winetest::PortStateText(kSystemName);
    HANDLE hSecond = nullptr;
    {
        CSerialPort port;
        port.SetPortNumber(10);
        ASSERT_EQ(port.Open(), 1);
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), port.m_hComm, GetCurrentProcess(), &hSecond, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS));
        EXPECT_NE(StateThrough(hSecond), found) << "the port is set for the instrument while open";
    }
    EXPECT_EQ(StateThrough(hSecond), found);
    CloseHandle(hSecond);
}

}  // namespace
