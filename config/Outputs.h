#pragma once
// Block 5: the eight relay outputs: what each is for, from which sources it may
// be acknowledged and reset, and the inputs that acknowledge and reset it.

#include "config/ConfigImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kev::outputs {

inline constexpr int OutputCount = 8;

enum OutputType : std::uint8_t {
    LightSignal = 0,
    Control = 1,
    SoundSignal = 2,
    ControlWithBlocking = 3,
};

// The type texts by stored value, leading blanks included.
inline constexpr std::array<const char*, 4> OutputTypeTexts{
    "  Световая сигнализация", "  Управление", "  Звуковая сигнализация", "  Управление с блок."};

// The type list offers light, sound, control, control with blocking: its order
// is not the order of the stored values.
inline constexpr std::array<OutputType, 4> OutputTypeListOrder{LightSignal, SoundSignal, Control,
                                                               ControlWithBlocking};

// The fill menu offers the four types by these items, in the type list's order.
inline constexpr std::array<const char*, 4> OutputFillItems{"Световая", "Звуковая", "Управление",
                                                            "Управление с блок."};

struct Output {
    OutputType type = LightSignal;
    bool receiptFromPanel = false;
    bool receiptOverModbus = false;
    bool unsetFromPanel = false;
    bool unsetOverModbus = false;
    std::optional<int> receiptInput; // the input 1..64 that acknowledges the output
    std::optional<int> unsetInput;   // the input 1..64 that resets it
    // As read, for showing: bits 6..7 of the mode byte (0..3), which Store keeps
    // from the image, and the two input bytes, which say none for 64..255.
    std::uint8_t panelBits = 0;
    std::uint8_t receiptByte = 255;
    std::uint8_t unsetByte = 255;
};
using Outputs = std::array<Output, OutputCount>; // output n at n - 1

Outputs ReadOutputs(const ConfigImage& image);
// Bits 6..7 of each mode byte are the panel's and stay. An input byte that
// already means "none" is left as it is while the output keeps no input.
void StoreOutputs(ConfigImage& image, const Outputs& outputs);

// Outputs 1..4 sound, 5..8 light, every acknowledge and reset source allowed, no
// external inputs. Bits 6..7 of output 1's byte are kept and copied to all eight.
void DefaultOutputs(ConfigImage& image);
// All eight outputs of one type with every source allowed and no external
// inputs; the mode bytes are written whole, so bits 6..7 become 0.
void FillOutputs(ConfigImage& image, OutputType type);

// A control output takes no acknowledge or reset; one with blocking takes no acknowledge.
bool ReceiptLocked(OutputType type);
bool UnsetLocked(OutputType type);

// An external input as typed: empty for none, else a number 1..64.
struct TypedInput {
    bool valid;
    std::optional<int> input;
};
TypedInput ExternalInputOfText(const std::string& text);
// Stores a typed input of an output (1..8) as typed: none is written as 255
// whatever the byte held.
void SetExternalInput(ConfigImage& image, int output, bool receipt, std::optional<int> input);
inline constexpr const char* ExternalInputRangeMessage = " Номер входа вне диапазона 1 - 64";

// The inputs the structure names as acknowledging or resetting each output
// (assignment codes of relays 1..8); where several name one output the
// highest-numbered input is the one shown.
struct ExternalInputs {
    std::optional<int> receiptInput;
    std::optional<int> unsetInput;
};
std::array<ExternalInputs, OutputCount> ExternalInputsFromStructure(const ConfigImage& image);

} // namespace kev::outputs
