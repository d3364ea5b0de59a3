#pragma once

#include <string_view>

namespace kev {

inline constexpr const char* AppTitle = "KEV Configuration tool";
inline constexpr const char* VersionText = " ver 1.70 R24";
// What --version prints after a program's name: the status line's version.
inline constexpr std::string_view ProgramVersion = std::string_view(VersionText).substr(5);

} // namespace kev
