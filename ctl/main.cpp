// fieldbus-ctl: the instrument's fieldbus card from a shell, for scripts
// that commission many instruments. No window code: the device link and the
// option tables only.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ctl/commands.h"
#include "ctl/plain_text.h"
#include "device/line_trace.h"
#include "platform/comm/port_info.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<ctl::Options> options = ctl::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "fieldbus-ctl: %s\n%s", error.c_str(), ctl::kUsage);
        return ctl::EXIT_USAGE;
    }
    if (options->help) {
        std::fputs(ctl::kUsage, stdout);
        return ctl::EXIT_DONE;
    }
    CLineTrace trace;
    const std::string traceTarget = CLineTrace::ChooseTarget(options->trace, std::getenv("FIELDBUS_TRACE"));
    if (!traceTarget.empty()) trace.Start(traceTarget.c_str());
    // A device path is reached as COM1, where the system lets a port name lead to a path.
    if (!options->path.empty() && !portinfo::LeadPortTo(1, options->path, &error)) {
        std::fprintf(stderr, "fieldbus-ctl: %s\n%s", error.c_str(), ctl::kUsage);
        return ctl::EXIT_USAGE;
    }

    ctl::Report report;
    const int code = ctl::Run(*options, &report, &trace);
    if (options->json) {
        std::printf("%s\n", report.dump(2).c_str());
    } else {
        std::fputs(ctl::PlainText(report).c_str(), stdout);
        if (!report["error"].is_null()) std::fprintf(stderr, "fieldbus-ctl: %s\n", report["error"].get<std::string>().c_str());
    }
    return code;
}
