#pragma once
// Block 0: the model variant (module counts, window count) and the general options.

#include "config/Workspace.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kev::device {

inline constexpr std::size_t InputModulesOffset = 0;
inline constexpr std::size_t RelayModulesOffset = 1;
inline constexpr std::size_t WindowCountOffset = 2;
inline constexpr std::size_t OptionFlagsOffset = 3; // bits 4..7 are the panel's, never changed here
inline constexpr std::size_t LineTimeoutOffset = 5; // 0 = off, else seconds 1..60
inline constexpr std::size_t ReceiptTimeoutOffset = 6;       // 0 = off, else 5, 10, ... 60 seconds
inline constexpr std::size_t SpareFirst = 7, SpareLast = 19; // zeroed by a new configuration
// Byte 4 is not edited by any page: it keeps what the last panel or file put there.

enum OptionBit : int {
    FixConfigBit = 0,    // fix the configuration
    MBusMasterBit = 1,   // Modbus master mode
    ExtUnsetOnlyBit = 2, // the external button only resets
    AutoUnsetBit = 3,    // automatic reset of warning and emergency alarms
};

struct ModelVariant {
    const char* name;
    std::uint8_t inputModules;
    std::uint8_t relayModules;
    std::uint8_t windowCount;
    std::int32_t family;
    const char* composition;
};

inline constexpr std::array<ModelVariant, 5> ModelVariants{{
    {"КЕВ-07", 2, 1, 32, Family07, "2 * ТРИЛ-7 + ЗЕН-54"},
    {"КЕВ-07-01", 0, 0, 32, Family07, "——"},
    {"КЕВ-07-02", 1, 1, 16, Family07, "ТРИЛ-7 + ЗЕН-54"},
    {"КЕВ-07-03", 0, 0, 16, Family07, "——"},
    {"КЕВ-07-06", 1, 1, 24, Family07, "ТРИЛ-21 + ЗЕН-54"},
}};

// The items of the two time-out lists: "1 с" .. "60 с" and "5 с" .. "60 с".
std::vector<std::string> LineTimeoutItems();
std::vector<std::string> ReceiptTimeoutItems();
inline constexpr int DefaultLineTimeoutItem = 4;    // 5 seconds
inline constexpr int DefaultReceiptTimeoutItem = 0; // 5 seconds

// The first variant row whose module counts and window count match bytes 0..2
// and whose family matches; -1 when none does (every КЕВ-09 panel).
int FindVariantRow(const ConfigImage& image, std::int32_t family);
// Stores the row's module and window counts and takes its family.
void ApplyVariant(Workspace& ws, int row);
// "32 окна", "24 окна", "16 окон"; empty for a count no panel has.
std::string WindowText(int windowCount);

bool TestOption(const ConfigImage& image, OptionBit bit);
void SetOption(ConfigImage& image, OptionBit bit, bool on); // the other seven bits stay

// The list item that shows a stored time-out (0 = off is not asked); -1 when no
// item can show it.
int LineTimeoutItem(std::uint8_t seconds);
int ReceiptTimeoutItem(std::uint8_t seconds); // 7 shows the 5-second item
// What the controls store: off, or the chosen item's seconds (-1 = none chosen stores 0).
std::uint8_t LineTimeoutToStore(bool on, int item);
std::uint8_t ReceiptTimeoutToStore(bool on, const std::string& itemText);

// Variant row 0, options "fixed" only, both time-outs off, bytes 7..19 zero,
// family 0. Byte 4 and bits 4..7 of the option byte stay as they are.
void DefaultDeviceOptions(Workspace& ws);

} // namespace kev::device
