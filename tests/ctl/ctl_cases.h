// The cases fieldbus-ctl must hold on Linux and on Windows alike, one table
// for both: tests/ctl/ctl_test.cpp runs them against fieldbus-ctl, and
// tests/wine/ctl_test.cpp against fieldbus-ctl.exe under Wine. What differs
// per system is only how the program is started (a Runner) and which text
// the system's port naming gives; a case that cannot hold on one system
// says why in the table.
//
// The instruments behind the ports are fieldbus-sim programs with the
// arguments of kInstruments: the Linux test starts them and points
// FIELDBUS_COMn at them; scripts/wine-test serves the same list (printed by
// ctl_case_instruments) and maps it through Wine's port key. COM9 has
// nothing behind it on either system.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace ctlcases {

using json = nlohmann::ordered_json;

enum class System { Linux, Windows };

struct Run {
    int exit_code = -1;
    std::string out;  // line ends as "\n" on both systems
    std::string err;
};

// Where the report goes: a pipe the test reads, a device that is always
// full, or nowhere (standard output closed).
enum class Output { Pipe, Full, Closed };

// Runs the program with these arguments, its output sent as asked.
using Runner = std::function<Run(const std::vector<std::string>& args, Output output)>;

struct Instrument {
    int port;
    const char* what;
    std::vector<std::string> sim_args;  // fieldbus-sim's options
};

constexpr int kMissingPort = 9;

inline const std::vector<Instrument>& Instruments() {
    static const std::vector<Instrument> instruments = {
        {3, "answers at no search address", {"--address", "1"}},
        {4, "damages every reply", {"--fault", "bad-crc"}},
        {10, "never answers", {"--fault", "silent"}},
        // The firmware text as the instrument's code page (Latin-1) writes it.
        {11, "a PROFIBUS card", {"--kind", "1", "--node", "12", "--table", "2", "--firmware", "PB\xE9 1.07"}},
        {12, "a DeviceNet card", {"--kind", "2", "--address", "95", "--node", "5", "--baud", "1", "--firmware", "DN 2.10"}},
        {13, "a PROFIBUS card that refuses every write of its node address",
         {"--kind", "1", "--node", "12", "--fault", "exception", "--fault-register", "0x3011"}},
        {14, "no supported fieldbus card", {"--kind", "3"}},
    };
    return instruments;
}

// A starting value of an instrument ("--node" of COM11 is 12).
inline int StartValue(int port, const std::string& option) {
    for (const Instrument& i : Instruments()) {
        if (i.port != port) continue;
        for (std::size_t k = 0; k + 1 < i.sim_args.size(); ++k)
            if (i.sim_args[k] == option) return std::stoi(i.sim_args[k + 1]);
    }
    return option == "--node" ? 3 : 0;  // fieldbus-sim's defaults
}

