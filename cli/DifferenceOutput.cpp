/*
 * Prints configuration differences either as plain lines or as a JSON object, and maps the list to
 * an exit status. The JSON branch writes its brackets and commas by hand, tracking in first
 * whether any element has been written yet.
 */
#include "cli/DifferenceOutput.h"

#include "cli/Json.h"
#include "config/ConfigFields.h"

#include <ostream>

namespace kev::cli {

void PrintDifferences(const std::vector<Difference>& differences, bool json,
                      const std::string& noneText, std::ostream& out) {
    if (!json) {
        if (differences.empty() && !noneText.empty())
            out << noneText << "\n";
        for (const Difference& d : differences)
            out << DifferenceText(d) << "\n";
        return;
    }
    out << "{\n  \"schema\": " << fields::SchemaVersion
        << ",\n  \"equal\": " << (differences.empty() ? "true" : "false")
        << ",\n  \"differences\": [";
    bool first = true;
    for (const Difference& d : differences) {
        // The separator goes before each element rather than after it, so the last element needs
        // no trailing comma.
        out << (first ? "\n" : ",\n") << "    {\"page\": " << JsonString(d.page)
            << ", \"field\": " << JsonString(d.field) << ", \"part\": " << JsonString(d.piece)
            << ", \"before\": " << JsonString(d.before) << ", \"after\": " << JsonString(d.after)
            << "}";
        first = false;
    }
    // If first is still true, no element was written and the array closes as "[]" on the same
    // line.
    out << (first ? "]\n}\n" : "\n  ]\n}\n");
}

int DifferenceStatus(const std::vector<Difference>& differences) {
    return differences.empty() ? 0 : ExitDifferent;
}

} // namespace kev::cli
