#pragma once
// Block 4: the signalling kind of each of the 32 windows.

#include "config/ConfigImage.h"

#include <array>
#include <cstdint>

namespace kev::signalling {

inline constexpr int WindowCount = 32;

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

struct SignalKinds {
    // Window k + 1 at k, as stored: a value above 5 is no kind and is kept as it is.
    std::array<std::uint8_t, WindowCount> kind{};
};

SignalKinds ReadSignalKinds(const ConfigImage& image);
void StoreSignalKinds(ConfigImage& image, const SignalKinds& kinds);

// Every window an indication window.
void DefaultSignalKinds(ConfigImage& image);
// All 32 windows of one kind, also those beyond the panel's window count.
void FillSignalKinds(ConfigImage& image, SignalKind kind);

} // namespace kev::signalling
