// A technician's healthy session, through the main dialog on the headless
// display against the simulated PROFIBUS card at slave 63: Search Device
// (three time-outs at 255 first, then the card), the Read that follows,
// one changed address, Apply, Exit. What the user waits for, end to end.
//
// Paced, the simulated line takes a real line's time (fieldbus-sim --pace),
// and the session is set beside the line's physical time: every character
// of every frame, the instrument's turnaround before each reply, and the
// read time-out of every request nobody answered. Their ratio is what the
// program adds to the line: the goal is at most 1.05.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "app/app_ids.h"
#include "app/app_resources.h"
#include "app/configurator_app.h"
#include "app/configurator_dlg.h"
#include "pages/page_resources.h"
#include "platform/display/driver.h"
#include "sim/pty_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// The reply a request asks for: function 3 carries two bytes per register.
std::size_t ExpectedReplyLength(const std::vector<std::uint8_t>& request) {
    if (request.size() >= 6 && request[1] == 0x03) return 5 + 2 * static_cast<std::size_t>((request[4] << 8) | request[5]);
    return 8;
}

// How long the line itself needs for what it carried, by the master's own
// read time-outs for the requests that got no answer.
Milliseconds PhysicalTime(const sim::LineTally& tally, int turnaroundMs, const COMMTIMEOUTS& timeouts) {
    Milliseconds time = (tally.bytes_received + tally.bytes_sent) * sim::kCharacterTime;
    time += tally.frames_answered * std::chrono::milliseconds(turnaroundMs);
    for (const std::vector<std::uint8_t>& request : tally.frames_unanswered)
        time += std::chrono::milliseconds(timeouts.ReadTotalTimeoutConstant +
                                          timeouts.ReadTotalTimeoutMultiplier * ExpectedReplyLength(request));
    return time;
}

void HealthySession(benchmark::State& state, bool paced) {
    // fieldbus.dat is written on Exit, into a directory of its own.
    char dir[] = "/tmp/fieldbus-session-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return state.SkipWithError("no working directory");
    sim::ServerOptions options;
    options.state.address = 63;
    options.state.node = 12;
    options.state.table = 1;
    options.line.pace = paced;
    sim::PtyServer server(options);
    setenv("FIELDBUS_COM1", server.Path().c_str(), 1);
    CConfiguratorApp app;
    RegisterConfiguratorResources();
    display::Driver driver;
    int address = 20;
    COMMTIMEOUTS timeouts{};
    Milliseconds elapsed{0};
    for (auto _ : state) {
        display::Script script;
        script.Click(IDC_SEARCH_DEVICE)
            .ExpectMessageBox("Upload Complete", MB_OK)
            .Do([address](display::Driver& d) { d.Send(IDC_PROFIBUS_ADDRESS_SPIN, UDM_SETPOS, 0, address); })
            .Click(IDOK)
            .ExpectMessageBox("Download Complete", MB_OK)
            .Click(IDCANCEL);
        CConfiguratorDlg dlg;
        dlg.m_nGeneration = GEN_LEGACY;
        const Clock::time_point start = Clock::now();
        display::Outcome run = driver.Run(script, [&dlg] { return dlg.DoModal(); });
        elapsed += Clock::now() - start;
        if (!run.ok) return state.SkipWithError(run.failure.c_str());
        timeouts = dlg.m_device.m_master.m_timeouts;
        address = address == 20 ? 21 : 20;  // a change at every Apply
    }
    if (paced) {
        const Milliseconds line = PhysicalTime(server.Tally(), options.line.turnaround_ms, timeouts) /
                                  static_cast<double>(state.iterations());
        state.counters["line_ms"] = line.count();
        state.counters["ratio"] = elapsed / state.iterations() / line;
    }
    unlink((std::string(dir) + "/fieldbus.dat").c_str());
    rmdir(dir);
}

void BM_HealthySession(benchmark::State& state) { HealthySession(state, false); }
void BM_HealthySessionPaced(benchmark::State& state) { HealthySession(state, true); }
BENCHMARK(BM_HealthySession)->UseRealTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealthySessionPaced)->UseRealTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
