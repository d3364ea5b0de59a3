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
    std::uint8_t lineTimeout = 0;    // 0 = off, else seconds (the list offers 1..60)
    std::uint8_t receiptTimeout = 0; // 0 = off, else seconds (the list offers 5, 10, ... 60)
    // What no control owns, as read, for showing: bits 4..7 of the option byte
    // (in place), byte 4 and the spare bytes 7..19. Store keeps the image's.
    std::uint8_t panelFlags = 0;
    std::uint8_t byte4 = 0;
    std::array<std::uint8_t, 13> spare{};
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

// A time-out list as a page shows it: the regular items ("1 с" .. "60 с" for the
// line, "5 с" .. "60 с" for the receipt) and, for a stored value none of them
// shows, one item more in its place that shows it as it is and stores it unchanged.
struct TimeoutList {
    std::vector<std::string> items;
    std::vector<std::uint8_t> seconds; // what each item stores
    int selected = -1;

    // The seconds of an item; 0 for none.
    std::uint8_t SecondsAt(int item) const;
};

inline constexpr std::uint8_t DefaultLineTimeout = 5;
inline constexpr std::uint8_t DefaultReceiptTimeout = 5;

// The list that shows stored. Off (0) is shown by the check box: the list keeps
// what it showed (kept), if a regular item has it, else the default.
TimeoutList LineTimeoutList(std::uint8_t stored, std::uint8_t kept = DefaultLineTimeout);
TimeoutList ReceiptTimeoutList(std::uint8_t stored, std::uint8_t kept = DefaultReceiptTimeout);
// What the controls store: off, or the chosen item's seconds (none chosen stores 0).
std::uint8_t TimeoutToStore(bool on, const TimeoutList& list, int item);

// The first variant row whose module counts and window count match and whose
// family matches; -1 when none does (every КЕВ-09 panel).
int FindVariantRow(const DeviceOptions& options, std::int32_t family);
// Stores the row's module and window counts and takes its family.
void ApplyVariant(Workspace& ws, int row);
// For an image no variant row describes (every КЕВ-09 panel): the variant box
// shows UnlistedVariantText, and the module counts beside it as "2 + 1".
std::string ModuleCountText(const DeviceOptions& options);
// The family's name ("КЕВ-09"); for a КЕВ-07 image, whose family has rows of
// its own, the name and the window count ("КЕВ-07, 20 окон"), so that it never
// reads like a real variant.
std::string UnlistedVariantText(const DeviceOptions& options, std::int32_t family);
// "32 окна", "24 окна", "16 окон", "21 окно": any count, in Russian.
std::string WindowText(int windowCount);

// Variant row 0, options "fixed" only, both time-outs off, the spare bytes
// zero, family 0. Byte 4 and bits 4..7 of the option byte stay as they are.
void DefaultDeviceOptions(Workspace& ws);

} // namespace kev::device
