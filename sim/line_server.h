// Serves the instrument on one open line: finds frames by line silence,
// answers after the turnaround, and logs the traffic in hex when asked.
#pragma once

#include "sim/instrument.h"

namespace sim {

// 3.5 character times at 57600 baud and above, as Modbus fixes it.
constexpr double kFrameSilenceMs = 1.75;

struct LineOptions {
    int turnaround_ms = 2;  // from the request's last byte; never below kFrameSilenceMs
    bool verbose = false;   // each request and reply in hex on standard error
};

class LineServer {
public:
    LineServer(Instrument& instrument, LineOptions options) : instrument_(instrument), options_(options) {}

    // Until stop_fd becomes readable (true) or the line fails (false).
    bool Serve(int fd, int stop_fd);

private:
    Instrument& instrument_;
    LineOptions options_;
};

}  // namespace sim
