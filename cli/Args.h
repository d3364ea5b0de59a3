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

    bool Has(const std::string& option) const { return options.count(option) > 0; }
    // The option's value, or fallback when it was not given.
    std::string Value(const std::string& option, const std::string& fallback = "") const {
        const auto it = options.find(option);
        return it == options.end() ? fallback : it->second;
    }
};

// A call kevcfg cannot carry out as written: exit status 2 and the usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options each command accepts, and whether each takes a value.
using OptionTable = std::map<std::string, std::map<std::string, bool>>;

Args Parse(const std::vector<std::string>& args, const OptionTable& known);

// Exactly files positional arguments, or a usage error.
void Need(const Args& a, std::size_t files);

} // namespace kev::cli
