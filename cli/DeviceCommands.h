#pragma once
// kevcfg's commands that talk to a panel: the same core as the window's, with the
// link settings from the command line.

#include "cli/Args.h"

#include <chrono>
#include <iosfwd>
#include <map>
#include <string>

namespace kev::cli {

struct DeviceRunOptions {
    // The program keeps the link's 1000 ms; tests of faults may shorten it.
    std::chrono::milliseconds receiveWait{1000};
    // What "-" as a file reads: standard input unless a test gives another.
    std::istream* input = nullptr;
};

// The link options every device command takes (a function: other units' static
// tables are built from it).
const std::map<std::string, bool>& LinkOptions();
std::string LinkOptionsUsage();

int InfoCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o);
int ReadCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o);
int WriteCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o);
// Two configurations compared: two files, or the panel (--port) and a file.
int DiffCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o);
int ApplyCommand(const Args& a, std::ostream& err, const DeviceRunOptions& o);
int ActivateCommand(const Args& a, std::ostream& err, const DeviceRunOptions& o);

} // namespace kev::cli
