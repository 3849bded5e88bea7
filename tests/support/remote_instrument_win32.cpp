#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/hex_bytes.h"
#include "tests/support/remote_instrument.h"

namespace testsupport {
namespace {

// The one connection to the service, made on first use.
SOCKET Connection() {
    static SOCKET connection = INVALID_SOCKET;
    if (connection != INVALID_SOCKET) return connection;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const char* port = std::getenv("FIELDBUS_INSTRUMENT_SERVICE");
    if (!port || !*port) {
        ADD_FAILURE() << "FIELDBUS_INSTRUMENT_SERVICE names no instrument service";
        return INVALID_SOCKET;
    }
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s == INVALID_SOCKET || connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "no instrument service at port " << port;
        return INVALID_SOCKET;
    }
    connection = s;
    return connection;
}

// One request and its answer; an "error" answer fails the test.
std::string Request(const std::string& request) {
    SOCKET s = Connection();
    if (s == INVALID_SOCKET) return "error no service";
    const std::string line = request + "\n";
    if (send(s, line.data(), static_cast<int>(line.size()), 0) != static_cast<int>(line.size())) {
        ADD_FAILURE() << "the instrument service went away";
        return "error";
    }
    std::string answer;
    char c = 0;
    while (recv(s, &c, 1, 0) == 1 && c != '\n') answer += c;
    if (answer.rfind("error", 0) == 0) ADD_FAILURE() << "instrument service: " << request << ": " << answer;
    return answer;
}

std::string On(int port, const std::string& what) { return what.substr(0, what.find(' ')) + " " + std::to_string(port) + what.substr(what.find(' ')); }

}  // namespace

std::uint16_t RemoteInstrument::Parameter(std::uint16_t reg) const {
    return static_cast<std::uint16_t>(std::atoi(Request(On(port_, "get " + std::to_string(reg))).c_str()));
}

void RemoteInstrument::SetParameter(std::uint16_t reg, std::uint16_t value) {
    Request(On(port_, "set " + std::to_string(reg) + " " + std::to_string(value)));
}

void RemoteInstrument::SetFault(const sim::FaultPlan& plan) {
    Request(On(port_, "fault " + std::to_string(static_cast<int>(plan.mode)) + " " + std::to_string(plan.count) + " " +
                          std::to_string(plan.reg)));
}

void RemoteInstrument::SetFirmware(const std::string& firmware) { Request(On(port_, "firmware " + Hex(firmware))); }

void RemoteInstrument::SetKind(std::uint16_t kind) { Request(On(port_, "kind " + std::to_string(kind))); }

sim::InstrumentState RemoteInstrument::State() const {
    std::istringstream in(Request("state " + std::to_string(port_)));
    sim::InstrumentState state;
    unsigned address = 0;
    std::string firmware;
    in >> address >> state.kind >> state.marker >> state.node >> state.baud >> state.table >> firmware;
    state.address = static_cast<std::uint8_t>(address);
    state.firmware = Unhex(firmware);
    return state;
}

int RemoteInstrument::RequestsSeen() const { return std::atoi(Request("requests " + std::to_string(port_)).c_str()); }

HostileInstrument::HostileInstrument(int port, sim::InstrumentState state) : port_(port), instrument_(port) {
    std::ostringstream open;
    open << "open " << port << ' ' << unsigned{state.address} << ' ' << state.kind << ' ' << state.marker << ' '
         << state.node << ' ' << state.baud << ' ' << state.table << ' ' << Hex(state.firmware);
    ok_ = Request(open.str()) == "ok";
}

HostileInstrument::~HostileInstrument() { Request("close " + std::to_string(port_)); }

void HostileInstrument::SetMode(HostileMode mode) {
    Request("mode " + std::to_string(port_) + " " + std::to_string(static_cast<int>(mode.kind)) + " " +
            std::to_string(mode.delayUs) + " " + std::to_string(mode.reg));
}

std::vector<std::uint16_t> HostileInstrument::WrittenRegisters() const {
    std::istringstream in(Request("written " + std::to_string(port_)));
    std::vector<std::uint16_t> written;
    unsigned reg = 0;
    while (in >> reg) written.push_back(static_cast<std::uint16_t>(reg));
    return written;
}

}  // namespace testsupport
