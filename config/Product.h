#pragma once

namespace kev {

inline constexpr const char* AppTitle = "KEV Configuration tool";
inline constexpr const char* VersionText = " ver 1.70 R24";

} // namespace kev
