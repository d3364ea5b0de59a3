#include "cli/Args.h"

namespace kev::cli {

Args Parse(const std::vector<std::string>& args, const OptionTable& knownOptions) {
    Args a;
    if (args.empty())
        throw UsageError("не указана команда");
    a.command = args[0];
    if (a.command == "--help" || a.command == "-h") {
        a.help = true;
        a.command.clear();
        return a;
    }
    const auto known = knownOptions.find(a.command);
    if (known == knownOptions.end())
        throw UsageError("неизвестная команда «" + a.command + "»");
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg.rfind("--", 0) == 0 || arg == "-v") {
            const auto option = known->second.find(arg);
            if (option == known->second.end())
                throw UsageError("неизвестный параметр «" + arg + "»");
            if (option->second) {
                if (i + 1 >= args.size())
                    throw UsageError("параметру «" + arg + "» нужно значение");
                a.options[arg] = args[++i];
            } else {
                a.options[arg] = "";
            }
        } else {
            a.positional.push_back(arg);
        }
    }
    return a;
}

void Need(const Args& a, std::size_t files) {
    if (a.positional.size() == files)
        return;
    if (files == 0)
        throw UsageError("лишний аргумент «" + a.positional.front() + "»");
    throw UsageError("нужен один файл");
}

} // namespace kev::cli
