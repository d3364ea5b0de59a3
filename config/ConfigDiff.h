#pragma once
// What differs between two configurations, said as the pages and `kevcfg show`
// say it: the page, the field, the piece of it and the values before and after.

#include "config/ConfigImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kev {

struct Difference {
    std::string page;
    std::string field;
    std::string piece; // empty when the whole field is meant
    std::string before;
    std::string after;
    // A field only one side has (a request record the other lacks): the other
    // side's value reads "нет".
    bool onlyAfter = false;
    bool onlyBefore = false;
    bool operator==(const Difference&) const = default;
};

// One difference a changed field or piece, in the report's order. Bytes that
// no field shows (none should) are named by their block.
std::vector<Difference> CompareConfigurations(const ConfigImage& before, std::int32_t familyBefore,
                                              const ConfigImage& after, std::int32_t familyAfter);

// "Выходы — Выход 3: тип «Звуковая сигнализация» → «Световая сигнализация»";
// numbers go without quotes.
std::string DifferenceText(const Difference& difference);

} // namespace kev
