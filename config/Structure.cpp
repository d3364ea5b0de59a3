/*
 * Encodes and decodes the per-input assignment codes of block 3 and the relay bytes of block 6,
 * one byte per input in each block. An assignment code packs a kind and a number as the ranges of
 * AssignKindTable; a relay byte holds one bit per relay. The fills and the default first clear
 * every relay byte and mark every input unassigned, then write window codes for one group of
 * inputs.
 */
#include "config/Structure.h"

#include "config/InputTypes.h"

#include <algorithm>

namespace kev::structure {

namespace {

constexpr std::size_t AssignmentsAt = BlockTable[3].offset; // input i at AssignmentsAt + i - 1
constexpr std::size_t RelaysAt = BlockTable[6].offset;      // input i at RelaysAt + i - 1
constexpr std::uint8_t NoAssignCode = 255;
constexpr int DiscreteInputs = inputs::DiscreteInputCount;

enum class Windows { FromDiscrete, FromModbus, None };

void Fill(ConfigImage& image, Windows windows) {
    std::fill_n(image.begin() + RelaysAt, InputCount, 0);
    std::fill_n(image.begin() + AssignmentsAt, InputCount, NoAssignCode);
    // Modbus inputs follow the discrete ones, so their first window code lands DiscreteInputs
    // bytes further on; input w + 1 of the group gets code w, which is window w + 1.
    const std::size_t first = windows == Windows::FromDiscrete ? 0 : DiscreteInputs;
    if (windows != Windows::None)
        for (int w = 0; w < DiscreteInputs; ++w)
            image[AssignmentsAt + first + w] = CodeOf(Window, w + 1);
}

} // namespace

AssignKind KindOfCode(std::uint8_t code) {
    // Code 117 is outside 0..31 and 100..115 but inside 116..131, so it is RelayUnset;
    // NumberOfCode then gives 117 - 116 + 1 = 2.
    for (int kind = Window; kind < NoAssign; ++kind)
        if (code >= AssignKindTable[kind].first && code <= AssignKindTable[kind].last)
            return static_cast<AssignKind>(kind);
    return NoAssign;
}

int NumberOfCode(std::uint8_t code) {
    const AssignKind kind = KindOfCode(code);
    return kind == NoAssign ? 0 : code - AssignKindTable[kind].base + 1;
}

std::uint8_t CodeOf(AssignKind kind, int number) {
    if (kind < Window || kind >= NoAssign)
        return NoAssignCode;
    // Relay-receipt 3 becomes 3 + 100 - 1 = 102; the cast keeps only the low 8 bits of a number
    // outside the kind's range.
    return static_cast<std::uint8_t>(number + AssignKindTable[kind].base - 1);
}

int KindOfCaption(const std::string& caption) {
    for (int kind = 0; kind < KindCount; ++kind)
        if (caption == AssignKindTable[kind].caption)
            return kind;
    return KindCount;
}

NumberRange RangeOf(int kind) {
    switch (kind) {
    case Window:
        return {1, 32, " Окно вне диапазона 1 - 32"};
    case RelayReceipt:
    case RelayUnset:
        return {1, 8, " Реле вне диапазона 1 - 8"};
    default:
        return {0, 255, ""};
    }
}

void SetAssignment(ConfigImage& image, int input, int kind, int number) {
    image[AssignmentsAt + input - 1] = CodeOf(static_cast<AssignKind>(kind), number);
}

bool ToggleRelay(ConfigImage& image, int input, int relay) {
    std::uint8_t& relays = image[RelaysAt + input - 1];
    // Relay 3 is bit 0x04 of the input's byte.
    relays ^= static_cast<std::uint8_t>(1u << (relay - 1));
    return relays & (1u << (relay - 1));
}

Structure ReadStructure(const ConfigImage& image) {
    Structure routes;
    for (int i = 0; i < InputCount; ++i) {
        const std::uint8_t code = image[AssignmentsAt + i];
        routes[i].kind = KindOfCode(code);
        routes[i].number = NumberOfCode(code);
        routes[i].relays = image[RelaysAt + i];
        routes[i].code = code;
    }
    return routes;
}

void StoreStructure(ConfigImage& image, const Structure& routes) {
    for (int i = 0; i < InputCount; ++i) {
        const InputRoute& r = routes[i];
        std::uint8_t& code = image[AssignmentsAt + i];
        // A stored code of 50 decodes as NoAssign, so a NoAssign route leaves it at 50 instead of
        // writing 255.
        const bool shown = r.kind == NoAssign
                               ? KindOfCode(code) == NoAssign
                               : KindOfCode(code) == r.kind && NumberOfCode(code) == r.number;
        if (!shown)
            code = CodeOf(r.kind, r.number);
        image[RelaysAt + i] = static_cast<std::uint8_t>(r.relays.to_ulong());
    }
}

void DefaultStructure(ConfigImage& image) {
    Fill(image, Windows::FromDiscrete);
    for (int k = 0; k < RelayCount; ++k)
        image[RelaysAt + k] = static_cast<std::uint8_t>(1u << k);
}

void FillFromDiscreteInputs(ConfigImage& image) {
    Fill(image, Windows::FromDiscrete);
}

void FillFromModbusInputs(ConfigImage& image) {
    Fill(image, Windows::FromModbus);
}

void FillEmpty(ConfigImage& image) {
    Fill(image, Windows::None);
}

} // namespace kev::structure
