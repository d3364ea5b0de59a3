#pragma once
// Block 4: the signalling kind of each of the 32 windows.

#include "config/ConfigImage.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kev::signalling {

inline constexpr int WindowCount = 32;
inline constexpr std::size_t KindsOffset = 107; // window k + 1 at 107 + k

enum SignalKind : std::uint8_t {
    Absent = 0,
    Indication = 1,
    Warning = 2,
    Emergency = 3,
    ReverseWarning = 4,
    ReverseEmergency = 5,
};

struct SignalKindInfo {
    const char* windowMenuText;
    const char* fillMenuText;
    const char* legendText; // empty: the legend does not show the kind
    std::uint8_t red, green, blue;
};

// By kind value.
inline constexpr std::array<SignalKindInfo, 6> SignalKindTable{{
    {"Отсутствует", "Отсутствует", "Отсутствует", 224, 224, 224},
    {"Индикация", "Индикация", "Индикация", 0, 255, 0},
    {"Предупред.", "Предупредит.", "Предупредительная", 255, 255, 0},
    {"Аварийная", "Аварийная", "Аварийная", 255, 0, 0},
    {"Обратная предупред.", "Обратная предупред.", "", 255, 165, 0},
    {"Обратная аварийная", "Обратная аварийная", "", 255, 0, 255},
}};

// Every window an indication window.
void DefaultSignalKinds(ConfigImage& image);

} // namespace kev::signalling
