#pragma once
// Block 4: the signalling kind of each of the 32 windows.

#include "config/ConfigImage.h"

#include <array>
#include <cstdint>
#include <string>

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

// The two kind menus list the kinds in this order: the stored value of each
// item, by the item's place (its tag).
inline constexpr std::array<SignalKind, 6> KindMenuOrder{
    Indication, Warning, Emergency, Absent, ReverseWarning, ReverseEmergency};
// The reverse kinds come only from a panel or a file: their items are never enabled.
inline constexpr bool Choosable(SignalKind kind) {
    return kind != ReverseWarning && kind != ReverseEmergency;
}
// A left click steps 0, 1, 2, 3 and back to 0; any value from 4 on goes to 0.
std::uint8_t NextKindOnClick(std::uint8_t stored);
// A stored value is a kind only up to 5; above that it has no colour and no name.
inline constexpr bool IsKind(std::uint8_t stored) {
    return stored < SignalKindTable.size();
}

// Which front the page draws for a window count: 32 narrow windows, 24 wide
// ones, or 16 wide ones; any other count keeps the front as it is.
enum class Front { Normal, Wide24, Wide16, Unchanged };
Front FrontOf(int windowCount);
inline constexpr int NormalFrontWindows = 32;
inline constexpr int WideFrontWindows = 24;
inline constexpr int ShortWideFrontWindows = 16; // the wide front without its last row
// Tiles a row: 8 narrow ones, or 4 wide ones.
inline constexpr int NormalFrontPerRow = 8;
inline constexpr int WideFrontPerRow = 4;

// What a window's tile shows for a stored value: its kind's colour, or white
// with the value written beside the window's number ("7 (9)") for a value no
// kind has.
struct TileColour {
    std::uint8_t red, green, blue;
};
TileColour TileColourOf(std::uint8_t stored);
std::string TileCaption(int window, std::uint8_t stored);

// Every window an indication window.
void DefaultSignalKinds(ConfigImage& image);
// All 32 windows of one kind, also those beyond the panel's window count.
void FillSignalKinds(ConfigImage& image, SignalKind kind);

} // namespace kev::signalling
