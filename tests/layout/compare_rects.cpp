// Holds two dumps of dialog_rects against each other: ours (Linux) and
// Win32's (as Wine gives it). Every window must be in both, with
// the same id and class, and every edge and size within 1 pixel, unless the
// list of known differences names it (one per line: the key, as printed
// here, then why; '#' starts a comment). Exit status 1 on any other
// difference, and on a known one that is no longer there.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layout/known_list.h"

namespace {

constexpr long kTolerance = 1;

// One line of a dump: its key (kind, template, and index for a control),
// what must match exactly, and the numbers that may be off by the tolerance.
struct Entry {
    std::string exact;
    std::vector<long> numbers;
};

std::map<std::string, Entry> ReadDump(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "compare-rects: cannot read " << path << "\n";
        std::exit(2);
    }
    std::map<std::string, Entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string kind, tmpl;
        if (!(words >> kind >> tmpl)) continue;
        Entry entry;
        std::string key = kind + " " + tmpl;
        if (kind == "dialog") {
            std::string clientWord, windowWord;
            long cw = 0, ch = 0, ww = 0, wh = 0;
            words >> clientWord >> cw >> ch >> windowWord >> ww >> wh;
            entries[key + " client"] = {"", {cw, ch}};
            entries[key + " window"] = {"", {ww, wh}};
            continue;
        }
        if (kind == "font") {
            // The height and MapDialogRect's answer decide the layout; the
            // letters' width is there to tell why when those differ.
            long height = 0, letters = 0, unitsX = 0, unitsY = 0;
            std::string face;
            words >> height >> letters >> unitsX >> unitsY;
            std::getline(words >> std::ws, face);
            entries[key] = {face, {height, unitsX, unitsY}};
            continue;
        }
        std::string index, id, cls;
        long l = 0, t = 0, r = 0, b = 0, cw = 0, ch = 0;
        words >> index >> id >> cls >> l >> t >> r >> b >> cw >> ch;
        entries[key + " " + index] = {"id " + id + " " + cls, {l, t, r, b, cw, ch}};
    }
    return entries;
}

std::string Describe(const Entry& e) {
    std::string text = e.exact;
    for (long n : e.numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

bool Differs(const Entry& a, const Entry& b) {
    if (a.exact != b.exact || a.numbers.size() != b.numbers.size()) return true;
    for (std::size_t i = 0; i < a.numbers.size(); ++i) {
        if (std::labs(a.numbers[i] - b.numbers[i]) > kTolerance) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: compare_rects OURS.txt WINDOWS.txt KNOWN_DIFFERENCES.txt\n";
        return 2;
    }
    const std::map<std::string, Entry> ours = ReadDump(argv[1]);
    const std::map<std::string, Entry> theirs = ReadDump(argv[2]);
    const std::map<std::string, std::string> known = ReadKnown(argv[3]);
    std::set<std::string> keys;
    for (const auto& [key, entry] : ours) keys.insert(key);
    for (const auto& [key, entry] : theirs) keys.insert(key);
    if (ours.empty() || theirs.empty()) {
        std::cerr << "compare-rects: a dump is empty\n";
        return 1;
    }
    int unexplained = 0;
    std::set<std::string> seen;
    for (const std::string& key : keys) {
        auto a = ours.find(key);
        auto b = theirs.find(key);
        const std::string left = a == ours.end() ? "missing" : Describe(a->second);
        const std::string right = b == theirs.end() ? "missing" : Describe(b->second);
        if (a != ours.end() && b != theirs.end() && !Differs(a->second, b->second)) continue;
        auto why = known.find(key);
        if (why != known.end()) {
            seen.insert(key);
            std::cout << "known:  " << key << ": ours " << left << ", windows " << right << " (" << why->second
                      << ")\n";
            continue;
        }
        ++unexplained;
        std::cout << "DIFFERS " << key << ": ours " << left << ", windows " << right << "\n";
    }
    for (const auto& [key, reason] : known) {
        if (seen.count(key)) continue;
        ++unexplained;
        std::cout << "GONE    " << key << ": listed as a known difference, but the two agree now\n";
    }
    std::cout << "compare-rects: " << keys.size() << " rectangles, " << unexplained << " unexplained differences\n";
    return unexplained ? 1 : 0;
}
