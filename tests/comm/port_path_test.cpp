#include "platform/comm/port_path.h"

#include <gtest/gtest.h>

#include "tests/support/port_env.h"

namespace {

TEST(PortPath, DefaultsToTheMatchingTtySDevice) {
    unsetenv("FIELDBUS_COM3");
    unsetenv("FIELDBUS_COM12");
    EXPECT_EQ(comm::ResolvePortName("COM1"), "/dev/ttyS0");
    EXPECT_EQ(comm::ResolvePortName("COM3"), "/dev/ttyS2");
    EXPECT_EQ(comm::ResolvePortName("COM12"), "/dev/ttyS11");
    EXPECT_EQ(comm::ResolvePortName("\\\\.\\COM12"), "/dev/ttyS11") << "the device namespace, as for COM10 and up";
}

TEST(PortPath, EnvironmentNamesTheDevice) {
    testsupport::ScopedPortPath usb(1, "/dev/ttyUSB0");
    testsupport::ScopedPortPath empty(2, "");
    EXPECT_EQ(comm::ResolvePortName("COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(comm::ResolvePortName("COM2"), "/dev/ttyS1") << "an empty variable counts as unset";
}

TEST(PortPath, RejectsWhatIsNotComAndANumber) {
    for (const char* name : {"", "COM", "COM0", "COM01", "COM1x", "LPT1", "com1", "\\\\.\\", "\\\\.\\LPT1", "/dev/ttyS0"})
        EXPECT_EQ(comm::ResolvePortName(name), "") << name;
    EXPECT_EQ(comm::ResolvePortName(nullptr), "");
}

}  // namespace
