#include "cli/Args.h"

namespace kev::cli {

namespace {

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

bool IsVersion(const std::string& arg) {
    return arg == "--version" || arg == "-V";
}

} // namespace

Args Parse(const std::vector<std::string>& args, const OptionTable& knownOptions) {
    Args a;
    if (!args.empty() && (IsHelp(args[0]) || IsVersion(args[0]))) {
        a.help = IsHelp(args[0]);
        a.version = IsVersion(args[0]);
        return a;
    }
    if (args.empty())
        throw UsageError("не указана команда");
    a.command = args[0];
    const auto known = knownOptions.find(a.command);
    if (known == knownOptions.end())
        throw UsageError("неизвестная команда «" + a.command + "»");
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            a.positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (IsHelp(arg)) {
            a.help = true;
        } else if (IsVersion(arg)) {
            a.version = true;
        } else {
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const auto option = known->second.find(name);
            if (option == known->second.end())
                throw UsageError("неизвестный параметр «" + name + "»", a.command);
            if (!option->second) {
                if (equals != std::string::npos)
                    throw UsageError("параметру «" + name + "» значение не нужно", a.command);
                a.options[name] = "";
            } else if (equals != std::string::npos) {
                a.options[name] = arg.substr(equals + 1);
            } else {
                if (i + 1 >= args.size())
                    throw UsageError("параметру «" + name + "» нужно значение", a.command);
                a.options[name] = args[++i];
            }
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
