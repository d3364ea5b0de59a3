/*
 * Splits arguments from left to right. A word not starting with '-', a lone "-" or an empty string
 * is positional, and so is everything after "--". Any other argument is looked up by its text
 * before '='.
 */
#include "base/CommandLine.h"

namespace kev {

std::vector<CommandLineArgument> SplitCommandLine(const std::vector<std::string>& args,
                                                  const OptionLookup& options) {
    std::vector<CommandLineArgument> out;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--", even "--port" is kept as a positional argument.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            out.push_back({false, arg, std::nullopt});
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // With no '=', substr(0, npos) takes the whole argument as the name.
        const std::string name = arg.substr(0, equals);
        const std::optional<bool> takesValue = options(name);
        if (!takesValue)
            throw CommandLineError("неизвестный параметр «" + name + "»");
        if (!*takesValue) {
            if (equals != std::string::npos)
                throw CommandLineError("параметру «" + name + "» значение не нужно");
            out.push_back({true, name, std::nullopt});
        } else if (equals != std::string::npos) {
            out.push_back({true, name, arg.substr(equals + 1)});
        } else {
            if (i + 1 >= args.size())
                throw CommandLineError("параметру «" + name + "» нужно значение");
            // The value comes from the next argument, which is then skipped, so "--port -" gives
            // the port "-".
            out.push_back({true, name, args[++i]});
        }
    }
    return out;
}

} // namespace kev
