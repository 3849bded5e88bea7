#include "device/port_name.h"

#include <algorithm>
#include <cctype>

#include "platform/comm/port_info.h"

namespace {

constexpr int MAX_PORT_NUMBER = 0xFFFF;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<int> ParsePortName(std::string_view text) {
    text = Trimmed(text);
    if (text.size() < 4 || text.size() > 8) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != "COM"[i]) return std::nullopt;
    }
    if (text[3] == '0') return std::nullopt;
    int nPort = 0;
    for (char c : text.substr(3)) {
        if (c < '0' || c > '9') return std::nullopt;
        nPort = nPort * 10 + (c - '0');
    }
    if (nPort > MAX_PORT_NUMBER) return std::nullopt;
    return nPort;
}

std::string PortName(int nPort) { return "COM" + std::to_string(nPort); }

std::string SystemPortName(int nPort) {
    return nPort >= 10 ? "\\\\.\\" + PortName(nPort) : PortName(nPort);
}

std::vector<int> PortsToOffer() {
    std::vector<int> ports;
    for (int nPort = 1; nPort <= ALWAYS_OFFERED_PORTS; ++nPort) ports.push_back(nPort);
    for (const portinfo::PresentPort& present : portinfo::PresentPorts(portinfo::PortDetail::ListOnly)) ports.push_back(present.nPort);
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}
