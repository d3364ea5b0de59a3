#pragma once
// Every field of a configuration by its name and the value the pages show, page
// by page, so that two configurations can be compared line by line.

#include "config/ConfigImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kev {

struct ReportField {
    std::string page;
    std::string name;
    std::string value;
    bool operator==(const ReportField&) const = default;
};

std::vector<ReportField> DescribeConfiguration(const ConfigImage& image, std::int32_t family);

} // namespace kev
