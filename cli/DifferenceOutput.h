#pragma once
// How kevcfg prints what differs between two configurations, and the exit
// status that tells a script whether anything does.

#include "config/ConfigDiff.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kev::cli {

// 0: nothing differs; 3: something does (1 stays a failure, 2 a bad call).
inline constexpr int ExitDifferent = 3;

// One line a difference; with json an object {"schema", "equal", "differences"}. When
// nothing differs the text is noneText (or nothing when it is empty).
void PrintDifferences(const std::vector<Difference>& differences, bool json,
                      const std::string& noneText, std::ostream& out);

int DifferenceStatus(const std::vector<Difference>& differences);

} // namespace kev::cli
