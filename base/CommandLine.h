#pragma once
// The command line as kevcfg and the simulated panel read it: options as
// "--name value" or "--name=value", flags alone, "--" ending the options, "-"
// a file (standard input or output). Which options exist and whether each
// takes a value is the program's table.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kev {

struct CommandLineArgument {
    bool option = false;              // else a file or other positional argument
    std::string name;                 // the option ("--port") or the argument itself
    std::optional<std::string> value; // what an option that takes one was given
};

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// For an option name: whether it takes a value; nothing when there is no such option.
using OptionLookup = std::function<std::optional<bool>(const std::string& name)>;

// Raises CommandLineError for an unknown option, a missing value or a value
// given to a flag, in the programs' words.
std::vector<CommandLineArgument> SplitCommandLine(const std::vector<std::string>& args,
                                                  const OptionLookup& options);

} // namespace kev
