#include "ctl/ports.h"

#include <algorithm>

#include "device/port_name.h"
#include "platform/comm/port_info.h"

namespace ctl {
namespace {

Report TextOrNull(const std::string& text) { return text.empty() ? Report(nullptr) : Report(text); }

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Optional(const Report& value) { return value.is_null() ? std::string() : value.get<std::string>(); }

}  // namespace

int RunPorts(Report& report) {
    report["ports"] = Report::array();
    for (const portinfo::PresentPort& port : portinfo::PresentPorts(portinfo::PortDetail::WhatEachIs)) {
        report["ports"].push_back({{"name", PortName(port.nPort)},
                                   {"device", port.strDevice},
                                   {"friendly_name", TextOrNull(port.strFriendlyName)},
                                   {"by_id", TextOrNull(port.strById)},
                                   {"driver", TextOrNull(port.strDriver)}});
    }
    return EXIT_DONE;
}

// "COM7  /dev/ttyUSB0  usb-FTDI_FT232R_USB_UART_A9X1-if00-port0 (ftdi_sio)"
std::string PortsText(const Report& report) {
    if (report["ports"].empty()) return "no serial ports found\n";
    std::size_t name_width = 0;
    std::size_t device_width = 0;
    for (const Report& port : report["ports"]) {
        name_width = std::max(name_width, port["name"].get<std::string>().size());
        device_width = std::max(device_width, port["device"].get<std::string>().size());
    }
    std::string text;
    for (const Report& port : report["ports"]) {
        std::string what = Optional(port["friendly_name"]);
        if (what.empty()) what = Optional(port["by_id"]);
        const std::string driver = Optional(port["driver"]);
        if (!driver.empty()) what += (what.empty() ? "(" : " (") + driver + ")";
        std::string line = Padded(port["name"].get<std::string>(), name_width + 2) +
                           Padded(port["device"].get<std::string>(), device_width + 2) + what;
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

}  // namespace ctl
