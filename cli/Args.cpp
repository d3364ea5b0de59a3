/*
 * Splits kevcfg's arguments into a command, its options and its files, checking options against
 * the command's row of the table; help and version are accepted under every command.
 */
#include "cli/Args.h"

#include "base/CommandLine.h"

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
    // A leading --help or --version answers at once, with no command and no further checks.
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
    // Tells SplitCommandLine whether a name takes a value: help and version never do, and an
    // unknown name gives nullopt.
    const auto options = [&known](const std::string& name) -> std::optional<bool> {
        if (IsHelp(name) || IsVersion(name))
            return false;
        const auto option = known->second.find(name);
        if (option == known->second.end())
            return std::nullopt;
        return option->second;
    };
    try {
        for (const CommandLineArgument& arg :
             SplitCommandLine({args.begin() + 1, args.end()}, options)) {
            if (!arg.option)
                a.positional.push_back(arg.name);
            else if (IsHelp(arg.name))
                a.help = true;
            else if (IsVersion(arg.name))
                a.version = true;
            else
                a.options[arg.name] = arg.value.value_or("");
        }
    } catch (const CommandLineError& e) {
        // Naming the command lets the usage error show just that command's usage.
        throw UsageError(e.what(), a.command);
    }
    return a;
}

void Need(const Args& a, std::size_t files) {
    if (a.positional.size() == files)
        return;
    // The sizes differ here, so with files 0 front() exists and names the first extra argument.
    if (files == 0)
        throw UsageError("лишний аргумент «" + a.positional.front() + "»");
    throw UsageError("нужен один файл");
}

} // namespace kev::cli
