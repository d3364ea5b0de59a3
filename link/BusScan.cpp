/*
 * Probes each address of a clamped range with Report Slave ID at each baud and parity asked for,
 * opening the port afresh for each setting and closing it after. Each probe's wait is the bytes'
 * time on the line plus a margin, unless a fixed wait is given. Replies that arrive late or among
 * other bytes are still scanned for identifications and credited to their own address, once per
 * setting. A panel whose identification matches a family is also asked for device information
 * before it is reported.
 */
#include "link/BusScan.h"

#include "base/Interruption.h"
#include "base/UserError.h"
#include "link/Identification.h"

#include <algorithm>
#include <thread>

namespace kev {

namespace {

constexpr int BitsPerByte = 11; // start, 8 data, parity or a second stop, stop
// USB adapters deliver in packets, tens of milliseconds apart at worst.
constexpr std::chrono::milliseconds AdapterMargin{20};
constexpr std::chrono::milliseconds PauseBeforeDeviceInfo{20};

// The request's and its panel's reply's time on the line at that speed.
std::chrono::milliseconds WireTime(rtu::RequestKind kind, int baud) {
    const rtu::Request request{1, kind};
    const std::size_t bytes = rtu::Encode(request).size() + rtu::ReplyTo(request).length;
    const auto micros = static_cast<long long>(bytes) * BitsPerByte * 1'000'000 / baud;
    // Rounds up to whole milliseconds: 12 bytes at 9600 baud take 12 × 11 × 1 000 000 / 9600 = 13
    // 750 µs, so 14 ms.
    return std::chrono::milliseconds((micros + 999) / 1000);
}

// A panel that identified itself is asked what it carries.
void ReadDetails(TModbus& link, FoundPanel& panel, const ScanSettings& settings) {
    std::this_thread::sleep_for(PauseBeforeDeviceInfo);
    link.SetFirstByteWait(settings.wait
                              ? *settings.wait
                              : WireTime(rtu::RequestKind::DeviceInfo, panel.baud) + AdapterMargin);
    const auto info = link.ReadDeviceInfo(panel.address);
    if (!info)
        return;
    panel.deviceInfo = true;
    panel.firmwareMajor = info->firmwareMajor;
    panel.firmwareMinor = info->firmwareMinor;
    panel.board = info->board;
}

// The link's waits as they were and the port closed, whatever way the scan ends.
struct KeptWaits {
    TModbus& link;
    // Runs when ScanBus returns or throws, so no later user of the link inherits a probe's wait or
    // an open port.
    ~KeptWaits() {
        link.SetFirstByteWait(std::nullopt);
        link.Close();
    }
};

void ThrowIfLineGone(TModbus& link) {
    if (link.LineGone())
        throw UserError("Поиск панелей прерван", link.GoneCause());
}

} // namespace

std::chrono::milliseconds ProbeWait(int baud) {
    return WireTime(rtu::RequestKind::ReportSlaveId, baud) + AdapterMargin;
}

std::vector<FoundPanel> ScanBus(TModbus& link, const ScanSettings& settings,
                                const ScanProgressReport& progress, const FoundReport& found) {
    const int first = std::max(settings.firstAddress, 1);
    const int last = std::min(settings.lastAddress, 255);
    // An inverted range gives 0 probes rather than a negative total; for example, 1..247 at two
    // bauds and one parity makes 494.
    const int perSetting = std::max(0, last - first + 1);
    const int total =
        perSetting * static_cast<int>(settings.bauds.size() * settings.parities.size());
    const KeptWaits kept{link};
    std::vector<FoundPanel> panels;
    int done = 0;
    bool stopped = false;
    for (int baud : settings.bauds) {
        for (Parity parity : settings.parities) {
            if (stopped)
                break;
            if (link.Open(DevicePath(settings.port), baud, settings.stopBits, parity,
                          FrameBufferSize) == -1)
                throw OpenFailure(link, settings.port);
            std::vector<int> seen; // addresses that answered at this setting
            const auto report = [&](int address, const rtu::Identification& id) {
                // Late bytes may name any address, so an address outside the range, or one already
                // reported at this setting, is dropped.
                if (address < first || address > last ||
                    std::find(seen.begin(), seen.end(), address) != seen.end())
                    return;
                seen.push_back(address);
                FoundPanel panel;
                panel.address = address;
                panel.baud = baud;
                panel.parity = parity;
                panel.stopBits = settings.stopBits;
                panel.identification = id;
                // When more than one family entry matches, the last one wins.
                for (std::size_t f = 0; f < FamilyIdentification.size(); ++f)
                    if (panel.identification == FamilyIdentification[f])
                        panel.family = static_cast<int>(f);
                if (panel.family >= 0)
                    ReadDetails(link, panel, settings);
                ThrowIfLineGone(link);
                panels.push_back(panel);
                if (found)
                    found(panel);
            };
            // A reply that came after its probe's wait still names its device.
            const auto creditLate = [&](const std::vector<std::uint8_t>& bytes) {
                for (const rtu::FoundIdentification& late : rtu::FindIdentifications(bytes))
                    report(late.address, late.identification);
            };
            for (int address = first; address <= last; ++address, ++done) {
                // done counts the probes before this one. A false return ends the scan, and no
                // further setting opens the port.
                if (progress && !progress({address, baud, parity, done, total})) {
                    stopped = true;
                    break;
                }
                ThrowIfInterrupted();
                // Bytes that arrived since the previous probe are scanned for identifications
                // before the next request goes out.
                creditLate(link.TakePending());
                link.SetFirstByteWait(settings.wait ? *settings.wait : ProbeWait(baud));
                const auto id = link.ReportSlaveId(address);
                ThrowIfLineGone(link);
                creditLate(link.Stray());
                if (id)
                    report(address, *id);
            }
            if (!stopped) { // the last probe's reply may still be on its way
                // Waits one probe wait plus the link's round trip, then scans what came in
                // meanwhile.
                std::this_thread::sleep_for((settings.wait ? *settings.wait : ProbeWait(baud)) +
                                            link.RoundTrip());
                creditLate(link.TakePending());
            }
            link.Close();
        }
    }
    // A final report with done equal to total, naming the last address and setting; it is skipped
    // when the caller stopped the scan.
    if (progress && !stopped)
        progress({last, settings.bauds.empty() ? 0 : settings.bauds.back(),
                  settings.parities.empty() ? Parity::None : settings.parities.back(), total,
                  total});
    return panels;
}

} // namespace kev
