// Stands in for the desktop's opener: a script that records the arguments
// it was started with, one per line.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/user/shell.h"

namespace test {

class RecordingOpener {
public:
    RecordingOpener() {
        char pattern[] = "/tmp/fb-opener-XXXXXX";
        dir_ = mkdtemp(pattern);
        record_ = dir_ / "record";
        std::filesystem::path script = dir_ / "opener";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                              << record_.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        shell::SetOpenerForTesting(script.string());
    }
    ~RecordingOpener() {
        shell::WaitForOpenersForTesting();
        shell::SetOpenerForTesting("");
        std::filesystem::remove_all(dir_);
    }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // Every argument of every opener started so far, in order.
    std::vector<std::string> Arguments() const {
        shell::WaitForOpenersForTesting();
        std::ifstream in(record_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path record_;
};

}  // namespace test
