/*
 * Maps the eight relay outputs of block 5 between the image and Output records. The block holds
 * three runs of eight bytes: mode bytes, acknowledge-input bytes and reset-input bytes, where each
 * input byte is an index 0..63 of an input. Reading decodes each mode byte into a type and four
 * source flags and keeps the raw bytes for display. Storing rebuilds the mode bytes but keeps bits
 * 6..7, and rewrites an input byte only when its meaning changes. Defaults, fills, typed inputs
 * and the structure's assignments all work on this same layout.
 */
#include "config/Outputs.h"

#include "base/Numbers.h"
#include "config/InputTypes.h"
#include "config/Structure.h"

#include <algorithm>

namespace kev::outputs {

namespace {

constexpr std::size_t Start = BlockTable[5].offset;
constexpr std::size_t ModesAt = Start;                         // output n at ModesAt + n - 1
constexpr std::size_t ReceiptInputsAt = Start + OutputCount;   // index 0..63 of the input
constexpr std::size_t UnsetInputsAt = Start + 2 * OutputCount; // likewise
constexpr std::uint8_t NoInput = 255; // any index 64..255 means none; 255 is written

constexpr std::uint8_t TypeMask = 0x03;
constexpr std::uint8_t UnsetOverModbus = 0x04;
constexpr std::uint8_t ReceiptOverModbus = 0x08;
constexpr std::uint8_t UnsetFromPanel = 0x10;
constexpr std::uint8_t ReceiptFromPanel = 0x20;
constexpr std::uint8_t AllSources = 0x3C;
constexpr std::uint8_t PanelsOwnBits = 0xC0;

// Indexes 0..63 name inputs 1..64: 5 gives input 6, while 64 or 200 give none.
std::optional<int> InputOf(std::uint8_t index) {
    return index < inputs::InputCount ? std::optional<int>(index + 1) : std::nullopt;
}

void StoreInput(std::uint8_t& stored, std::optional<int> input) {
    // When the meaning is unchanged the byte is left as it is, so a stored 200 stays 200 instead
    // of becoming 255.
    if (InputOf(stored) == input)
        return;
    stored = input ? static_cast<std::uint8_t>(*input - 1) : NoInput;
}

void ClearExternalInputs(ConfigImage& image) {
    // The acknowledge and reset runs lie side by side, so 16 bytes from the first one clear both.
    std::fill_n(image.begin() + ReceiptInputsAt, 2 * OutputCount, NoInput);
}

} // namespace

Outputs ReadOutputs(const ConfigImage& image) {
    Outputs outputs;
    for (int k = 0; k < OutputCount; ++k) {
        const std::uint8_t mode = image[ModesAt + k];
        Output& o = outputs[k];
        o.type = static_cast<OutputType>(mode & TypeMask);
        o.receiptFromPanel = mode & ReceiptFromPanel;
        o.receiptOverModbus = mode & ReceiptOverModbus;
        o.unsetFromPanel = mode & UnsetFromPanel;
        o.unsetOverModbus = mode & UnsetOverModbus;
        o.receiptInput = InputOf(image[ReceiptInputsAt + k]);
        o.unsetInput = InputOf(image[UnsetInputsAt + k]);
        // With mode 0xE6 the type is 2 (sound), acknowledge from the panel and reset over Modbus
        // are set, and panelBits is 3.
        o.panelBits = static_cast<std::uint8_t>((mode & PanelsOwnBits) >> 6);
        o.receiptByte = image[ReceiptInputsAt + k];
        o.unsetByte = image[UnsetInputsAt + k];
    }
    return outputs;
}

void StoreOutputs(ConfigImage& image, const Outputs& outputs) {
    for (int k = 0; k < OutputCount; ++k) {
        const Output& o = outputs[k];
        std::uint8_t mode = (image[ModesAt + k] & PanelsOwnBits) | (o.type & TypeMask);
        if (o.receiptFromPanel)
            mode |= ReceiptFromPanel;
        if (o.receiptOverModbus)
            mode |= ReceiptOverModbus;
        if (o.unsetFromPanel)
            mode |= UnsetFromPanel;
        if (o.unsetOverModbus)
            mode |= UnsetOverModbus;
        image[ModesAt + k] = mode;
        StoreInput(image[ReceiptInputsAt + k], o.receiptInput);
        StoreInput(image[UnsetInputsAt + k], o.unsetInput);
    }
}

void DefaultOutputs(ConfigImage& image) {
    std::uint8_t& first = image[ModesAt];
    // With bits 6..7 clear, output 1 becomes 0x3E: every source allowed, type sound. The fill
    // below gives the other seven the same byte, bits 6..7 included.
    first = static_cast<std::uint8_t>((first & PanelsOwnBits) | AllSources | SoundSignal);
    std::fill_n(image.begin() + ModesAt + 1, OutputCount - 1, first);
    ClearExternalInputs(image);
    // Clearing the type bits of outputs 5..8 leaves 0x3C, light signalling with every source
    // allowed.
    for (int k = 4; k < OutputCount; ++k) // outputs 5..8 light signalling
        image[ModesAt + k] &= static_cast<std::uint8_t>(~TypeMask);
}

void FillOutputs(ConfigImage& image, OutputType type) {
    // For Control, each of the eight bytes becomes 0x3D.
    std::fill_n(image.begin() + ModesAt, OutputCount, AllSources | (type & TypeMask));
    ClearExternalInputs(image);
}

bool ReceiptLocked(OutputType type) {
    return type == Control || type == ControlWithBlocking;
}

bool UnsetLocked(OutputType type) {
    return type == Control;
}

TypedInput ExternalInputOfText(const std::string& text) {
    if (text.empty())
        return {true, std::nullopt};
    const int n = LeadingInteger(text);
    if (n < 1 || n > inputs::InputCount)
        return {false, std::nullopt};
    return {true, n};
}

void SetExternalInput(ConfigImage& image, int output, bool receipt, std::optional<int> input) {
    // Output 3's acknowledge input goes at ReceiptInputsAt + 2. Unlike StoreOutputs, this writes
    // the byte even when it already means none.
    const std::size_t at = (receipt ? ReceiptInputsAt : UnsetInputsAt) + output - 1;
    image[at] = input ? static_cast<std::uint8_t>(*input - 1) : NoInput;
}

std::array<ExternalInputs, OutputCount> ExternalInputsFromStructure(const ConfigImage& image) {
    std::array<ExternalInputs, OutputCount> named{};
    const structure::Structure routes = structure::ReadStructure(image);
    for (int i = 1; i <= structure::InputCount; ++i) {
        const structure::InputRoute& r = routes[i - 1];
        if (r.number < 1 || r.number > OutputCount) // relays 9..16 have no output here
            continue;
        // Inputs are walked upward and a later match overwrites an earlier one, so the
        // highest-numbered input ends up as the one kept.
        if (r.kind == structure::RelayReceipt)
            named[r.number - 1].receiptInput = i;
        else if (r.kind == structure::RelayUnset)
            named[r.number - 1].unsetInput = i;
    }
    return named;
}

} // namespace kev::outputs
