// The simulated instrument behind a COM port number, for tests of anything
// that opens a port: pages, dialogs, the whole program. Link fb_sim.
//
//   testsupport::SimulatedInstrument sim(1);           // COM1, PROFIBUS card at 255
//   sim.instrument().SetKind(FIELDBUS_DEVICENET);
//   sim.instrument().SetParameter(sim::kRegNodeAddress, 7);
//   sim.instrument().SetFault({sim::Fault::Silent});   // no answers from now on
//   sim.server().Vanish();  ...  sim.server().Reappear();
//
// FIELDBUS_COMn names a symbolic link that follows the pseudo-terminal, so
// the port stays the same across Vanish and Reappear; the variable is
// restored when the object goes.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "sim/pty_server.h"
#include "tests/support/port_env.h"

namespace testsupport {

class SimulatedInstrument {
public:
    explicit SimulatedInstrument(int port = 1, sim::ServerOptions options = {})
        : server_(WithLink(std::move(options), port)), env_(port, server_.Path()) {}

    sim::Instrument& instrument() { return server_.instrument(); }
    sim::PtyServer& server() { return server_; }

private:
    static sim::ServerOptions WithLink(sim::ServerOptions options, int port) {
        static std::atomic<int> serial{0};
        if (options.link.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            options.link = std::string(tmp && *tmp ? tmp : "/tmp") + "/fieldbus-COM" + std::to_string(port) + "-" +
                           std::to_string(getpid()) + "-" + std::to_string(serial++);
        }
        return options;
    }

    sim::PtyServer server_;
    ScopedPortPath env_;
};

}  // namespace testsupport
