// Holds the pictures of every dialog that dialog_rects saves on both
// systems (FIELDBUS_PIXELS_DIR) against each other, control by control: a
// pixel belongs to the smallest control whose window holds it, or to the
// dialog's own background. Any pixel of another colour is a difference,
// unless the list of known differences names the control ("control
// TEMPLATE INDEX" or "dialog TEMPLATE background", then why). Exit status
// 1 on any other difference, and on a known one that is no longer there.
// Given a fifth argument, it writes there each dialog's differing pixels
// in red over a faded copy of ours (diff-TEMPLATE.ppm).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layout/known_list.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Same(const Picture& other, int x, int y) const {
        std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        std::size_t there = (static_cast<std::size_t>(y) * other.width + x) * 3;
        for (int c = 0; c < 3; ++c)
            if (rgb[at + c] != other.rgb[there + c]) return false;
        return true;
    }
};

// Binary PPM, as dialog_rects writes it, or the text form the test cases use.
bool ReadPpm(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int depth = 0;
    if (!(in >> magic >> out.width >> out.height >> depth) || (magic != "P6" && magic != "P3") || depth != 255)
        return false;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    if (magic == "P3") {
        for (unsigned char& v : out.rgb) {
            int value = 0;
            if (!(in >> value)) return false;
            v = static_cast<unsigned char>(value);
        }
        return true;
    }
    in.get();
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size())));
}

void WritePpm(const std::string& path, const Picture& p) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
}

struct Control {
    std::string key, what;
    long left, top, right, bottom;
    long Area() const { return (right - left) * (bottom - top); }
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The controls of each template, from dialog_rects' dump.
std::map<std::string, std::vector<Control>> ReadControls(const char* path) {
    std::ifstream in(path);
    std::map<std::string, std::vector<Control>> controls;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, tmpl, index, id, cls;
        long l = 0, t = 0, r = 0, b = 0;
        if (!(words >> kind >> tmpl)) continue;
        if (kind == "dialog") controls[tmpl];
        if (kind != "control" || !(words >> index >> id >> cls >> l >> t >> r >> b)) continue;
        controls[tmpl].push_back({"control " + tmpl + " " + index, "id " + id + " " + cls, l, t, r, b});
    }
    return controls;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: compare_pixels RECTS.txt OURS_DIR WINDOWS_DIR KNOWN_DIFFERENCES.txt [DIFF_DIR]\n";
        return 2;
    }
    const auto dialogs = ReadControls(argv[1]);
    const auto known = ReadKnown(argv[4]);
    if (dialogs.empty()) {
        std::cerr << "compare-pixels: no dialogs in " << argv[1] << "\n";
        return 1;
    }
    int unexplained = 0, compared = 0;
    std::set<std::string> seen;
    for (const auto& [tmpl, controls] : dialogs) {
        const std::string file = "/dialog-" + tmpl + ".ppm";
        Picture ours, theirs;
        if (!ReadPpm(argv[2] + file, ours) || !ReadPpm(argv[3] + file, theirs)) {
            std::cout << "DIFFERS dialog " << tmpl << ": no picture in both " << argv[2] << " and " << argv[3] << "\n";
            ++unexplained;
            continue;
        }
        if (ours.width != theirs.width || ours.height != theirs.height) {
            std::cout << "DIFFERS dialog " << tmpl << ": ours " << ours.width << " x " << ours.height << ", windows "
                      << theirs.width << " x " << theirs.height << "\n";
            ++unexplained;
            continue;
        }
        std::map<std::string, long> differing;
        std::map<std::string, long> total;
        Picture marked = ours;
        for (int y = 0; y < ours.height; ++y) {
            for (int x = 0; x < ours.width; ++x) {
                const Control* owner = nullptr;
                for (const Control& c : controls)
                    if (c.Holds(x, y) && (!owner || c.Area() < owner->Area())) owner = &c;
                std::string key = owner ? owner->key : "dialog " + tmpl + " background";
                ++total[key];
                unsigned char* m = &marked.rgb[(static_cast<std::size_t>(y) * ours.width + x) * 3];
                if (ours.Same(theirs, x, y)) {
                    for (int c = 0; c < 3; ++c) m[c] = static_cast<unsigned char>(255 - (255 - m[c]) / 3);
                    continue;
                }
                ++differing[key];
                m[0] = 255, m[1] = 0, m[2] = 0;
            }
        }
        if (argc == 6) WritePpm(std::string(argv[5]) + "/diff-" + tmpl + ".ppm", marked);
        for (const auto& [key, count] : total) {
            ++compared;
            auto d = differing.find(key);
            if (d == differing.end()) continue;
            std::string what;
            for (const Control& c : controls)
                if (c.key == key) what = " (" + c.what + ")";
            std::string figure = std::to_string(d->second) + " of " + std::to_string(count) + " pixels differ";
            auto why = known.find(key);
            if (why != known.end()) {
                seen.insert(key);
                std::cout << "known:  " << key << what << ": " << figure << " (" << why->second << ")\n";
                continue;
            }
            ++unexplained;
            std::cout << "DIFFERS " << key << what << ": " << figure << "\n";
        }
    }
    for (const auto& [key, reason] : known) {
        if (seen.count(key)) continue;
        ++unexplained;
        std::cout << "GONE    " << key << ": listed as a known difference, but the two agree now\n";
    }
    std::cout << "compare-pixels: " << compared << " controls and backgrounds, " << unexplained
              << " unexplained differences\n";
    return unexplained ? 1 : 0;
}
