#include "cli/FileCommands.h"

#include "cli/Json.h"
#include "config/ConfigFile.h"
#include "config/ConfigReport.h"
#include "config/NewConfiguration.h"
#include "ports/PortList.h"

#include <cstdio>
#include <ostream>

namespace kev::cli {

void PrintReport(const std::vector<ReportField>& fields, bool json, std::ostream& out) {
    if (!json) {
        std::string page;
        for (const ReportField& f : fields) {
            if (f.page != page) {
                out << (page.empty() ? "" : "\n") << "[" << f.page << "]\n";
                page = f.page;
            }
            out << f.name << ": " << f.value << "\n";
        }
        return;
    }
    // Pages in their order, each an object of its fields in their order.
    out << "{";
    std::string page;
    for (const ReportField& f : fields) {
        if (f.page != page) {
            out << (page.empty() ? "\n  " : "\n  },\n  ") << JsonString(f.page) << ": {";
            page = f.page;
        } else {
            out << ",";
        }
        out << "\n    " << JsonString(f.name) << ": " << JsonString(f.value);
    }
    out << (page.empty() ? "}\n" : "\n  }\n}\n");
}

file::OpenedFile OpenForReading(const std::string& path) {
    return file::ReadConfigFile(path, [] { return true; });
}

int NewCommand(const Args& a) {
    Need(a, 0);
    const auto output = a.options.find("--output");
    if (output == a.options.end() || output->second.empty())
        throw UsageError("нужен параметр --output FILE");
    Workspace ws;
    NewConfiguration(ws);
    file::SaveConfiguration(ws, output->second);
    return 0;
}

int CheckCommand(const Args& a, std::ostream& out) {
    Need(a, 1);
    if (OpenForReading(a.positional[0]).imported)
        out << a.positional[0] << ": файл версии 1.60, программа импортирует его\n";
    return 0;
}

int ShowCommand(const Args& a, std::ostream& out) {
    Need(a, 1);
    const file::OpenedFile opened = OpenForReading(a.positional[0]);
    PrintReport(DescribeConfiguration(opened.image, opened.family), a.options.count("--json") > 0,
                out);
    return 0;
}

int PortsCommand(const Args& a, std::ostream& out) {
    Need(a, 0);
    for (const std::string& name : SerialPortNames())
        out << name << "\n";
    return 0;
}

} // namespace kev::cli
