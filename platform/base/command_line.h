// A program's command line as a table of options, one line each: its name,
// the name of its value when it takes one, the line --help shows, and what
// it sets in the program's option struct (a switch, a text, or a function
// that checks the value). Parse fills the struct or says what was wrong;
// the help text and the manual page are written from the same table, so
// they cannot disagree with what is parsed.
//
//   struct Options { bool help = false; std::string traceFile; };
//   const CommandLineOption<Options> kOptions[] = {
//       {"--help", nullptr, "show this help and exit", &Options::help},
//       {"--trace", "FILE", "write every frame on the line to FILE", &Options::traceFile},
//   };
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <variant>
#include <vector>

// Checks a value and stores it; empty when it was accepted, else why not,
// without the option's name ("not a number from 1 to 255").
template <typename Options>
using CommandLineSetter = std::string (*)(Options& options, const std::string& value);

template <typename Options>
struct CommandLineOption {
    const char* name;       // with its dashes: "--version"
    const char* valueName;  // nullptr for a switch (a setter gets ""); "FILE" for "--trace FILE" or "--trace=FILE"
    const char* help;       // "\n" starts a continuation line
    std::variant<bool Options::*, std::string Options::*, CommandLineSetter<Options>> field;
};

// A term and what it means: a command, an exit code, a variable.
struct CommandLineEntry {
    const char* term;
    const char* text;  // "\n" starts a continuation line
};

// A part of the help after the options ("Commands", "Exit status"): a
// paragraph, or a list of entries, or both.
struct CommandLineSection {
    const char* title;
    const char* text;  // nullptr or a paragraph; "\n" keeps a line break in the help
    std::span<const CommandLineEntry> entries;
};

// Everything --help and the manual page say about a program.
template <typename Options>
struct CommandLineProgram {
    const char* name;
    const char* synopsis;     // after the name: "[OPTION]... COMMAND"
    const char* summary;      // one line, the manual page's NAME
    const char* description;  // what --help prints under the usage line; "\n" keeps a line break
    std::span<const CommandLineOption<Options>> options;
    std::span<const CommandLineSection> sections;
};

// The arguments after the program's name into options. Empty when all were
// understood, otherwise one line that says what was not (an unknown option,
// an option given twice, a value missing, refused or given to a switch, a
// stray argument). With operands, arguments that are not options are
// collected there in order instead of refused; "--" ends the options.
template <typename Options>
std::string ParseCommandLine(std::span<const CommandLineOption<Options>> table, const std::vector<std::string>& args,
                             Options& options, std::vector<std::string>* operands = nullptr) {
    std::vector<const CommandLineOption<Options>*> seen;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!looksLikeOption) {
            if (!operands) return "unexpected argument '" + arg + "'";
            operands->push_back(arg);
            continue;
        }
        if (operands && arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const CommandLineOption<Options>* option = nullptr;
        for (const auto& candidate : table) {
            if (arg.rfind("--", 0) == 0 && name == candidate.name) option = &candidate;
        }
        if (!option) return "unknown option '" + arg + "'";
        if (std::find(seen.begin(), seen.end(), option) != seen.end()) return "option '" + name + "' is given twice";
        seen.push_back(option);
        std::string value;
        if (!option->valueName) {
            if (equals != std::string::npos) return "option '" + name + "' takes no value";
            if (auto* flag = std::get_if<bool Options::*>(&option->field)) {
                options.*(*flag) = true;
                continue;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return "option '" + name + "' needs " + option->valueName;
        }
        if (auto* text = std::get_if<std::string Options::*>(&option->field)) {
            options.*(*text) = value;
        } else if (std::string refusal = std::get<CommandLineSetter<Options>>(option->field)(options, value);
                   !refusal.empty()) {
            return "option '" + name + "': " + refusal;
        }
    }
    return {};
}

namespace command_line_detail {

inline std::string Spelled(const char* name, const char* valueName) {
    return std::string(name) + (valueName ? std::string(" ") + valueName : "");
}

// Terms in a column two spaces in, their texts two spaces right of the
// longest; continuation lines under the text.
inline std::string Column(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& [term, text] : rows) width = std::max(width, term.size());
    std::string out;
    for (const auto& [term, text] : rows) {
        std::string line = "  " + term + std::string(width - term.size() + 2, ' ');
        for (char c : text) {
            line += c;
            if (c == '\n') line += std::string(width + 4, ' ');
        }
        out += line + "\n";
    }
    return out;
}

// Text for roff: backslashes and dashes escaped, a line never starting with
// a control character; the help's line breaks are filled like spaces.
inline std::string Roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        lineStart = false;
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (c == '\n') {
            out += "\n";
            lineStart = true;
        } else {
            out += c;
        }
    }
    return out;
}

// A blank line starts a new paragraph.
inline std::string RoffParagraphs(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\n\n", start);
        out += ".PP\n" + Roff(text.substr(start, end - start)) + "\n";
        if (end == std::string::npos) return out;
        start = end + 2;
    }
}

inline std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace command_line_detail

// "usage: PROGRAM SYNOPSIS", what the program does, the options with their
// help lines in a column, then each section.
template <typename Options>
std::string CommandLineUsage(const CommandLineProgram<Options>& program) {
    using namespace command_line_detail;
    std::string text = std::string("usage: ") + program.name + " " + program.synopsis + "\n" + program.description + "\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& option : program.options) rows.emplace_back(Spelled(option.name, option.valueName), option.help);
    text += "\n" + std::string(program.sections.empty() ? "" : "Options:\n") + Column(rows);
    for (const CommandLineSection& section : program.sections) {
        text += "\n" + std::string(section.title) + ":\n";
        if (section.text) text += std::string(section.text) + "\n";
        rows.clear();
        for (const CommandLineEntry& entry : section.entries) rows.emplace_back(entry.term, entry.text);
        text += Column(rows);
    }
    return text;
}

// The manual page (section 1, man(7) macros) of the same program: NAME,
// SYNOPSIS, DESCRIPTION, OPTIONS, then each section, headed in capitals.
template <typename Options>
std::string CommandLineManPage(const CommandLineProgram<Options>& program, const std::string& version) {
    using namespace command_line_detail;
    const std::string name = program.name;
    std::string page = ".TH " + Upper(name) + " 1 \"\" \"" + Roff(name + " " + version) + "\" \"User Commands\"\n";
    page += ".SH NAME\n" + Roff(name) + " \\- " + Roff(program.summary) + "\n";
    page += ".SH SYNOPSIS\n.B " + Roff(name) + "\n" + Roff(program.synopsis) + "\n";
    page += ".SH DESCRIPTION\n" + RoffParagraphs(program.description);
    page += ".SH OPTIONS\n";
    for (const auto& option : program.options) {
        page += ".TP\n.B " + Roff(Spelled(option.name, option.valueName)) + "\n" + Roff(option.help) + "\n";
    }
    for (const CommandLineSection& section : program.sections) {
        page += ".SH " + Roff(Upper(section.title)) + "\n";
        if (section.text) page += RoffParagraphs(section.text);
        for (const CommandLineEntry& entry : section.entries) {
            page += ".TP\n.B " + Roff(entry.term) + "\n" + Roff(entry.text) + "\n";
        }
    }
    return page;
}
