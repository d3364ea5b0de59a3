#pragma once
// Every field of a configuration by its name and the value the pages show, page
// by page, so that two configurations can be compared line by line.

#include "config/ConfigImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kev {

// A named piece of a field that shows several things in one value (an
// output's type and its sources), so that a comparison can name the piece.
struct ReportPiece {
    std::string name;
    std::string value;
    bool operator==(const ReportPiece&) const = default;
};

struct ReportField {
    std::string page;
    std::string name;
    std::string value;
    std::vector<ReportPiece> pieces; // empty for a field of one piece
    bool operator==(const ReportField&) const = default;
};

std::vector<ReportField> DescribeConfiguration(const ConfigImage& image, std::int32_t family);

} // namespace kev
