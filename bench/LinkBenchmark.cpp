// Times the panel's requests against the simulated panel on a pseudo-terminal.
// An exchange must cost its pause and the bytes' transfer (instant on a
// pseudo-terminal), never a time-out.
//   kev-link-bench [exchanges]

#include "link/TModbus.h"
#include "sim/PtyServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

void Print(const char* name, const Figure& f, double pauseMs) {
    std::printf("%-22s median %7.2f ms  worst %7.2f ms  pause kept %5.1f ms  failures %d\n", name,
                f.median, f.worst, pauseMs, f.failures);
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
    if (link.Open(server.Path(), 115200, kev::TwoStopBits, kev::NoParity, true, 256) < 0) {
        std::fprintf(stderr, "kev-link-bench: cannot open %s\n", server.Path().c_str());
        return 1;
    }
    std::printf("%d exchanges each against the simulated panel on %s\n", exchanges,
                server.PortName().c_str());
    Print("ReadDeviceInfo", Time(exchanges, [&] { return link.ReadDeviceInfo(1); }), 0);
    Print("ReadBlock (block 3)", Time(exchanges, [&] { return link.ReadBlock(1, 3); }), 10);
    Print("ReadBlock (block 7)", Time(exchanges, [&] { return link.ReadBlock(1, 7); }), 10);
    return 0;
}
