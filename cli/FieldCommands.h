#pragma once
// kevcfg get and set: fields of a configuration file by their keys.

#include "cli/Args.h"
#include "cli/DeviceCommands.h"

#include <iosfwd>

namespace kev::cli {

// Prints each key's value, one a line, in the form set takes it back.
int GetCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o);
// Applies every KEY=VALUE or none: a bad key is a usage error, a refused
// value a failure, and the file is then left as it was.
int SetCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o);

} // namespace kev::cli
