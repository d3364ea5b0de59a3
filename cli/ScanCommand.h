#pragma once
// kevcfg scan: the panels on a line, by address and line setting.

#include "cli/Args.h"

#include <iosfwd>
#include <map>
#include <string>

namespace kev::cli {

const std::map<std::string, bool>& ScanOptions();
extern const char* const ScanUsage;

int ScanCommand(const Args& a, std::ostream& out, std::ostream& err);

} // namespace kev::cli
