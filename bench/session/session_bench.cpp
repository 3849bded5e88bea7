// A technician's healthy session, through the main dialog on the headless
// display against the simulated PROFIBUS card at slave 63: Search Device
// (three time-outs at 255 first, then the card), the Read that follows,
// one changed address, Apply, Exit. What the user waits for, end to end.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "app/app_ids.h"
#include "app/app_resources.h"
#include "app/configurator_app.h"
#include "app/configurator_dlg.h"
#include "pages/page_resources.h"
#include "platform/display/driver.h"
#include "sim/pty_server.h"

namespace {

void BM_HealthySession(benchmark::State& state) {
    // fieldbus.dat is written on Exit, into a directory of its own.
    char dir[] = "/tmp/fieldbus-session-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return state.SkipWithError("no working directory");
    sim::ServerOptions options;
    options.state.address = 63;
    options.state.node = 12;
    options.state.table = 1;
    sim::PtyServer server(options);
    setenv("FIELDBUS_COM1", server.Path().c_str(), 1);
    CConfiguratorApp app;
    RegisterConfiguratorResources();
    display::Driver driver;
    int address = 20;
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
        display::Outcome run = driver.Run(script, [&dlg] { return dlg.DoModal(); });
        if (!run.ok) return state.SkipWithError(run.failure.c_str());
        address = address == 20 ? 21 : 20;  // a change at every Apply
    }
    unlink((std::string(dir) + "/fieldbus.dat").c_str());
    rmdir(dir);
}
BENCHMARK(BM_HealthySession)->UseRealTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
