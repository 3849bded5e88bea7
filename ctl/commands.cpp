#include "ctl/commands.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ctl/card_fields.h"
#include "ctl/plain_text.h"
#include "ctl/ports.h"
#include "ctl/text_encoding.h"
#include "device/fieldbus_device.h"
#include "device/port_name.h"
#include "device/setting_writes.h"
#include "device/trace_text.h"
#include "platform/comm/port_info.h"

namespace ctl {
namespace {


struct FieldValue {
    CardField field;
    std::optional<WORD> value;  // nothing: the read failed
    std::string failure;        // why, when it failed
};

// What the last transaction that failed met: "no reply (time-out)",
// "exception 6 (server device busy)".
std::string LastFailure(const CFieldbusDevice& device) {
    // Every transaction went through, but a value read is confirmed only by
    // a second read that agrees with it.
    if (device.m_master.m_lastCause == LinkCause::None) return "the answers did not agree (replies meant for other requests)";
    return LinkCauseText(device.m_master.m_lastCause, device.m_master.m_byLastException);
}

bool LastTransactionFailed(const CFieldbusDevice& device) { return device.m_master.m_lastCause != LinkCause::None; }

Report PortReport(int port) {
    const std::string name = PortName(port);
    return {{"name", name}, {"device", portinfo::DevicePath(name.c_str())}};
}

// Opens the port, finds the instrument and reads its identity; the port and
// what answered go into the report. The kind is 0 when the identity block
// cannot be read, and that is a failure too.
bool FindInstrument(CFieldbusDevice& device, int port, CLineTrace* trace, Report& report, WORD* kind) {
    device.m_master.SetTrace(trace);
    report["port"] = PortReport(port);
    report["instrument"] = nullptr;
    if (!device.OpenPort(port)) {
        report["error"] = "cannot open " + PortName(port) + ": " + portinfo::LastOpenFailure();
        return false;
    }
    if (!device.Search()) {
        report["error"] = "no instrument found on " + PortName(port);
        return false;
    }
    *kind = device.ReadFieldbusKind();
    const bool identity_failed = *kind == 0 && LastTransactionFailed(device);
    const std::string identity_failure = identity_failed ? LastFailure(device) : "";
    char firmware[FIRMWARE_BUFFER_SIZE];
    const bool has_firmware = device.ReadFirmware(firmware) == 1;
    const std::string fieldbus = FieldbusName(*kind);
    report["instrument"] = {{"slave", device.m_bySlave},
                            {"kind", *kind},
                            {"fieldbus", fieldbus.empty() ? Report(nullptr) : Report(fieldbus)},
                            {"firmware", has_firmware ? Report(Latin1ToUtf8(firmware)) : Report(nullptr)}};
    if (identity_failed) {
        report["error"] = "slave " + std::to_string(device.m_bySlave) +
                          " answered the search, but its identity block could not be read: " + identity_failure;
        return false;
    }
    return true;
}

bool SupportedCard(WORD kind, int generation, Report& report) {
    // The field list itself decides what is supported, so there is no second list of kinds to keep
    // in step.
    if (!CardFields(kind, generation).empty()) return true;
    report["error"] = "no supported fieldbus card (kind " + std::to_string(kind) + ")";
    return false;
}

std::vector<FieldValue> ReadFields(CFieldbusDevice& device, WORD kind, int generation) {
    std::vector<FieldValue> values;
    for (CardField& field : CardFields(kind, generation)) {
        WORD value = 0;
        const bool read = device.ReadParameter(field.reg, &value) == 1;
        std::string failure = read ? "" : LastFailure(device);
        values.push_back({std::move(field), read ? std::optional<WORD>(value) : std::nullopt, std::move(failure)});
    }
    return values;
}

Report SettingsReport(const std::vector<FieldValue>& values, WORD kind, int generation) {
    Report settings = Report::object();
    for (const FieldValue& v : values) {
        Report entry = {{"register", v.field.reg}};
        std::string problem = v.value ? Problem(v.field, *v.value, generation) : "read failed: " + v.failure;
        entry["value"] = v.value ? Report(*v.value) : Report(nullptr);
        entry["valid"] = problem.empty();
        entry["problem"] = problem.empty() ? Report(nullptr) : Report(problem);
        if (!v.field.texts.empty()) {
            const bool listed = v.value && problem.empty();
            entry["text"] = listed ? Report(v.field.texts[*v.value]) : Report(nullptr);
        }
        if (v.field.modules)
            entry["modules"] = v.value ? Modules(kind, generation, *v.value) : std::vector<std::string>{};
        settings[v.field.name] = std::move(entry);
    }
    return settings;
}

// Decimal digits, leading zeros and all; a number too large for any field
// is kept as the largest long, so that it is refused as out of range.
std::optional<long> ParseValue(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    constexpr long kLargest = std::numeric_limits<long>::max();
    long value = 0;
    for (const char digit : text) {
        const long d = digit - '0';
        value = value > (kLargest - d) / 10 ? kLargest : value * 10 + d;
    }
    return value;
}

// Every named value checked against the card before anything is sent.
Report InvalidValues(const Options& options, const std::vector<FieldValue>& values, WORD kind) {
    Report invalid = Report::array();
    // The loop does not stop at the first bad value, so the report lists them all. The order of
    // the tests matters: without a matching field there is no range to name, and without a number
    // there is nothing to compare.
    for (const Assignment& a : options.assignments) {
        std::string problem;
        const FieldValue* match = nullptr;
        for (const FieldValue& v : values) {
            if (v.field.name == a.field) match = &v;
        }
        std::optional<long> number = ParseValue(a.value);
        if (match == nullptr) {
            problem = "a " + FieldbusName(kind) + " card has no " + a.field + " setting";
        } else if (!number) {
            problem = "not a number from " + std::to_string(match->field.min) + " to " + std::to_string(match->field.max);
        } else {
            problem = Problem(match->field, *number, options.generation);
        }
        if (!problem.empty()) invalid.push_back({{"field", a.field}, {"value", a.value}, {"problem", problem}});
    }
    return invalid;
}

int RunSearch(const Options& options, CLineTrace* trace, Report& report) {
    CFieldbusDevice device;
    WORD kind = 0;
    return FindInstrument(device, options.port, trace, report, &kind) ? EXIT_DONE : EXIT_NOT_FOUND;
}

// Finds the instrument and reads every setting of its card into the
// report; false when nothing answered or the card is not supported.
bool FindAndReadCard(CFieldbusDevice& device, const Options& options, CLineTrace* trace, Report& report, WORD* kind,
                     std::vector<FieldValue>* values) {
    if (!FindInstrument(device, options.port, trace, report, kind)) return false;
    report["generation"] = GenerationName(options.generation);
    if (!SupportedCard(*kind, options.generation, report)) return false;
    *values = ReadFields(device, *kind, options.generation);
    report["settings"] = SettingsReport(*values, *kind, options.generation);
    return true;
}

int RunRead(const Options& options, CLineTrace* trace, Report& report) {
    CFieldbusDevice device;
    WORD kind = 0;
    std::vector<FieldValue> values;
    if (!FindAndReadCard(device, options, trace, report, &kind, &values)) return EXIT_NOT_FOUND;
    for (const FieldValue& v : values) {
        if (!v.value) {
            report["error"] = "reading the " + FieldLabel(v.field.name) + " failed: " + v.failure;
            return EXIT_NOT_FOUND;
        }
    }
    return EXIT_DONE;
}

// The named fields, in the card's write order, with what was read and what
// is asked for.
std::vector<std::pair<std::string, FIELDBUS_SETTING>> NamedSettings(const Options& options,
                                                                     const std::vector<FieldValue>& values) {
    std::vector<std::pair<std::string, FIELDBUS_SETTING>> named;
    // The outer loop runs over the card's fields, so the order typed does not matter: table before
    // address on the command line still gives address first. Both the dereference and the cast to
    // WORD rely on InvalidValues having found nothing wrong, so this must not be called before
    // that check.
    for (const FieldValue& v : values) {
        for (const Assignment& a : options.assignments) {
            if (a.field == v.field.name)
                named.push_back({v.field.name, {v.field.reg, v.value, static_cast<WORD>(*ParseValue(a.value))}});
        }
    }
    return named;
}

// Sends what the shared write rule plans, stopping at the first failure;
// one entry per named field goes into the report's changes. Empty when all
// went, else what the failed write met.
std::string WriteChanges(CFieldbusDevice& device,
                         const std::vector<std::pair<std::string, FIELDBUS_SETTING>>& named, Report& changes) {
    std::vector<FIELDBUS_SETTING> settings;
    for (const auto& [name, setting] : named) settings.push_back(setting);
    const SETTING_WRITE_PLAN plan = PlanSettingWrites(settings);
    bool failed = false;
    std::string failure;
    for (const auto& [name, setting] : named) {
        Report change = {{"field", name},
                         {"from", setting.known ? Report(*setting.known) : Report(nullptr)},
                         {"to", *setting.shown}};
        bool planned = false;
        for (const SETTING_WRITE& write : plan.writes) planned = planned || write.wRegister == setting.wRegister;
        if (!planned) {
            change["action"] = "unchanged";
        } else if (failed) {
            change["action"] = "not sent";
        } else if (device.WriteParameter(setting.wRegister, *setting.shown) != 1) {
            change["action"] = "write failed";
            failed = true;
            failure = "writing the " + FieldLabel(name) + " failed: " + LastFailure(device);
        } else {
            change["action"] = "written";
        }
        change["read_back"] = nullptr;
        changes.push_back(std::move(change));
    }
    return failure;
}

// Reads back every field written. Empty when each holds what was written,
// else what went wrong with the first that does not: its read failed, or
// it holds another value.
std::string ReadBack(CFieldbusDevice& device, const std::vector<std::pair<std::string, FIELDBUS_SETTING>>& named,
                     Report& changes) {
    std::string first_problem;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (changes[i]["action"] != "written") continue;
        const auto& [name, setting] = named[i];
        WORD value = 0;
        const bool read = device.ReadParameter(setting.wRegister, &value) == 1;
        changes[i]["read_back"] = read ? Report(value) : Report(nullptr);
        std::string problem;
        if (!read) {
            problem = "reading back the " + FieldLabel(name) + " failed: " + LastFailure(device);
        } else if (value != *setting.shown) {
            problem = "the " + FieldLabel(name) + " reads back " + std::to_string(value) + ", not " +
                      std::to_string(*setting.shown);
        }
        if (first_problem.empty()) first_problem = problem;
    }
    return first_problem;
}

int RunSet(const Options& options, CLineTrace* trace, Report& report) {
    CFieldbusDevice device;
    WORD kind = 0;
    std::vector<FieldValue> values;
    if (!FindAndReadCard(device, options, trace, report, &kind, &values)) return EXIT_NOT_FOUND;
    report["invalid"] = InvalidValues(options, values, kind);
    report["changes"] = Report::array();
    if (!report["invalid"].empty()) {
        report["error"] = "invalid value; nothing written";
        return EXIT_INVALID_VALUE;
    }
    const auto named = NamedSettings(options, values);
    if (std::string failure = WriteChanges(device, named, report["changes"]); !failure.empty()) {
        report["error"] = failure + "; later fields were not sent";
        return EXIT_WRITE_FAILED;
    }
    if (std::string problem = ReadBack(device, named, report["changes"]); !problem.empty()) {
        report["error"] = problem;
        return EXIT_WRITE_FAILED;
    }
    return EXIT_DONE;
}

// "COM1 to COM6" and each port beyond them: "COM1 to COM6, COM7, COM12".
std::string ScannedNames(const std::vector<int>& ports) {
    std::string names = PortName(1) + " to " + PortName(ALWAYS_OFFERED_PORTS);
    for (int port : ports) {
        if (port > ALWAYS_OFFERED_PORTS) names += ", " + PortName(port);
    }
    return names;
}

int RunScan(CLineTrace* trace, Report& report) {
    report["ports"] = Report::array();
    bool any = false;
    const std::vector<int> ports = PortsToOffer();
    for (int port : ports) {
        CFieldbusDevice device;
        Report found = {{"error", nullptr}};
        WORD kind = 0;
        const bool answered = FindInstrument(device, port, trace, found, &kind);
        any = any || answered;
        report["ports"].push_back({{"name", found["port"]["name"]},
                                   {"device", found["port"]["device"]},
                                   {"error", found["error"]},
                                   {"instrument", found["instrument"]}});
    }
    if (!any) report["error"] = "no instrument found on " + ScannedNames(ports);
    return any ? EXIT_DONE : EXIT_NOT_FOUND;
}

}  // namespace

int Run(const Options& options, Report* report, CLineTrace* trace) {
    Report& r = *report;
    r["command"] = CommandName(*options.command);
    r["exit_code"] = EXIT_DONE;
    r["error"] = nullptr;
    int code = EXIT_DONE;
    switch (*options.command) {
        case Command::Search: code = RunSearch(options, trace, r); break;
        case Command::Read: code = RunRead(options, trace, r); break;
        case Command::Set: code = RunSet(options, trace, r); break;
        case Command::Scan: code = RunScan(trace, r); break;
        case Command::Ports: code = RunPorts(r); break;
    }
    r["exit_code"] = code;
    return code;
}

}  // namespace ctl
