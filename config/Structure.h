#pragma once
// Blocks 3 and 6: what each of the 64 inputs is for (an assignment code) and
// which relay outputs it switches.

#include "config/ConfigImage.h"
#include "config/InputTypes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace kev::structure {

inline constexpr int InputCount = inputs::InputCount;
inline constexpr int RelayCount = 8;

enum AssignKind : int { Window = 0, RelayReceipt = 1, RelayUnset = 2, NoAssign = 3 };

struct AssignKindInfo {
    std::uint8_t first, last, base; // code range; number shown = code - base + 1
    const char* caption;            // as the grid shows it, leading blanks included
};

// Window 1..32 is code 0..31, acknowledge relay 1..16 is 100..115, reset relay
// 1..16 is 116..131; 255 is written for none.
inline constexpr std::array<AssignKindInfo, 4> AssignKindTable{{
    {0, 31, 0, "  Окно сигнализации:"},
    {100, 115, 100, "  Квитирование реле:"},
    {116, 131, 116, "  Сброс реле:"},
    {255, 255, 0, "  —"},
}};

// Codes outside the three ranges (32..99, 132..255) count as no assignment.
AssignKind KindOfCode(std::uint8_t code);
// The window or relay number a code shows; 0 for no assignment.
int NumberOfCode(std::uint8_t code);
// The code a kind and a number make (its low 8 bits); 255 for no assignment
// and for a kind the table lacks.
std::uint8_t CodeOf(AssignKind kind, int number);

// The kind whose caption the text is; KindCount for a text that is none.
inline constexpr int KindCount = 4;
int KindOfCaption(const std::string& caption);
// The two kinds the grid's list offers; the relay kinds are shown, not offered.
inline constexpr std::array<AssignKind, 2> OfferedKinds{Window, NoAssign};

// The numbers a kind accepts, and the message for one outside; a kind the
// table lacks accepts 0..255 and needs no message.
struct NumberRange {
    int first, last;
    const char* message;
};
NumberRange RangeOf(int kind);

// Writes the code of the kind and number for one input (1..64), whatever was stored.
void SetAssignment(ConfigImage& image, int input, int kind, int number);
// Flips whether the input switches the relay (1..8); true when it now does.
bool ToggleRelay(ConfigImage& image, int input, int relay);

struct InputRoute {
    AssignKind kind = NoAssign;
    int number = 0;                 // window or relay number; 0 for no assignment
    std::bitset<RelayCount> relays; // relay r at r - 1
    std::uint8_t code = 255;        // as read, for showing one no kind has
};
using Structure = std::array<InputRoute, InputCount>; // input i at i - 1

Structure ReadStructure(const ConfigImage& image);
// A stored code that already shows the route's kind and number stays as it is
// (a code outside the ranges keeps meaning no assignment).
void StoreStructure(ConfigImage& image, const Structure& routes);

// Discrete input i lights window i, inputs 33..64 do nothing; input k (1..8)
// switches relay k, no other input switches a relay.
void DefaultStructure(ConfigImage& image);
// The three fills: no input switches a relay, and discrete input i lights
// window i ("С модулей ТРИЛ-7"), Modbus input 32 + j lights window j ("С ModBus"),
// or no input is assigned ("Пусто").
void FillFromDiscreteInputs(ConfigImage& image);
void FillFromModbusInputs(ConfigImage& image);
void FillEmpty(ConfigImage& image);

} // namespace kev::structure
