#pragma once
// The little JSON kevcfg prints: strings escaped as the format wants.

#include <string>

namespace kev::cli {

// text in double quotes, with quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text);

} // namespace kev::cli
