// Times the panel's requests, and whole reads and writes, against the simulated
// panel on a pseudo-terminal. An exchange must cost its pauses and the bytes'
// transfer (instant on a pseudo-terminal), never a time-out: the ratio to the
// pauses should be close to 1. Where ser2net is installed, a read through it
// (raw TCP and RFC 2217) stands beside the same read on the port itself.
//   kev-link-bench [exchanges] [transfers]

#include "config/DeviceTransfer.h"
#include "link/BusScan.h"
#include "link/Identification.h"
#include "link/PanelConnection.h"
#include "link/TModbus.h"
#include "sim/PtyServer.h"
#include "sim/SimOptions.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figure {
    double median = 0, worst = 0;
    int failures = 0;
};

Figure Time(int exchanges, const std::function<bool()>& exchange) {
    std::vector<double> ms;
    Figure f;
    for (int i = 0; i < exchanges; ++i) {
        const auto start = Clock::now();
        if (!exchange())
            ++f.failures;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.worst = ms.back();
    return f;
}

// A whole command as one exchange to time: false when it failed.
std::function<bool()> Attempt(kev::PanelConnection& panel, std::function<void()> command) {
    return [&panel, command] {
        kev::DisconnectGuard closing(panel);
        try {
            command();
            return true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return false;
        }
    };
}

// A write as the window makes it: bare, with the preview read before it, with
// the read back after it, and with both; each beside the pauses it must keep.
void WriteCheckFigures(kev::PanelConnection& panel, const kev::ConfigImage& image, int transfers) {
    const double blocks = 7;
    const double readPauses = 20 + blocks * 110;
    const double writePauses = readPauses + blocks * 25;
    std::printf("\nwrite with its checks (7 blocks), %d each\n", transfers);
    for (const auto& [name, preview, verify] :
         {std::tuple{"write", false, false}, std::tuple{"write + preview", true, false},
          std::tuple{"write + verify", false, true}, std::tuple{"write + both", true, true}}) {
        const double floor = writePauses + (preview ? readPauses : 0) + (verify ? blocks * 110 : 0);
        const Figure f =
            Time(transfers, Attempt(panel, [&, preview = preview, verify = verify] {
                     if (preview) {
                         kev::transfer::ReadConfiguration(panel, 1, false, image);
                         panel.Disconnect();
                     }
                     std::optional<kev::transfer::Progress> check;
                     if (verify)
                         check = kev::transfer::Progress{};
                     kev::transfer::WriteConfiguration(panel, 1, false, image, {}, {}, check);
                 }));
        std::printf("%-22s median %7.1f ms  pauses %6.1f ms  ratio %.3f  failures %d\n", name,
                    f.median, floor, f.median / floor, f.failures);
    }
}

void Print(const char* name, const Figure& f, double pauseMs) {
    std::printf("%-22s median %7.2f ms  worst %7.2f ms  pause kept %5.1f ms  failures %d\n", name,
                f.median, f.worst, pauseMs, f.failures);
}

// A full scan of 1..247 at 9600 on a line that takes real wire time, with one
// panel on it, beside its floor: every probe's request and reply on the wire.
void ScanFigures() {
    std::vector<kev::sim::BusPanel> bus(1);
    bus[0].state.address = 100;
    kev::sim::PtyServer line(bus, true);
    if (!line.Start())
        return;
    kev::ScanSettings settings;
    settings.port = line.PortName();
    const int probes = settings.lastAddress - settings.firstAddress + 1;
    const double floorMs = probes * 12 * 11 * 1000.0 / 9600; // 4-byte request, 8-byte reply
    std::printf("\nscan of 1..%d at 9600 on a line with wire time, floor %.0f ms\n",
                settings.lastAddress, floorMs);
    for (const auto wait : {std::optional<std::chrono::milliseconds>{},
                            std::optional<std::chrono::milliseconds>{16}}) {
        settings.wait = wait;
        kev::TModbus scanLink;
        const auto start = Clock::now();
        const auto found = kev::ScanBus(scanLink, settings);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%-22s %7.0f ms  ratio %.2f  found %zu\n", wait ? "wait 16 ms" : "default wait",
                    ms, ms / floorMs, found.size());
    }
}

// ser2net in front of the terminal at path, on a free port of the loopback, in
// the given accepter mode; stopped when it goes out of scope.
class Ser2net {
public:
    Ser2net(const std::string& path, const char* accepter) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(s);
        port_ = ntohs(a.sin_port);
        config_ = "/tmp/kev-link-bench-" + std::to_string(::getpid()) + "-" +
                  std::to_string(port_) + ".yaml";
        std::ofstream(config_) << "%YAML 1.1\n---\nconnection: &panel\n    accepter: " << accepter
                               << ",127.0.0.1," << port_ << "\n    connector: serialdev," << path
                               << ",9600n82,local\n";
        std::vector<std::string> args{"ser2net", "-n", "-u", "-c", config_};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, "/usr/sbin/ser2net", nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // until it listens
    }
    ~Ser2net() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::remove(config_.c_str());
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string config_;
};

