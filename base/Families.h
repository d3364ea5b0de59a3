#pragma once
// The two panel families: the code the tool keeps beside the image (and in a
// file's header), and the name it shows.

#include <cstdint>
#include <string>

namespace kev {

enum DeviceFamilyCode : std::int32_t { Family07 = 0, Family09 = 1 };
inline constexpr int FamilyCount = 2;

// "КЕВ-07", "КЕВ-09"; empty for a code no family has.
inline std::string FamilyName(std::int32_t family) {
    switch (family) {
    case Family07:
        return "КЕВ-07";
    case Family09:
        return "КЕВ-09";
    default:
        return "";
    }
}

} // namespace kev
