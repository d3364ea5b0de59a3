/*
 * Reports why a port would not open, turns port names into device paths, and connects to a panel.
 * Connect opens the link, then asks for the slave id and matches it against the family table. It
 * pauses, reads the device information and, when asked, checks the firmware numbers. Each failing
 * step throws a UserError built from the messages here, with the link's own cause underneath.
 */
#include "link/Identification.h"

#include "base/ErrorText.h"
#include "base/Interruption.h"
#include "base/Numbers.h"
#include "base/UserError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace kev {

namespace {

constexpr std::chrono::milliseconds PauseBeforeDeviceInfo{20};

std::string DeviceText(const std::string& addressText, const std::string& port) {
    // The shared start of messages about one device: the address as the user typed it, then the
    // port.
    return "Устройство № " + addressText + "  (" + port + ")  ";
}

} // namespace

std::string OpenFailureMessage(const std::string& port, int error) {
    std::string message = "Невозможно открыть порт " + port;
    // Only a refused permission gets this second line; every other error leaves a one-line
    // message.
    if (error == EACCES || error == EPERM)
        message += "\nНет доступа к порту: нужно членство в группе dialout "
                   "(sudo usermod -aG dialout $USER), затем войти в систему заново";
    return message;
}

std::string OpenFailureCause(const std::string& port, int error) {
    // Errors not listed here fall through to the system's own text for them.
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "порт не найден";
    case EBUSY: {
        // The holder is looked up by device path, so a bare name such as ttyUSB0 is asked about as
        // /dev/ttyUSB0; an empty answer gives the plain cause.
        const std::string holder = PortHolder(DevicePath(port));
        return holder.empty() ? "порт занят другой программой"
                              : "порт занят другой программой: " + holder;
    }
    case ENOTTY:
    case EINVAL:
        return "это не последовательный порт";
    case EISDIR:
        return "это папка, а не порт";
    case EACCES:
    case EPERM:
        return "нет доступа к порту";
    default:
        return ErrorText(error);
    }
}

UserError OpenFailure(const TModbus& link, const std::string& port) {
    // A connect cut short by Ctrl-C is the run's stop, not the port's failure.
    ThrowIfInterrupted();
    const std::string cause = link.OpenCause();
    // A cause in the line's own words, such as a network port's, wins over the one derived from
    // the errno.
    return UserError(OpenFailureMessage(port, link.OpenError()),
                     cause.empty() ? OpenFailureCause(port, link.OpenError()) : cause);
}

std::string DevicePath(const std::string& port) {
    if (IsNetworkPort(port))
        return port;
#ifdef _WIN32
    return port; // COM5; the serial port adds the device prefix
#else
    if (!port.empty() && port.front() == '/')
        return port;
    return "/dev/" + port;
#endif
}

ConnectedPanel Connect(TModbus& link, const LinkSettings& settings, const std::string& addressText,
                       bool checkVersion) {
    // Only the number is sent to the panel; the full text is kept for the messages.
    const int address = LeadingInteger(addressText);
    if (link.Open(DevicePath(settings.port), settings.baudRate, settings.stopBits, settings.parity,
                  FrameBufferSize) == -1)
        throw OpenFailure(link, settings.port);

    const std::string silent = DeviceText(addressText, settings.port) + "не отвечает на запросы";
    const auto id = link.ReportSlaveId(address);
    if (!id)
        throw UserError(silent, id.Cause());
    // The reply's CRC confirmed it; its family bytes decide what answered.
    const auto family = std::find(FamilyIdentification.begin(), FamilyIdentification.end(), *id);
    if (family == FamilyIdentification.end())
        throw UserError(DeviceText(addressText, settings.port) + "не является КЕВ-07 или КЕВ-09");

    std::this_thread::sleep_for(PauseBeforeDeviceInfo);
    const auto info = link.ReadDeviceInfo(address);
    if (!info)
        throw UserError(silent, info.Cause());
    const int major = info->firmwareMajor;
    const int minor = info->firmwareMinor;
    // The version in the message is the panel's own: firmware 1.6 reads as v1.60.
    if (checkVersion && (major != RequiredFirmwareMajor || minor != RequiredFirmwareMinor))
        throw UserError("Конфликт версий ПО - требуется программатор v" + std::to_string(major) +
                        "." + std::to_string(minor) + "0");
    // The family index is the matching entry's position in FamilyIdentification, so the second
    // entry gives 1.
    return {static_cast<int>(family - FamilyIdentification.begin()), *info};
}

} // namespace kev
