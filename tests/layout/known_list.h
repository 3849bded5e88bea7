// The lists of known differences compare_rects and compare_pixels read:
// one per line, the key as the comparer prints it, then why; '#' starts a
// comment.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>

inline std::map<std::string, std::string> ReadKnown(const char* path) {
    std::ifstream in(path);
    std::map<std::string, std::string> known;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind, tmpl, what, reason, word;
        if (!(words >> kind >> tmpl >> what)) continue;
        while (words >> word) reason += (reason.empty() ? "" : " ") + word;
        known[kind + " " + tmpl + " " + what] = reason;
    }
    return known;
}
