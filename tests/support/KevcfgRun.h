#pragma once
// Runs kevcfg in process, as a shell would, and keeps what it printed.

#include "cli/Kevcfg.h"

#include <sstream>
#include <string>
#include <vector>

struct KevcfgResult {
    int code;
    std::string out, err;
};

inline KevcfgResult RunKevcfg(const std::vector<std::string>& args,
                              const kev::cli::DeviceRunOptions& options = {}) {
    std::ostringstream out, err;
    const int code = kev::cli::Run(args, out, err, options);
    return {code, out.str(), err.str()};
}
