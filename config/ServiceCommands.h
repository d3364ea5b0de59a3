#pragma once
// What the panel says about itself, and the service commands: setting the board
// variant, and block 10 (the NAMUR marks) as one number, bypassing the image.
// They raise UserError and leave closing the connection to the caller.

#include "link/PanelConnection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kev::service {

inline constexpr std::chrono::milliseconds InfoPause{200};
inline constexpr std::chrono::milliseconds ServicePollPause{75};
inline constexpr int ServicePollLimit = 25;

struct DeviceInfo {
    int family = 0;
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    std::uint8_t board = 0;
};

// "Инфо": identification without the firmware check, then the device information.
DeviceInfo ReadDeviceInformation(PanelConnection& panel, int address);
std::string InfoCaption(int address, const std::string& port);
std::string InfoText(const DeviceInfo& info);
// What "Инфо" shows of the board and the firmware: "0x01" or "Undefined", "1.7".
std::string BoardText(std::uint8_t board);
std::string FirmwareText(int major, int minor);

// Where a service command stands, for a progress display.
enum class Stage { Writing, WaitingReady, Applying };
using StageReport = std::function<void(Stage)>;

// "Активировать": the service block with the variant's code, then apply.
void ActivateBoard(PanelConnection& panel, int address, std::uint8_t boardCode,
                   const StageReport& stage = {});

// Block 10 as one number, least significant byte first.
std::uint32_t ReadNamurMarks(PanelConnection& panel, int address);
// "0x" and eight upper-case hexadecimal digits.
std::string NamurText(std::uint32_t marks);
// Decimal, or hexadecimal after "0x", "0X", "x", "X" or "$", with leading blanks
// and a sign allowed. Raises UserError for anything else.
std::int64_t ParseInteger(const std::string& text);
// Writes the low 32 bits of the number in text, then waits for the panel and
// applies. The text is converted before anything is sent.
void WriteNamurMarks(PanelConnection& panel, int address, const std::string& text,
                     const StageReport& stage = {});

} // namespace kev::service
