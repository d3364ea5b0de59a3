#pragma once
// Block 0: the model variant (module counts, window count) and the general options.

#include "config/Workspace.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kev::device {

struct DeviceOptions {
    std::uint8_t inputModules = 0;
    std::uint8_t relayModules = 0;
    std::uint8_t windowCount = 0;
    bool fixConfig = false;          // fix the configuration
    bool mbusMaster = false;         // Modbus master mode
    bool extUnsetOnly = false;       // the external button only resets
    bool autoUnset = false;          // automatic reset of warning and emergency alarms
    std::uint8_t lineTimeout = 0;    // 0 = off, else seconds 1..60
    std::uint8_t receiptTimeout = 0; // 0 = off, else 5, 10, ... 60 seconds
};

DeviceOptions ReadDeviceOptions(const ConfigImage& image);
// The option byte's bits 4..7, byte 4 and the spare bytes belong to the panel:
// they keep what the last panel or file put there.
void StoreDeviceOptions(ConfigImage& image, const DeviceOptions& options);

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

// The first variant row whose module counts and window count match and whose
// family matches; -1 when none does (every КЕВ-09 panel).
int FindVariantRow(const DeviceOptions& options, std::int32_t family);
// Stores the row's module and window counts and takes its family.
void ApplyVariant(Workspace& ws, int row);
// "32 окна", "24 окна", "16 окон"; empty for a count no panel has.
std::string WindowText(int windowCount);

// The list item that shows a stored time-out (0 = off is not asked); -1 when no
// item can show it.
int LineTimeoutItem(std::uint8_t seconds);
int ReceiptTimeoutItem(std::uint8_t seconds); // 7 shows the 5-second item
// What the controls store: off, or the chosen item's seconds (-1 = none chosen stores 0).
std::uint8_t LineTimeoutToStore(bool on, int item);
std::uint8_t ReceiptTimeoutToStore(bool on, const std::string& itemText);

// Variant row 0, options "fixed" only, both time-outs off, the spare bytes
// zero, family 0. Byte 4 and bits 4..7 of the option byte stay as they are.
void DefaultDeviceOptions(Workspace& ws);

} // namespace kev::device
