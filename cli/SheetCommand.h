#pragma once
// kevcfg sheet: the commissioning sheet of a file as a PDF, without a screen.

#include "cli/Args.h"
#include "cli/DeviceCommands.h"

#include <iosfwd>

namespace kev::cli {

int SheetCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o);

} // namespace kev::cli
