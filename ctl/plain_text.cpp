#include "ctl/plain_text.h"

#include <algorithm>

#include "ctl/ports.h"

namespace ctl {
namespace {

// Wide enough for the longest label, "invalid address" with 15 characters, and one space after it.
constexpr std::size_t LABEL_WIDTH = 16;

const char* const LABELS[][2] = {{"address", "node address"}, {"baud", "baud rate"}, {"table", "exchange table"}};

// Never cuts: text already at or over the width comes back unchanged, with no space added after
// it.
std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Line(std::string text) {
    // Removes the padding of empty last cells. For text of spaces only, find_last_not_of gives
    // npos, and npos + 1 wraps to 0, so the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text + "\n";
}

std::string Row(const std::string& label, const std::string& value) { return Line(Pad(label, LABEL_WIDTH) + value); }

// Null stands for a number that is not known and shows as a dash.
std::string Number(const Report& value) { return value.is_null() ? "-" : std::to_string(value.get<long>()); }

std::string PortText(const Report& port) {
    const std::string device = port["device"].get<std::string>();
    return port["name"].get<std::string>() + (device.empty() ? "" : " (" + device + ")");
}

std::string FieldbusText(const Report& instrument) {
    if (!instrument["fieldbus"].is_null()) return instrument["fieldbus"].get<std::string>();
    // Keeps the raw number visible for a card without a name, as in "none (kind 7)".
    return "none (kind " + Number(instrument["kind"]) + ")";
}

std::string InstrumentRows(const Report& instrument) {
    const Report& firmware = instrument["firmware"];
    return Row("slave", Number(instrument["slave"])) + Row("fieldbus", FieldbusText(instrument)) +
           Row("firmware", firmware.is_null() ? "(not readable)" : firmware.get<std::string>());
}

// "2  <3> Results fifo (32 bytes+16 words)", then the modules beneath.
std::string SettingRows(const std::string& field, const Report& setting) {
    const std::string value = Pad(Number(setting["value"]), 5);
    std::string detail;
    if (!setting["problem"].is_null()) {
        detail = setting["problem"].get<std::string>();
    } else if (setting.contains("text")) {
        detail = setting["text"].get<std::string>();
    }
    std::string rows = Row(FieldLabel(field), value + detail);
    if (setting.contains("modules")) {
        for (const Report& module : setting["modules"]) rows += Row("", Pad("", 5) + module.get<std::string>());
    }
    return rows;
}

std::string ChangeRow(const Report& change) {
    std::string action = change["action"].get<std::string>();
    if (!change["read_back"].is_null()) action += ", read back " + Number(change["read_back"]);
    const std::string values = change["action"] == "unchanged" ? Number(change["to"])
                                                               : Number(change["from"]) + " -> " + Number(change["to"]);
    return Row(FieldLabel(change["field"].get<std::string>()), Pad(values, 12) + action);
}

std::string ScanRow(const Report& port, std::size_t device_width) {
    std::string row = Pad(port["name"].get<std::string>(), 6) + Pad(port["device"].get<std::string>(), device_width);
    const Report& instrument = port["instrument"];
    if (!instrument.is_null()) {
        row += "slave " + Pad(Number(instrument["slave"]), 5) + Pad(FieldbusText(instrument), 11) +
               (instrument["firmware"].is_null() ? "" : instrument["firmware"].get<std::string>());
    } else {
        // Without an instrument the port's error must be a string, as it fills the rest of the
        // line.
        row += port["error"].get<std::string>();
    }
    return Line(row);
}

}  // namespace

std::string FieldLabel(const std::string& field) {
    for (const auto& label : LABELS) {
        if (field == label[0]) return label[1];
    }
    return field;
}

std::string PlainText(const Report& report) {
    if (report["command"] == "ports") return PortsText(report);
    std::string text;
    if (report.contains("ports")) {
        std::size_t device_width = 0;
        for (const Report& port : report["ports"]) device_width = std::max(device_width, port["device"].get<std::string>().size());
        for (const Report& port : report["ports"]) text += ScanRow(port, device_width + 2);
        return text;
    }
    text += Row("port", PortText(report["port"]));
    if (!report["instrument"].is_null()) text += InstrumentRows(report["instrument"]);
    if (report.contains("generation")) text += Row("generation", report["generation"].get<std::string>());
    if (report.contains("settings")) {
        for (const auto& [field, setting] : report["settings"].items()) text += SettingRows(field, setting);
    }
    if (report.contains("invalid")) {
        for (const Report& invalid : report["invalid"])
            text += Row("invalid " + invalid["field"].get<std::string>(),
                        invalid["value"].get<std::string>() + ": " + invalid["problem"].get<std::string>());
    }
    if (report.contains("changes") && !report["changes"].empty()) {
        text += "\n";
        for (const Report& change : report["changes"]) text += ChangeRow(change);
    }
    return text;
}

}  // namespace ctl