inline std::vector<std::string> Keys(const json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

inline bool IntOrNull(const json& v) { return v.is_null() || v.is_number_integer(); }
inline bool TextOrNull(const json& v) { return v.is_null() || v.is_string(); }

// The schema of docs/cli.md: keys in their order and the type of each value.
inline void ExpectSchema(const json& r) {
    ASSERT_TRUE(r.is_object());
    std::vector<std::string> keys = {"command", "exit_code", "error"};
    if (r["exit_code"] == 64) {
        // A refused command line: the command when it was named, and why.
        EXPECT_EQ(Keys(r), keys);
        EXPECT_TRUE(TextOrNull(r["command"]));
        EXPECT_TRUE(r["error"].is_string());
        return;
    }
    const std::string command = r["command"];
    if (command == "scan") {
        keys.push_back("ports");
    } else {
        keys.insert(keys.end(), {"port", "instrument"});
        if (r.contains("generation")) keys.push_back("generation");
        if (r.contains("settings")) keys.push_back("settings");
        if (command == "set" && r.contains("invalid")) keys.insert(keys.end(), {"invalid", "changes"});
    }
    EXPECT_EQ(Keys(r), keys);
    EXPECT_TRUE(r["exit_code"].is_number_integer());
    EXPECT_TRUE(TextOrNull(r["error"]));
    auto expect_instrument = [](const json& i) {
        if (i.is_null()) return;
        EXPECT_EQ(Keys(i), (std::vector<std::string>{"slave", "kind", "fieldbus", "firmware"}));
        EXPECT_TRUE(i["slave"].is_number_integer());
        EXPECT_TRUE(i["kind"].is_number_integer());
        EXPECT_TRUE(TextOrNull(i["fieldbus"]));
        EXPECT_TRUE(TextOrNull(i["firmware"]));
    };
    if (command == "scan") {
        for (const json& port : r["ports"]) {
            EXPECT_EQ(Keys(port), (std::vector<std::string>{"name", "device", "error", "instrument"}));
            EXPECT_TRUE(port["name"].is_string() && port["device"].is_string());
            EXPECT_TRUE(TextOrNull(port["error"]));
            expect_instrument(port["instrument"]);
        }
        return;
    }
    EXPECT_EQ(Keys(r["port"]), (std::vector<std::string>{"name", "device"}));
    expect_instrument(r["instrument"]);
    if (r.contains("generation")) {
        EXPECT_TRUE(r["generation"] == "legacy" || r["generation"] == "current");
    }
    if (r.contains("settings")) {
        for (const auto& [field, s] : r["settings"].items()) {
            std::vector<std::string> setting_keys = {"register", "value", "valid", "problem"};
            if (field != "address") setting_keys.push_back("text");
            if (field == "table" && r["instrument"]["fieldbus"] == "PROFIBUS") setting_keys.push_back("modules");
            EXPECT_EQ(Keys(s), setting_keys) << field;
            EXPECT_TRUE(s["register"].is_number_integer() && IntOrNull(s["value"]) && s["valid"].is_boolean());
            EXPECT_TRUE(TextOrNull(s["problem"]));
            if (s.contains("text")) {
                EXPECT_TRUE(TextOrNull(s["text"]));
            }
            if (s.contains("modules")) {
                EXPECT_TRUE(s["modules"].is_array());
            }
        }
    }
    if (r.contains("invalid")) {
        for (const json& i : r["invalid"]) EXPECT_EQ(Keys(i), (std::vector<std::string>{"field", "value", "problem"}));
        for (const json& c : r["changes"]) {
            EXPECT_EQ(Keys(c), (std::vector<std::string>{"field", "from", "to", "action", "read_back"}));
            EXPECT_TRUE(IntOrNull(c["from"]) && c["to"].is_number_integer() && IntOrNull(c["read_back"]));
        }
    }
}

// The one JSON object of a run, checked against the schema.
inline json Parsed(const Run& run) {
    json report = json::parse(run.out, nullptr, false);
    EXPECT_TRUE(report.is_object()) << run.out << run.err;
    if (!report.is_object()) return json::object();
    ExpectSchema(report);
    return report;
}

// ---------------------------------------------------------------------------
// The command line: every refusal exits 64 and says why, in text and in JSON.

struct UsageCase {
    std::vector<std::string> args;
    json command;                // as the JSON report names it
    const char* linux_error;     // nullptr: not a usage error on this system
    const char* windows_error;   // nullptr: not a usage error on this system
};

inline const std::vector<UsageCase>& UsageCases() {
    static const std::vector<UsageCase> cases = {
        {{}, nullptr, "no command (search, read, set, scan or ports)", "no command (search, read, set, scan or ports)"},
        {{"ports", "--port", "COM2"}, "ports", "ports lists every port; --port does not apply",
         "ports lists every port; --port does not apply"},
        {{"frobnicate"}, nullptr, "unknown command frobnicate", "unknown command frobnicate"},
        {{"set"}, "set", "set needs at least one FIELD=N", "set needs at least one FIELD=N"},
        {{"set", "speed=3"}, "set", "unknown field speed (address, baud or table)",
         "unknown field speed (address, baud or table)"},
        {{"set", "address"}, "set", "set takes FIELD=N, not address", "set takes FIELD=N, not address"},
        {{"set", "address=3", "address=4"}, "set", "address is named twice", "address is named twice"},
        {{"read", "extra"}, "read", "unexpected argument extra", "unexpected argument extra"},
        // What --port takes is the system's: a path leads to a port on Linux only.
        {{"--port", "LPT1", "search"}, nullptr, "option '--port': COMn or a device path, not LPT1",
         "option '--port': COMn, not LPT1"},
        {{"--port"}, nullptr, "option '--port' needs COMn|PATH", "option '--port' needs COMn"},
        // On Linux a path is a port: opening it fails instead (a card case below).
        {{"--port", "/dev/ttyUSB-none", "search"}, "search", nullptr,
         "Windows reaches a port by its name: give COMn, not /dev/ttyUSB-none"},
        {{"--generation", "new", "read"}, nullptr, "option '--generation': legacy or current, not new",
         "option '--generation': legacy or current, not new"},
        {{"--verbose", "search"}, nullptr, "unknown option '--verbose'", "unknown option '--verbose'"},
        {{"scan", "--port", "COM2"}, "scan", "scan searches every port; --port does not apply",
         "scan searches every port; --port does not apply"},
        {{"--port", "COM2", "--port=COM3", "search"}, nullptr, "option '--port' is given twice",
         "option '--port' is given twice"},
        {{"--generation=legacy", "read", "--generation", "current"}, nullptr, "option '--generation' is given twice",
         "option '--generation' is given twice"},
        {{"--trace", "a.txt", "--trace", "b.txt", "read"}, nullptr, "option '--trace' is given twice",
         "option '--trace' is given twice"},
    };
    return cases;
}

inline void CheckUsageCases(const Runner& run, System system) {
    for (const UsageCase& c : UsageCases()) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const char* error = system == System::Linux ? c.linux_error : c.windows_error;
        if (!error) continue;
        Run plain = run(c.args, Output::Pipe);
        EXPECT_EQ(plain.exit_code, 64);
        EXPECT_EQ(plain.err.rfind(std::string("fieldbus-ctl: ") + error + "\nusage: fieldbus-ctl", 0), 0u) << plain.err;
        EXPECT_EQ(plain.out, "");
        // The same mistake with --json, before the arguments and after them.
        for (bool json_last : {false, true}) {
            std::vector<std::string> args = c.args;
            args.insert(json_last ? args.end() : args.begin(), "--json");
            Run with_json = run(args, Output::Pipe);
            json report = Parsed(with_json);
            EXPECT_EQ(with_json.exit_code, 64);
            EXPECT_EQ(report["exit_code"], 64);
            EXPECT_EQ(report["command"], c.command);
            // After "--port", --json is taken for the port's value.
            if (!json_last) {
                EXPECT_EQ(report["error"], error);
            }
        }
    }
    // The help names the commands, the exit codes and what a port is here.
    Run help = run({"--help"}, Output::Pipe);
    EXPECT_EQ(help.exit_code, 0);
    for (const char* word : {"search", "read", "set", "scan", "--port", "--generation", "--json", "--trace", "64"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const bool paths = help.out.find("device path") != std::string::npos;
    EXPECT_EQ(paths, system == System::Linux) << help.out;
    EXPECT_NE(help.out.find(system == System::Linux ? "FIELDBUS_COMn" : "Device Manager"), std::string::npos)
        << help.out;
}

// ---------------------------------------------------------------------------
// Commands against the instruments: the outcome, the report and what the
// card holds afterwards (read back through the program itself).

struct CardCase {
    const char* name;
    std::vector<std::string> args;
    Output output;
    int exit_code;
    std::vector<std::pair<const char*, json>> report;  // JSON pointer, value; for a --json run
    const char* out_part;                              // a part of standard output
    const char* err_part;                              // a part of standard error
    int port;                                          // the card the case changes or must leave alone; 0: none
    int address;                                       // what it holds afterwards
    int table;
    const char* not_on_windows;  // why the case cannot hold there; nullptr: both systems
};

inline const std::vector<CardCase>& CardCases() {
    using P = std::vector<std::pair<const char*, json>>;
    static const std::vector<CardCase> cases = {
        // What the instrument sends is Latin-1 and comes out as UTF-8.
        {"search, Latin-1 firmware", {"--json", "--port", "COM11", "search"}, Output::Pipe, 0,
         P{{"/error", nullptr}, {"/port/name", "COM11"},
           {"/instrument", {{"slave", 255}, {"kind", 1}, {"fieldbus", "PROFIBUS"}, {"firmware", "PB\u00e9 1.07"}}}},
         nullptr, "", 11, 12, 2, nullptr},
        {"search, plain text", {"--port", "COM11", "search"}, Output::Pipe, 0, {},
         "slave           255\nfieldbus        PROFIBUS\nfirmware        PB\u00e9 1.07\n", "", 0, 0, 0, nullptr},
        {"search, DeviceNet", {"--json", "--port", "COM12", "search"}, Output::Pipe, 0,
         P{{"/instrument", {{"slave", 95}, {"kind", 2}, {"fieldbus", "DeviceNet"}, {"firmware", "DN 2.10"}}}}, nullptr,
         "", 0, 0, 0, nullptr},
        {"read", {"--json", "--port", "COM11", "read"}, Output::Pipe, 0,
         P{{"/settings/address/value", 12}, {"/settings/address/valid", true},
           {"/settings/table/text", "<3> Results fifo (32 bytes+16 words)"}, {"/generation", "current"}},
         nullptr, "", 0, 0, 0, nullptr},
        {"read, plain text, older list", {"--port", "COM11", "--generation=legacy", "read"}, Output::Pipe, 0, {},
         "node address    12\nexchange table  2    <3> Results and Parameters standard (32 bytes+64 words)\n", "", 0, 0,
         0, nullptr},
        // set: written, read back, and unchanged fields left alone.
        {"set, written and read back", {"--json", "--port", "COM11", "set", "address=20", "table=1"}, Output::Pipe, 0,
         P{{"/changes",
            {{{"field", "address"}, {"from", 12}, {"to", 20}, {"action", "written"}, {"read_back", 20}},
             {{"field", "table"}, {"from", 2}, {"to", 1}, {"action", "written"}, {"read_back", 1}}}},
           {"/invalid", json::array()}},
         nullptr, "", 11, 20, 1, nullptr},
        {"set, unchanged", {"--json", "--port", "COM12", "set", "baud=1"}, Output::Pipe, 0,
         P{{"/changes/0/action", "unchanged"}, {"/changes/0/read_back", nullptr}}, nullptr, "", 12, 5, 0, nullptr},
        {"set, plain text", {"--port", "COM11", "set", "table=4"}, Output::Pipe, 0, {},
         "exchange table  2 -> 4      written, read back 4\n", "", 11, 12, 4, nullptr},
        // Numbers: any leading zeros; too large is out of range, not "not a number".
        {"leading zeros", {"--json", "--port", "COM11", "set", "address=000000000000000000000020"}, Output::Pipe, 0,
         P{{"/changes/0/to", 20}, {"/changes/0/read_back", 20}}, nullptr, "", 11, 20, 2, nullptr},
        {"leading zeros, the card's value", {"--json", "--port", "COM11", "set", "address=00012"}, Output::Pipe, 0,
         P{{"/changes/0/action", "unchanged"}}, nullptr, "", 11, 12, 2, nullptr},
        // Any invalid value: exit 2 and nothing of the set is written.
        {"beyond any register", {"--json", "--port", "COM11", "set", "table=1", "address=4294967296"}, Output::Pipe, 2,
         P{{"/error", "invalid value; nothing written"},
           {"/invalid", {{{"field", "address"}, {"value", "4294967296"}, {"problem", "out of range 1 to 128"}}}},
           {"/changes", json::array()}},
         nullptr, "", 11, 12, 2, nullptr},
        {"beyond any list", {"--json", "--port", "COM11", "set", "table=99999999999999999999999"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "not in the current list (0 to 4)"}}, nullptr, "", 11, 12, 2, nullptr},
        {"older list", {"--json", "--port", "COM11", "--generation", "legacy", "set", "table=4"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "not in the legacy list (0 to 2)"}}, nullptr, "", 11, 12, 2, nullptr},
        {"address 0", {"--json", "--port", "COM11", "set", "address=0"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "out of range 1 to 128"}}, nullptr, "", 11, 12, 2, nullptr},
        {"not a number", {"--json", "--port", "COM11", "set", "table=1", "address=abc"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "not a number from 1 to 128"}}, nullptr, "", 11, 12, 2, nullptr},
        {"a sign", {"--json", "--port", "COM11", "set", "address=-3"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "not a number from 1 to 128"}}, nullptr, "", 11, 12, 2, nullptr},
        {"a plus", {"--json", "--port", "COM11", "set", "address=+3"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "not a number from 1 to 128"}}, nullptr, "", 11, 12, 2, nullptr},
        {"hex", {"--json", "--port", "COM11", "set", "address=0x10"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "not a number from 1 to 128"}}, nullptr, "", 11, 12, 2, nullptr},
        {"empty", {"--json", "--port", "COM11", "set", "address="}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "not a number from 1 to 128"}}, nullptr, "", 11, 12, 2, nullptr},
        {"a baud rate for PROFIBUS", {"--json", "--port", "COM11", "set", "address=20", "baud=1"}, Output::Pipe, 2,
         P{{"/invalid/0/field", "baud"}, {"/invalid/0/problem", "a PROFIBUS card has no baud setting"}}, nullptr, "",
         11, 12, 2, nullptr},
        {"DeviceNet address 64", {"--json", "--port", "COM12", "set", "address=64", "baud=2"}, Output::Pipe, 2,
         P{{"/invalid/0/problem", "out of range 0 to 63"}}, nullptr, "", 12, 5, 0, nullptr},
        {"DeviceNet baud 4", {"--json", "--port", "COM12", "set", "address=9", "baud=4"}, Output::Pipe, 2,
         P{{"/invalid/0/field", "baud"}, {"/invalid/0/problem", "not in the list (0 to 3)"}}, nullptr, "", 12, 5, 0,
         nullptr},
        {"a refusal in plain text", {"--port", "COM11", "set", "address=0"}, Output::Pipe, 2, {},
         "out of range 1 to 128", "fieldbus-ctl: invalid value; nothing written\n", 11, 12, 2, nullptr},
        // A byte that is not UTF-8 from the user becomes U+FFFD; nothing aborts.
        {"not UTF-8 in a value", {"--json", "--port", "COM11", "set", "address=1\xFF"}, Output::Pipe, 2,
         P{{"/invalid/0/value", "1\uFFFD"}}, nullptr, "", 11, 12, 2, nullptr},
        {"not UTF-8 in a port path", {"--json", "--port", "/dev/no-\xFF-port", "read"}, Output::Pipe, 1,
         P{{"/port/device", "/dev/no-\uFFFD-port"}, {"/error", "cannot open COM1: no such device"}}, nullptr, "", 0, 0,
         0, "a path is a usage error on Windows (the usage case of /dev/ttyUSB-none)"},
        // The runner puts a listening Unix socket's path for "@socket".
        {"a Unix socket as the port", {"--json", "--port", "@socket", "read"}, Output::Pipe, 1,
         P{{"/error", "cannot open COM1: a socket, not a serial device"}}, nullptr, "", 0, 0, 0,
         "Windows has no Unix socket to give as a port, and reaches ports by name only"},
        // A write the instrument refuses: exit 3, later fields not sent.
        {"a write refused", {"--json", "--port", "COM13", "set", "address=20", "table=1"}, Output::Pipe, 3,
         P{{"/error",
            "writing the node address failed: exception 4 (server device failure); later fields were not sent"},
           {"/changes/0/action", "write failed"}, {"/changes/1/action", "not sent"}},
         nullptr, "", 0, 0, 0, nullptr},  // its node address cannot be read back either
        // Nothing found: exit 1, each for what happened.
        {"a missing port", {"--json", "--port", "COM9", "read"}, Output::Pipe, 1,
         P{{"/error", "cannot open COM9: no such device"}, {"/instrument", nullptr}}, nullptr, "cannot open COM9", 0, 0,
         0, nullptr},
        {"a silent line", {"--json", "--port", "COM10", "search"}, Output::Pipe, 1,
         P{{"/error", "no instrument found on COM10"}}, nullptr, "", 0, 0, 0, nullptr},
        {"a slave at no search address", {"--json", "--port", "COM3", "search"}, Output::Pipe, 1,
         P{{"/error", "no instrument found on COM3"}}, nullptr, "", 0, 0, 0, nullptr},
        {"damaged replies", {"--json", "--port", "COM4", "search"}, Output::Pipe, 1,
         P{{"/error", "no instrument found on COM4"}}, nullptr, "", 0, 0, 0, nullptr},
        {"no supported card", {"--json", "--port", "COM14", "set", "address=4"}, Output::Pipe, 1,
         P{{"/error", "no supported fieldbus card (kind 3)"}, {"/instrument/fieldbus", nullptr}}, nullptr, "", 0, 0, 0,
         nullptr},
        // A report that cannot be delivered: exit 4, said on standard error;
        // the write itself is done.
        {"JSON into a full device", {"--json", "--port", "COM11", "set", "address=21"}, Output::Full, 4, {}, nullptr,
         "fieldbus-ctl: the report could not be written to standard output (No space left on device); "
         "the command ended done (0)\n",
         11, 21, 2, "Windows has no device that is always full"},
        {"text into a full device", {"--port", "COM11", "read"}, Output::Full, 4, {}, nullptr,
         "could not be written to standard output", 0, 0, 0, "Windows has no device that is always full"},
        {"a refusal into a full device", {"--port", "COM11", "set", "address=0"}, Output::Full, 4, {}, nullptr,
         "the command ended with 2\n", 11, 12, 2, "Windows has no device that is always full"},
        {"standard output closed", {"--json", "--port", "COM11", "set", "address=22"}, Output::Closed, 4, {}, nullptr,
         "could not be written to standard output", 11, 22, 2, nullptr},
    };
    return cases;
}

