// What every test of the behaviour suite needs, on both systems: a working
// directory of its own (where fieldbus.dat lives), the application object
// with its resources, the seam's driver, and instruments behind the ports.
// On Linux the ports nobody set up lead nowhere; on Win32 they lead to the
// service's links, where nothing answers until a test opens an instrument.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/configurator_app.h"
#include "app/configurator_dlg.h"
#include "tests/support/instrument_line.h"
#include "tests/support/ui_driver.h"

namespace behaviour {

class BehaviourTest : public ::testing::Test {
protected:
    BehaviourTest();
    ~BehaviourTest() override;

    std::optional<std::vector<unsigned char>> ReadSettings() const;
    static std::vector<unsigned char> PortBytes(int port);

    // An instrument behind COMn, with the state given; the last one made for
    // a port replaces any before it.
    testsupport::HostileInstrument& Instrument(int port, sim::InstrumentState state = {});

    // The main dialog run modally under the script, as the application runs it.
    testui::Outcome RunMainDialog(const testui::Script& script, int generation = GEN_LEGACY);
    // The whole program: generation dialog, then main dialog.
    testui::Outcome RunProgram(const testui::Script& script);

    std::string dir_;
    std::string oldDir_;
    struct Ports;
    std::unique_ptr<Ports> ports_;
    CConfiguratorApp app_;
    testui::Driver driver_;
    std::vector<std::unique_ptr<testsupport::HostileInstrument>> instruments_;
    std::unique_ptr<CConfiguratorDlg> dlg_;
};

// Message boxes shown during the last run, texts only, in order.
std::vector<std::string> BoxTexts(const testui::Driver& driver);

}  // namespace behaviour
