// The hostile instrument for the Windows build, which cannot make
// pseudo-terminals: the instrument lives in instrument_service on the
// Linux side, behind the COM port the Wine prefix maps to it, and this
// object steers it over the connection FIELDBUS_INSTRUMENT_SERVICE names
// (a local TCP port). The tests see what they see of the Linux one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/instrument.h"
#include "tests/support/hostility.h"

namespace testsupport {

// What the tests ask of the simulated instrument's registers and faults.
class RemoteInstrument {
public:
    explicit RemoteInstrument(int port) : port_(port) {}
    std::uint16_t Parameter(std::uint16_t reg) const;
    void SetParameter(std::uint16_t reg, std::uint16_t value);
    void SetFault(const sim::FaultPlan& plan);
    void SetFirmware(const std::string& firmware);
    void SetKind(std::uint16_t kind);
    sim::InstrumentState State() const;
    int RequestsSeen() const;

private:
    int port_;
};

class HostileInstrument {
public:
    explicit HostileInstrument(int port, sim::InstrumentState state = {});
    ~HostileInstrument();
    HostileInstrument(const HostileInstrument&) = delete;
    HostileInstrument& operator=(const HostileInstrument&) = delete;

    bool ok() const { return ok_; }
    RemoteInstrument& instrument() { return instrument_; }
    void SetMode(HostileMode mode);
    std::vector<std::uint16_t> WrittenRegisters() const;

private:
    int port_;
    bool ok_ = false;
    RemoteInstrument instrument_;
};

}  // namespace testsupport
