#pragma once
// kevcfg's commands on configuration files, and the port list.

#include "cli/Args.h"
#include "cli/DeviceCommands.h"
#include "config/ConfigFile.h"
#include "config/ConfigReport.h"

#include <iosfwd>
#include <vector>

namespace kev::cli {

int NewCommand(const Args& a, std::ostream& out);
int CheckCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o);
int ShowCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o);
int PortsCommand(const Args& a, std::ostream& out);

// What `show` prints: every field page by page as text, or every field by its
// key as JSON: {"schema", "fields": {KEY: {"page", "caption", "value"[, "text"]}}}.
void PrintReport(const Workspace& ws, bool json, std::ostream& out);
void PrintFieldsJson(const Workspace& ws, std::ostream& out);

// Reads FILE as the window opens it; an importable file is read without
// asking. "-" reads standard input.
file::OpenedFile OpenForReading(const std::string& path, const DeviceRunOptions& o);
// Saves as the window saves; "-" writes the file's bytes to out.
void SaveTo(Workspace& ws, const std::string& path, std::ostream& out);

} // namespace kev::cli
