#pragma once
// kevcfg, the command-line companion: the same core as the window, for scripts
// and for checks without a screen.

#include "cli/DeviceCommands.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kev::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// args excludes the program name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const DeviceRunOptions& options = {});

} // namespace kev::cli
