#pragma once
// Who answers at the slave address: the link is opened with the chosen line
// settings, the panel's family is identified and, on request, its firmware
// checked against this tool's version. Failures raise UserError with the
// user's message; the caller closes the link afterwards in every case.

#include "base/Families.h"
#include "base/UserError.h"
#include "link/TModbus.h"

#include <array>
#include <cstdint>
#include <string>

namespace kev {

// The identification's count and bytes, by family code.
inline constexpr std::array<rtu::Identification, FamilyCount> FamilyIdentification{{
    {0x03, 0x20, 0x07, 0x32},
    {0x03, 0x0C, 0x09, 0x32},
}};

// The firmware this tool programs: the same numbers as its own version 1.70.
inline constexpr int RequiredFirmwareMajor = 1;
inline constexpr int RequiredFirmwareMinor = 7;

// The board type of a panel whose variant was never set.
inline constexpr std::uint8_t UndefinedBoardType = 0xFF;

inline constexpr std::size_t FrameBufferSize = 256;

struct LinkSettings {
    // A name such as ttyUSB0 or pts/3, a full path, or a device server's line
    // (tcp://HOST:PORT, rfc2217://HOST:PORT).
    std::string port;
    int baudRate = 9600;
    int stopBits = TwoStopBits;
    Parity parity = Parity::None;
};

// "Невозможно открыть порт …", and where the user lacks the right to the port
// a second line telling how to get it.
std::string OpenFailureMessage(const std::string& port, int error);
// Why the port could not be opened, for the line under that message: absent,
// held by another program (named where the system tells), not a serial port.
std::string OpenFailureCause(const std::string& port, int error);

// The failure to open the link on port, as the user reads it: the message
// above, and its cause where the line has its own words for it. Raises
// Interrupted instead when the run was asked to stop meanwhile.
UserError OpenFailure(const TModbus& link, const std::string& port);

// The device path of a port name; a full path or a network port's name is
// taken as it is.
std::string DevicePath(const std::string& port);

// Who answered: the panel's family index and what it carries.
struct ConnectedPanel {
    int family = 0;
    rtu::DeviceInformation info;
};

// Opens the link and identifies the panel.
ConnectedPanel Connect(TModbus& link, const LinkSettings& settings, const std::string& addressText,
                       bool checkVersion);

} // namespace kev
