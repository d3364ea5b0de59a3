#pragma once
// kevcfg's command line: a command, its options and its file arguments.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kev::cli {

struct Args {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // --name value, or "" for a flag
    bool help = false;
    bool version = false; // --version or -V anywhere

    bool Has(const std::string& option) const { return options.count(option) > 0; }
    // The option's value, or fallback when it was not given.
    std::string Value(const std::string& option, const std::string& fallback = "") const {
        const auto it = options.find(option);
        return it == options.end() ? fallback : it->second;
    }
};

// A call kevcfg cannot carry out as written: exit status 2 and the usage of
// the command, where it is known, else the whole list.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message, std::string command = {})
        : std::runtime_error(message), command_(std::move(command)) {}
    const std::string& Command() const { return command_; }

private:
    std::string command_;
};

// "-" in place of a file: standard input or output.
inline bool IsStandardStream(const std::string& path) {
    return path == "-";
}

// Options each command accepts, and whether each takes a value.
using OptionTable = std::map<std::string, std::map<std::string, bool>>;

// Options go as "--name value" or "--name=value"; "--" ends them, so that
// what follows is taken as files even when it starts with a dash.
Args Parse(const std::vector<std::string>& args, const OptionTable& known);

// Exactly files positional arguments, or a usage error.
void Need(const Args& a, std::size_t files);

} // namespace kev::cli
