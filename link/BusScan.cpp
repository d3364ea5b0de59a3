#include "link/BusScan.h"

#include "base/UserError.h"
#include "link/Identification.h"

#include <algorithm>
#include <thread>

namespace kev {

namespace {

constexpr int BitsPerByte = 11; // start, 8 data, parity or a second stop, stop
constexpr std::size_t IdentificationRequestLength = 4;
constexpr std::size_t DeviceInfoRequestLength = 7;
constexpr std::size_t DeviceInfoReplyLength = 10;
// USB adapters deliver in packets, tens of milliseconds apart at worst.
constexpr std::chrono::milliseconds AdapterMargin{20};
constexpr std::chrono::milliseconds PauseBeforeDeviceInfo{20};

std::chrono::milliseconds WireTime(std::size_t bytes, int baud) {
    const auto micros = static_cast<long long>(bytes) * BitsPerByte * 1'000'000 / baud;
    return std::chrono::milliseconds((micros + 999) / 1000);
}

// A panel that identified itself is asked what it carries.
void ReadDetails(TModbus& link, FoundPanel& panel, const ScanSettings& settings) {
    std::this_thread::sleep_for(PauseBeforeDeviceInfo);
    link.SetReceiveWait(
        settings.wait ? *settings.wait
                      : WireTime(DeviceInfoRequestLength + DeviceInfoReplyLength, panel.baud) +
                            AdapterMargin);
    if (!link.ReadDeviceInfo(panel.address))
        return;
    panel.deviceInfo = true;
    panel.firmwareMajor = link.Buffer()[FirmwareMajorOffset];
    panel.firmwareMinor = link.Buffer()[FirmwareMinorOffset];
    panel.board = link.Buffer()[BoardTypeOffset];
}

} // namespace

std::chrono::milliseconds ProbeWait(int baud) {
    return WireTime(IdentificationRequestLength + IdentificationReplyLength, baud) + AdapterMargin;
}

std::string ParityName(int parity) {
    switch (parity) {
    case EvenParity:
        return "even";
    case OddParity:
        return "odd";
    default:
        return "none";
    }
}

std::vector<FoundPanel> ScanBus(TModbus& link, const ScanSettings& settings,
                                const ScanProgressReport& progress, const FoundReport& found) {
    const int first = std::max(settings.firstAddress, 1);
    const int last = std::min(settings.lastAddress, 255);
    const int perSetting = std::max(0, last - first + 1);
    const int total =
        perSetting * static_cast<int>(settings.bauds.size() * settings.parities.size());
    const std::chrono::milliseconds keptWait = link.ReceiveWait();
    std::vector<FoundPanel> panels;
    int done = 0;
    bool stopped = false;
    for (int baud : settings.bauds) {
        for (int parity : settings.parities) {
            if (stopped)
                break;
            if (link.Open(DevicePath(settings.port), baud, settings.stopBits, parity, true,
                          FrameBufferSize) == -1) {
                link.SetReceiveWait(keptWait);
                throw UserError(OpenFailureMessage(settings.port, link.OpenError()));
            }
            for (int address = first; address <= last; ++address, ++done) {
                if (progress && !progress({address, baud, parity, done, total})) {
                    stopped = true;
                    break;
                }
                link.SetReceiveWait(settings.wait ? *settings.wait : ProbeWait(baud));
                if (!link.ReportSlaveId(address, IdentificationReplyLength))
                    continue;
                FoundPanel panel;
                panel.address = address;
                panel.baud = baud;
                panel.parity = parity;
                panel.stopBits = settings.stopBits;
                std::copy_n(link.Buffer().begin() + 2, 4, panel.identification.begin());
                for (std::size_t f = 0; f < FamilyIdentification.size(); ++f)
                    if (panel.identification == FamilyIdentification[f])
                        panel.family = static_cast<int>(f);
                if (panel.family >= 0)
                    ReadDetails(link, panel, settings);
                panels.push_back(panel);
                if (found)
                    found(panel);
            }
            link.Close();
        }
    }
    link.SetReceiveWait(keptWait);
    if (progress && !stopped)
        progress({last, settings.bauds.empty() ? 0 : settings.bauds.back(),
                  settings.parities.empty() ? 0 : settings.parities.back(), total, total});
    return panels;
}

} // namespace kev
