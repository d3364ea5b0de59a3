#pragma once
// Numbers typed or listed as text.

#include <cstdint>
#include <span>
#include <string>

namespace kev {

// The whole number at the start of a text (an address field, a speed or
// time-out item): 0 when the text starts with no digit, capped at INT_MAX.
int LeadingInteger(const std::string& text);

// "01 11 C0 2C": bytes as logs and reports show them.
std::string HexBytes(std::span<const std::uint8_t> bytes);

} // namespace kev
