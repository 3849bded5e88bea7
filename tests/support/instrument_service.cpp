// Hostile instruments for a test program that cannot make pseudo-terminals
// itself (the Windows build under Wine): each on a terminal of its own,
// reached through a fixed link DIR/comN that Wine's port key names as COMN,
// and steered over a local TCP connection, one request per line:
//
//   open N ADDRESS KIND MARKER NODE BAUD TABLE FIRMWARE-HEX   a new instrument behind COMN
//   close N                                                   it goes; the link leads nowhere
//   mode N KIND DELAY-US REG        set N REG VALUE           get N REG
//   fault N MODE COUNT REG          firmware N HEX            kind N KIND
//   state N                         written N                 requests N
//
// Each answer is one line: "ok", a value, or "error" and why. Prints the
// TCP port it listens on once it accepts, then serves until it is ended.
//   instrument_service DIR
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/hex_bytes.h"
#include "tests/support/hostile_instrument.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Hex;
using testsupport::HostileInstrument;
using testsupport::Unhex;

class Service {
public:
    explicit Service(fs::path dir) : dir_(std::move(dir)) {}

    std::string Handle(const std::string& request) {
        std::istringstream in(request);
        std::string verb;
        int port = 0;
        if (!(in >> verb >> port) || port < 1 || port > 99) return "error malformed request";
        if (verb == "open") return Open(port, in);
        if (verb == "close") {
            Link(port, dir_ / "nothing");
            lines_.erase(port);
            return "ok";
        }
        auto found = lines_.find(port);
        if (found == lines_.end()) return "error no instrument behind COM" + std::to_string(port);
        HostileInstrument& line = *found->second;
        sim::Instrument& instrument = line.instrument();
        if (verb == "mode") {
            int kind = 0, delay = 0, reg = -1;
            in >> kind >> delay >> reg;
            line.SetMode({static_cast<testsupport::Hostility>(kind), delay, reg});
        } else if (verb == "fault") {
            int mode = 0, count = -1, reg = -1;
            in >> mode >> count >> reg;
            instrument.SetFault({static_cast<sim::Fault>(mode), count, reg});
        } else if (verb == "set") {
            unsigned reg = 0, value = 0;
            in >> reg >> value;
            instrument.SetParameter(static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(value));
        } else if (verb == "get") {
            unsigned reg = 0;
            in >> reg;
            return std::to_string(instrument.Parameter(static_cast<std::uint16_t>(reg)));
        } else if (verb == "firmware") {
            std::string hex;
            in >> hex;
            instrument.SetFirmware(Unhex(hex));
        } else if (verb == "kind") {
            unsigned kind = 0;
            in >> kind;
            instrument.SetKind(static_cast<std::uint16_t>(kind));
        } else if (verb == "state") {
            const sim::InstrumentState s = instrument.State();
            std::ostringstream out;
            out << unsigned{s.address} << ' ' << s.kind << ' ' << s.marker << ' ' << s.node << ' ' << s.baud << ' '
                << s.table << ' ' << Hex(s.firmware);
            return out.str();
        } else if (verb == "requests") {
            return std::to_string(instrument.RequestsSeen());
        } else if (verb == "written") {
            std::string out;
            for (std::uint16_t reg : line.WrittenRegisters()) out += std::to_string(reg) + " ";
            return out.empty() ? "-" : out;
        } else {
            return "error unknown request " + verb;
        }
        return "ok";
    }

private:
    std::string Open(int port, std::istringstream& in) {
        unsigned address = 0;
        sim::InstrumentState state;
        std::string firmware;
        if (!(in >> address >> state.kind >> state.marker >> state.node >> state.baud >> state.table >> firmware))
            return "error malformed open";
        state.address = static_cast<std::uint8_t>(address);
        state.firmware = Unhex(firmware);
        lines_.erase(port);
        auto line = std::make_unique<HostileInstrument>(port, state);
        if (!line->ok()) return "error no pseudo-terminal";
        Link(port, line->Path());
        lines_[port] = std::move(line);
        return "ok";
    }

    // The fixed name follows the instrument: replaced whole, never missing.
    void Link(int port, const fs::path& target) {
        const fs::path link = dir_ / ("com" + std::to_string(port));
        const fs::path fresh = dir_ / ("com" + std::to_string(port) + ".new");
        std::error_code ignored;
        fs::remove(fresh, ignored);
        fs::create_symlink(target, fresh);
        fs::rename(fresh, link);
    }

    fs::path dir_;
    std::map<int, std::unique_ptr<HostileInstrument>> lines_;
};

// One request line from the connection; false when it closed.
bool ReadLine(int fd, std::string& pending, std::string& line) {
    for (;;) {
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pending.erase(0, end + 1);
            return true;
        }
        char chunk[512];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) return false;
        pending.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: instrument_service DIR\n");
        return 2;
    }
    Service service(argv[1]);
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("instrument_service");
        return 1;
    }
    std::printf("%u\n", unsigned{ntohs(address.sin_port)});
    std::fflush(stdout);
    for (;;) {
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string pending, line;
        while (ReadLine(client, pending, line)) {
            const std::string answer = service.Handle(line) + "\n";
            if (write(client, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) break;
        }
        close(client);
    }
}