// A whole read at 9600 on a line with wire time: on the port itself, and
// through ser2net raw and with RFC 2217; the network costs its round trips.
void NetworkFigures(int transfers) {
    if (::access("/usr/sbin/ser2net", X_OK) != 0) {
        std::printf("\n(no ser2net: no figures through a device server)\n");
        return;
    }
    kev::sim::PtyServer line(kev::sim::Panel(), {}, true);
    if (!line.Start())
        return;
    const kev::ConfigImage image = kev::sim::FactoryImage();
    std::printf("\nread (7 blocks) at 9600 on a line with wire time, %d each\n", transfers);
    const auto figures = [&](const char* name, const std::string& port) {
        kev::TModbus link;
        kev::FixedConnection panel(link, {port, 9600}, "1");
        std::string roundTrip = "-";
        if (link.Open(kev::DevicePath(port), 9600, kev::TwoStopBits, kev::Parity::None, 256) >= 0)
            roundTrip = kev::RoundTripText(link.RoundTrip());
        link.Close();
        const Figure read =
            Time(transfers,
                 Attempt(panel, [&] { kev::transfer::ReadConfiguration(panel, 1, false, image); }));
        std::printf("%-22s median %7.1f ms  worst %7.1f ms  round trip %s  failures %d\n", name,
                    read.median, read.worst, roundTrip.c_str(), read.failures);
    };
    figures("port itself", line.Path());
    {
        const Ser2net raw(line.Path(), "tcp");
        figures("ser2net, tcp://", "tcp://127.0.0.1:" + std::to_string(raw.Port()));
    }
    {
        const Ser2net telnet(line.Path(), "telnet(rfc2217),tcp");
        figures("ser2net, rfc2217://", "rfc2217://127.0.0.1:" + std::to_string(telnet.Port()));
    }
}

} // namespace

int main(int argc, char** argv) {
    const int exchanges = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    kev::sim::PtyServer server;
    if (!server.Start()) {
        std::perror("kev-link-bench: no pseudo-terminal");
        return 1;
    }
    kev::TModbus link;
    if (link.Open(server.Path(), 115200, kev::TwoStopBits, kev::Parity::None, 256) < 0) {
        std::fprintf(stderr, "kev-link-bench: cannot open %s\n", server.Path().c_str());
        return 1;
    }
    std::printf("%d exchanges each against the simulated panel on %s\n", exchanges,
                server.PortName().c_str());
    Print("ReadDeviceInfo",
          Time(exchanges, [&] { return static_cast<bool>(link.ReadDeviceInfo(1)); }), 0);
    Print("ReadBlock (block 3)",
          Time(exchanges, [&] { return static_cast<bool>(link.ReadBlock(1, 3)); }), 10);
    Print("ReadBlock (block 7)",
          Time(exchanges, [&] { return static_cast<bool>(link.ReadBlock(1, 7)); }), 10);
    link.Close();

    // Whole commands: identification (20 ms), then per block its 100 ms pause and
    // the request's 10 ms; a write adds at least one 25 ms ready poll a block.
    const int transfers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    kev::FixedConnection panel(link, {server.PortName(), 115200}, "1");
    const kev::ConfigImage image = kev::sim::FactoryImage();
    std::printf("\n%d whole transfers each\n", transfers);
    for (bool namur : {false, true}) {
        const double blocks = namur ? 8 : 7;
        const double readPauses = 20 + blocks * 110;
        const double writePauses = readPauses + blocks * 25;
        const Figure read =
            Time(transfers,
                 Attempt(panel, [&] { kev::transfer::ReadConfiguration(panel, 1, namur, image); }));
        const Figure write = Time(transfers, Attempt(panel, [&] {
                                      kev::transfer::WriteConfiguration(panel, 1, namur, image);
                                  }));
        std::printf("%-22s median %7.1f ms  pauses %6.1f ms  ratio %.3f  failures %d\n",
                    namur ? "read, NAMUR (8)" : "read (7 blocks)", read.median, readPauses,
                    read.median / readPauses, read.failures);
        std::printf("%-22s median %7.1f ms  pauses %6.1f ms  ratio %.3f  failures %d\n",
                    namur ? "write, NAMUR (8)" : "write (7 blocks)", write.median, writePauses,
                    write.median / writePauses, write.failures);
    }
    WriteCheckFigures(panel, image, transfers);
    ScanFigures();
    NetworkFigures(transfers);
    return 0;
}
