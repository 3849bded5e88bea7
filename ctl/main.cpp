// fieldbus-ctl: the instrument's fieldbus card from a shell, for scripts
// that commission many instruments. No window code: the device link and the
// option tables only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ctl/commands.h"
#include "ctl/report_output.h"
#include "device/line_trace.h"
#include "platform/comm/port_info.h"
#include "platform/base/standard_streams.h"

namespace {

// The reason and the usage on standard error; with --json the report too,
// as for every other outcome.
int RefuseCommandLine(const std::string& error, const ctl::Options& understood, const std::vector<std::string>& args) {
    std::fprintf(stderr, "fieldbus-ctl: %s\n%s", error.c_str(), ctl::Usage().c_str());
    // --json may stand after the mistake.
    const bool json = understood.json || std::find(args.begin(), args.end(), "--json") != args.end();
    if (!json) return ctl::EXIT_USAGE;
    return ctl::WriteReport(ctl::UsageReport(understood, error), true, stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed standard output must fail the report, not hand its number to the trace.
    stdstreams::HoldClosedStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    ctl::Options understood;
    std::optional<ctl::Options> options = ctl::ParseOptions(args, &error, &understood);
    if (!options) return RefuseCommandLine(error, understood, args);
    if (options->help || options->version) {
        const std::string text = options->help ? ctl::Usage() : "fieldbus-ctl " FIELDBUS_VERSION "\n";
        return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? ctl::EXIT_DONE : ctl::EXIT_OUTPUT_LOST;
    }
    CLineTrace trace;
    const std::string traceTarget = CLineTrace::ChooseTarget(options->trace, std::getenv("FIELDBUS_TRACE"));
    if (!traceTarget.empty()) trace.Start(traceTarget.c_str());
    // A device path is reached as COM1, where the system lets a port name lead to a path.
    if (!options->path.empty() && !portinfo::LeadPortTo(1, options->path, &error))
        return RefuseCommandLine(error, *options, args);

    ctl::Report report;
    ctl::Run(*options, &report, &trace);
    return ctl::WriteReport(report, options->json, stdout);
}
