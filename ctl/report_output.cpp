#include "ctl/report_output.h"

#include <cerrno>
#include <cstring>

#include "ctl/plain_text.h"

namespace ctl {

Report UsageReport(const Options& understood, const std::string& error) {
    return {{"command", understood.command ? Report(CommandName(*understood.command)) : Report(nullptr)},
            {"exit_code", EXIT_USAGE},
            {"error", error}};
}

int WriteReport(const Report& report, bool json, std::FILE* out) {
    const int code = report["exit_code"].get<int>();
    const std::string text =
        json ? report.dump(2, ' ', false, Report::error_handler_t::replace) + "\n" : PlainText(report);
    errno = 0;
    const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 && !std::ferror(out);
    const int cause = errno;
    if (!json && !report["error"].is_null())
        std::fprintf(stderr, "fieldbus-ctl: %s\n", report["error"].get<std::string>().c_str());
    if (written) return code;
    std::fprintf(stderr, "fieldbus-ctl: the report could not be written to standard output (%s); the command ended %s\n",
                 cause != 0 ? std::strerror(cause) : "write error",
                 code == EXIT_DONE ? "done (0)" : ("with " + std::to_string(code)).c_str());
    return EXIT_OUTPUT_LOST;
}

}  // namespace ctl
