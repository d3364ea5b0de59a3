#pragma once
// Block 2: the contact type of inputs 1..64, one bit each. Inputs 1..32 are the
// discrete inputs, 33..64 those received over Modbus.

#include "config/ConfigImage.h"

#include <array>
#include <bitset>

namespace kev::inputs {

inline constexpr int InputCount = 64;
inline constexpr int DiscreteInputCount = 32;

// How the pages write a contact type, by normallyClosed.
inline constexpr std::array<const char*, 2> ContactTexts{"Н.Р.", "Н.З."};

struct InputTypes {
    std::bitset<InputCount> normallyClosed; // input n + 1 at n; clear = normally open
};

InputTypes ReadInputTypes(const ConfigImage& image);
void StoreInputTypes(ConfigImage& image, const InputTypes& types);

// Every input normally open.
void DefaultInputTypes(ConfigImage& image);
// Every input of one type: inputs 1..64 with the Modbus master option, else
// only the discrete inputs 1..32.
void FillInputTypes(ConfigImage& image, bool normallyClosed);

} // namespace kev::inputs
