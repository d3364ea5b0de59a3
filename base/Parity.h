#pragma once
// The parity of a serial line, one type for the link, the panel's stored line
// format, the scan and every command line, with its two sets of words.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kev {

enum class Parity { None, Even, Odd };

inline constexpr std::array<Parity, 3> Parities{Parity::None, Parity::Even, Parity::Odd};

// "none", "even", "odd": options, the scan's lines, JSON.
std::string ParityName(Parity parity);
std::optional<Parity> ParityNamed(std::string_view name);
// "Отсутствует", "Четный", "Нечетный": the radio buttons and the report.
std::string ParityCaption(Parity parity);

} // namespace kev
