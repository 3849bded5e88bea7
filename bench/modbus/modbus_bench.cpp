// Our master against libmodbus's on the same simulated instrument, the same
// pseudo-terminal and the same turnaround; a search that finds nothing; the
// CRC's table method. Ratios are printed after the table, from this one run.
#include <benchmark/benchmark.h>
#include <modbus/modbus.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "device/fieldbus_device.h"
#include "sim/pty_server.h"

namespace {

constexpr std::uint8_t kSlave = 63;

// The server is built at the first call and lives until the program ends, so the read and write
// benchmarks of both masters talk to one instrument at one path.
sim::PtyServer& Instrument() {
    static sim::PtyServer server([] {
        sim::ServerOptions options;
        options.state.address = kSlave;
        return options;
    }());
    return server;
}

// The variable is set before the port is opened, so that COM1 leads to the simulated instrument.
// The slave address must match the one Instrument was given, or the requests would go unanswered.
bool OpenOurs(CFieldbusDevice& device) {
    setenv("FIELDBUS_COM1", Instrument().Path().c_str(), 1);
    device.m_bySlave = kSlave;
    return device.OpenPort(1) == 1;
}

// Returns a connected context that the caller must hand to CloseLibmodbus, or null. A context that
// was created but could not connect is freed here.
modbus_t* OpenLibmodbus() {
    // Parity none: libmodbus's connect checks the parity a pseudo-terminal drops.
    modbus_t* ctx = modbus_new_rtu(Instrument().Path().c_str(), 57600, 'N', 8, 1);
    if (ctx == nullptr) return nullptr;
    if (modbus_connect(ctx) != 0) {
        modbus_free(ctx);
        return nullptr;
    }
    modbus_set_slave(ctx, kSlave);
    // Seconds, then microseconds: 0 and 100000 allow 100 ms for an answer.
    modbus_set_response_timeout(ctx, 0, 100000);
    return ctx;
}

void CloseLibmodbus(modbus_t* ctx) {
    modbus_close(ctx);
    modbus_free(ctx);
}

void BM_Read12_Ours(benchmark::State& state) {
    CFieldbusDevice device;
    if (!OpenOurs(device)) return state.SkipWithError("cannot open the simulated instrument");
    // Twelve registers of two bytes each fill the 24 bytes exactly; asking for more registers
    // needs a larger block.
    BYTE block[24];
    for (auto _ : state) {
        if (device.m_master.ReadHoldingRegisters(kSlave, 12, REG_IDENTITY, block) != LINK_OK) state.SkipWithError("read failed");
    }
}

void BM_Read12_Libmodbus(benchmark::State& state) {
    modbus_t* ctx = OpenLibmodbus();
    if (!ctx) return state.SkipWithError("libmodbus cannot open the simulated instrument");
    std::uint16_t regs[12];
    for (auto _ : state) {
        // The call returns the number of registers read, so a short answer counts as a failure as
        // well as -1.
        if (modbus_read_registers(ctx, REG_IDENTITY, 12, regs) != 12) state.SkipWithError("read failed");
    }
    CloseLibmodbus(ctx);
}

void BM_Write1_Ours(benchmark::State& state) {
    CFieldbusDevice device;
    if (!OpenOurs(device)) return state.SkipWithError("cannot open the simulated instrument");
    for (auto _ : state) {
        if (device.WriteParameter(REG_EXCHANGE_TABLE, 2) != 1) state.SkipWithError("write failed");
    }
}

void BM_Write1_Libmodbus(benchmark::State& state) {
    modbus_t* ctx = OpenLibmodbus();
    if (!ctx) return state.SkipWithError("libmodbus cannot open the simulated instrument");
    // This is the 2 of BM_Write1_Ours with its two bytes swapped. Modbus sends the high byte of a
    // register first, so libmodbus puts 02 00 on the line.
    const std::uint16_t value = 0x0200;
    for (auto _ : state) {
        // The plural call is used even for one register: it sends function 16, while
        // modbus_write_register would send function 6 and the ratio would compare two different
        // requests.
        if (modbus_write_registers(ctx, REG_EXCHANGE_TABLE, 1, &value) != 1) state.SkipWithError("write failed");
    }
    CloseLibmodbus(ctx);
}

void BM_SearchFindsNothing(benchmark::State& state) {
    sim::ServerOptions options;
    options.state.address = 1;  // on none of the search addresses
    // A server of its own on COM2 leaves the shared instrument's address alone. It is declared
    // before the device, so the device is destroyed first, while the other end still exists.
    sim::PtyServer elsewhere(options);
    setenv("FIELDBUS_COM2", elsewhere.Path().c_str(), 1);
    CFieldbusDevice device;
    if (device.OpenPort(2) != 1) return state.SkipWithError("cannot open the simulated instrument");
    for (auto _ : state) {
        // Zero is the expected result here; a found address would mean that the search did not run
        // through all its time-outs.
        if (device.Search() != 0) state.SkipWithError("found an instrument that is not there");
    }
}

void BM_Crc16(benchmark::State& state) {
    std::vector<BYTE> bytes(static_cast<std::size_t>(state.range(0)));
    // A fixed seed gives the same bytes in each run, so timings can be compared between runs.
    std::mt19937 rng(1);
    for (BYTE& b : bytes) b = static_cast<BYTE>(rng());
    for (auto _ : state) {
        // Keeps the checksum alive for the compiler, which could otherwise drop a result nobody
        // reads.
        benchmark::DoNotOptimize(CModbusMaster::Crc16(static_cast<WORD>(bytes.size()), bytes.data()));
    }
    // Bytes per iteration times iterations gives the throughput column, which makes the 8-byte and
    // 255-byte runs comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Peers compared in repetitions that the runner interleaves (see main), so
// that a machine growing busier or quieter weighs on both alike; the ratios
// are of the medians.
constexpr int kPeerRepetitions = 7;
// Wall time is what counts: a master spends most of an exchange waiting for the line, and CPU time
// would leave that out.
BENCHMARK(BM_Read12_Ours)->UseRealTime()->MinTime(0.3)->Repetitions(kPeerRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read12_Libmodbus)->UseRealTime()->MinTime(0.3)->Repetitions(kPeerRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write1_Ours)->UseRealTime()->MinTime(0.3)->Repetitions(kPeerRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write1_Libmodbus)->UseRealTime()->MinTime(0.3)->Repetitions(kPeerRepetitions)->Unit(benchmark::kMillisecond);
// Two iterations are fixed because one search is expected to take about 2.6 seconds of time-outs.
BENCHMARK(BM_SearchFindsNothing)->UseRealTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc16)->Arg(8)->Arg(255);

// Keeps the seconds per iteration of every run so the ratios can follow the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour codes are written when standard output is a terminal and left out when it goes to a
    // file or a pipe.
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
    // The runner calls this as results come in, and seconds_ fills up here before the normal table
    // output. PrintRatios therefore has to wait until all benchmarks have run.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations == 0 || run.error_occurred) continue;
            // Of repeated benchmarks only the median counts.
            const bool repeated = run.repetitions > 1;
            if (repeated && (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")) continue;
            std::string name = run.benchmark_name();
            // The name is cut at its first slash, because options are appended there:
            // BM_Read12_Ours/min_time:0.300/... is stored as BM_Read12_Ours. The time comes in the
            // benchmark's own unit, so 12.5 ms is divided by 1000 and kept as 0.0125 s. Runs that
            // differ in their arguments alone share a key, and the last one stays.
            seconds_[name.substr(0, name.find('/'))] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        std::printf("\n");
        Ratio("F3 read of 12 registers, ours / libmodbus", "BM_Read12_Ours", "BM_Read12_Libmodbus");
        Ratio("F16 write of 1 register,  ours / libmodbus", "BM_Write1_Ours", "BM_Write1_Libmodbus");
        // A benchmark that was filtered out on the command line or failed has no entry, and its
        // line is left out.
        if (auto it = seconds_.find("BM_SearchFindsNothing"); it != seconds_.end())
            std::printf("search that finds nothing: %.3f s = %.4f x the 2.625 s of 21 read time-outs\n", it->second,
                        it->second / 2.625);
    }

private:
    // Prints ours over theirs, so below 1 means our master is faster: 10 ms against 12.5 ms gives
    // 0.800. Both must have been measured, or nothing is printed.
    void Ratio(const char* what, const char* ours, const char* theirs) const {
        auto a = seconds_.find(ours);
        auto b = seconds_.find(theirs);
        if (a == seconds_.end() || b == seconds_.end()) return;
        std::printf("%s: %.3f ms / %.3f ms = %.3f\n", what, a->second * 1e3, b->second * 1e3, a->second / b->second);
    }
    // Seconds per iteration by benchmark name without options; the median where a benchmark is
    // repeated.
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // A copy with room for one more argument. It must outlive the calls below, since argv points
    // into it from here on.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Goes right after the program name and before the user's arguments, so the same flag given on
    // the command line is parsed later and wins.
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; what is left is a typing error, and the run
    // stops before it measures anything.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
