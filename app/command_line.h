// A program's command line as a table of options, one line each: its name,
// the name of its value when it takes one, the line --help shows, and the
// field of the program's option struct it sets. Parse fills the struct or
// says what was wrong; Usage writes the help text from the same table.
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

template <typename Options>
struct CommandLineOption {
    const char* name;       // with its dashes: "--version"
    const char* valueName;  // nullptr for a switch; "FILE" for "--trace FILE" or "--trace=FILE"
    const char* help;
    std::variant<bool Options::*, std::string Options::*> field;
};

// The arguments after the program's name into options. Empty when all were
// understood, otherwise one line that says what was not (an unknown option,
// a value missing or given to a switch, a stray argument).
template <typename Options>
std::string ParseCommandLine(std::span<const CommandLineOption<Options>> table, const std::vector<std::string>& args,
                             Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const CommandLineOption<Options>* option = nullptr;
        for (const auto& candidate : table) {
            if (arg.rfind("--", 0) == 0 && name == candidate.name) option = &candidate;
        }
        if (!option) {
            return arg.rfind("-", 0) == 0 ? "unknown option '" + arg + "'" : "unexpected argument '" + arg + "'";
        }
        if (auto* flag = std::get_if<bool Options::*>(&option->field)) {
            if (equals != std::string::npos) return "option '" + name + "' takes no value";
            options.*(*flag) = true;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return "option '" + name + "' needs " + option->valueName;
        }
        options.*std::get<std::string Options::*>(option->field) = value;
    }
    return {};
}

// "usage: PROGRAM [OPTION]...", what the program does, then the options
// with their help lines in a column.
template <typename Options>
std::string CommandLineUsage(const char* program, const char* summary,
                             std::span<const CommandLineOption<Options>> table) {
    auto spelled = [](const CommandLineOption<Options>& option) {
        return std::string(option.name) + (option.valueName ? std::string(" ") + option.valueName : "");
    };
    std::size_t width = 0;
    for (const auto& option : table) width = std::max(width, spelled(option).size());
    std::string text = std::string("usage: ") + program + " [OPTION]...\n" + summary + "\n\n";
    for (const auto& option : table) {
        const std::string left = spelled(option);
        text += "  " + left + std::string(width - left.size() + 2, ' ') + option.help + "\n";
    }
    return text;
}