// What the card at port holds, read by a run of its own.
inline std::pair<json, json> Holds(const Runner& run, int port) {
    const std::string name = "COM" + std::to_string(port);
    json report = Parsed(run({"--json", "--port", name, "read"}, Output::Pipe));
    return {report["settings"]["address"]["value"], report["settings"]["table"]["value"]};
}

inline void CheckCardCases(const Runner& run, System system) {
    for (const CardCase& c : CardCases()) {
        SCOPED_TRACE(c.name);
        if (system == System::Windows && c.not_on_windows) {
            std::printf("[  LISTED  ] %s: not on Windows: %s\n", c.name, c.not_on_windows);
            continue;
        }
        Run r = run(c.args, c.output);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
        if (!c.report.empty()) {
            json report = Parsed(r);
            EXPECT_EQ(report["exit_code"], r.exit_code);
            for (const auto& [pointer, value] : c.report)
                EXPECT_EQ(report.value(json::json_pointer(pointer), json()), value) << pointer << " in " << r.out;
        }
        if (c.out_part) {
            EXPECT_NE(r.out.find(c.out_part), std::string::npos) << r.out;
        }
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
        if (r.exit_code == 0) {
            EXPECT_EQ(r.err, "") << "no trace and no complaint when all is well";
        }
        if (c.port == 0) continue;
        const auto [address, table] = Holds(run, c.port);
        EXPECT_EQ(address, c.address) << "the card on COM" << c.port;
        EXPECT_EQ(table, c.table) << "the card on COM" << c.port;
        // The next case meets the card as it started.
        const int start_address = StartValue(c.port, "--node");
        const int start_table = StartValue(c.port, "--table");
        if (address != start_address || table != start_table) {
            run({"--port", "COM" + std::to_string(c.port), "set", "address=" + std::to_string(start_address),
                 "table=" + std::to_string(start_table)},
                Output::Pipe);
        }
    }
}

