// The simulated instrument on a pseudo-terminal, served by a background
// thread: what tests, the benchmarks and fieldbus-sim use in place of the
// real instrument.
//
//   sim::PtyServer server({.state = {.address = 63, .kind = FIELDBUS_DEVICENET}});
//   setenv("FIELDBUS_COM1", server.Path().c_str(), 1);   // then open port 1
//   server.instrument().SetParameter(sim::kRegNodeAddress, 12);
//   server.instrument().SetFault({sim::Fault::BadCrc, 2});  // next two replies damaged
//   server.Vanish();    // the device is gone: open ports fail at once
//   server.Reappear();  // a new pseudo-terminal; Path() follows it
//
// With a link path, Path() is that symbolic link, kept pointing at the
// current pseudo-terminal (removed while vanished), so a port variable set
// once stays valid across Vanish/Reappear. All members are thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <thread>

#include "sim/instrument.h"
#include "sim/line_server.h"

namespace sim {

struct ServerOptions {
    InstrumentState state;
    FaultPlan fault;
    LineOptions line;
    std::string link;  // optional stable symbolic link to the current device
};

class PtyServer {
public:
    // Throws std::runtime_error when no pseudo-terminal can be had or the link cannot be made.
    explicit PtyServer(ServerOptions options = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // The path to open: the link when there is one, else the current device.
    std::string Path() const;
    // The current pseudo-terminal's slave side; empty while vanished.
    std::string DevicePath() const;
    Instrument& instrument() { return instrument_; }
    // What the line has carried since construction, across Vanish and Reappear.
    LineTally Tally() const { return ledger_.Tally(); }

    void Vanish();
    void Reappear();

private:
    void StartLocked();
    void StopLocked();

    Instrument instrument_;
    LineOptions line_;
    LineLedger ledger_;
    std::string link_;
    mutable std::mutex mutex_;
    int master_ = -1;
    int slave_ = -1;  // held open so the line's settings survive the client's close
    int stop_ = -1;
    std::string device_;
    std::thread thread_;
};

}  // namespace sim
