// What every test of the program needs: its own working directory (where
// fieldbus.dat lives), the six ports pointed at nothing unless a test puts
// a simulated instrument behind one, the application object with its
// resources, and the headless driver.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/configurator_app.h"
#include "app/configurator_dlg.h"
#include "platform/display/driver.h"
#include "tests/support/port_env.h"
#include "tests/support/simulated_instrument.h"

namespace apptest {

class ConfiguratorTest : public ::testing::Test {
protected:
    ConfiguratorTest();
    ~ConfiguratorTest() override;

    // The settings file's bytes; nullopt when there is none.
    std::optional<std::vector<unsigned char>> ReadSettings() const;
    void WriteSettings(const std::vector<unsigned char>& bytes) const;
    static std::vector<unsigned char> PortBytes(int port);

    // A simulated instrument behind COMn, with the state given.
    testsupport::SimulatedInstrument& Instrument(int port, sim::InstrumentState state = {});

    // The main dialog run modally under the script, as the application runs it.
    display::Outcome RunMainDialog(const display::Script& script, int generation = GEN_LEGACY);
    // The whole program: generation dialog, then main dialog.
    display::Outcome RunProgram(const display::Script& script);

    // Runs step in a child process as an unprivileged user ("nobody" when
    // the tests run as root, which ignores permissions), so that the files'
    // permissions decide. Success when the child ended with no failed
    // expectation. Before it, a test skips with UnprivilegedUserMissing()
    // when that is not empty.
    testing::AssertionResult RunUnprivileged(const std::function<void()>& step);
    std::string UnprivilegedUserMissing() const;

    std::string dir_;
    std::string oldDir_;
    std::vector<std::unique_ptr<testsupport::ScopedPortPath>> noPorts_;
    CConfiguratorApp app_;
    display::Driver driver_;
    std::vector<std::unique_ptr<testsupport::SimulatedInstrument>> instruments_;
    // The dialog of the last RunMainDialog, kept for its members.
    std::unique_ptr<CConfiguratorDlg> dlg_;
};

// Focuses the port list and moves its selection down by steps with the
// arrow key, as a user picks a port (each step is a CBN_SELCHANGE).
display::Script& PickPortWithKeys(display::Script& script, int steps);

// Message boxes shown during the last run, texts only, in order.
std::vector<std::string> BoxTexts(const display::Driver& driver);

}  // namespace apptest