// ---------------------------------------------------------------------------
// scan: COM1 to COM6 and every other port present, each with what answers.

inline void CheckScan(const Runner& run, System system) {
    json report = Parsed(run({"--json", "scan"}, Output::Pipe));
    EXPECT_EQ(report["exit_code"], 0);
    std::vector<int> numbers;
    json by_port = json::object();
    for (const json& port : report["ports"]) {
        const std::string name = port.value("name", "");
        numbers.push_back(std::stoi(name.substr(3)));
        by_port[name] = port;
    }
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << report.dump();
    for (int n = 1; n <= 6; ++n) EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end()) << n;
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), kMissingPort), numbers.end()) << "nothing behind COM9";
    EXPECT_EQ(by_port["COM11"]["instrument"],
              (json{{"slave", 255}, {"kind", 1}, {"fieldbus", "PROFIBUS"}, {"firmware", "PB\u00e9 1.07"}}));
    EXPECT_EQ(by_port["COM12"]["instrument"]["fieldbus"], "DeviceNet");
    EXPECT_EQ(by_port["COM13"]["instrument"]["fieldbus"], "PROFIBUS");
    for (const char* nothing : {"COM3", "COM4", "COM10"}) {
        EXPECT_EQ(by_port[nothing]["instrument"], nullptr) << nothing;
        EXPECT_EQ(by_port[nothing]["error"], std::string("no instrument found on ") + nothing);
    }

    if (system == System::Linux) {
        // Its COM1 leads to a path with nothing there.
        EXPECT_EQ(by_port["COM1"]["error"], "cannot open COM1: no such device");
    }

    Run plain = run({"scan"}, Output::Pipe);
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_TRUE(std::regex_search(plain.out, std::regex("COM11 +[^ ]+ +slave 255 +PROFIBUS +PB\u00e9 1.07\n")))
        << plain.out;
    EXPECT_TRUE(std::regex_search(plain.out, std::regex("COM12 +[^ ]+ +slave 95 +DeviceNet +DN 2.10\n"))) << plain.out;
    EXPECT_TRUE(std::regex_search(plain.out, std::regex("COM3 +[^ ]+ +no instrument found on COM3\n"))) << plain.out;
}

}  // namespace ctlcases
