// kevcfg through a serial device server: ser2net in front of the simulated
// panel's pseudo-terminal, reached as tcp:// (raw) and rfc2217:// ports.

#include "cli/Kevcfg.h"
#include "support/KevcfgRun.h"
#include "support/Ser2net.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::RequestKind;

namespace {

using Result = KevcfgResult;

Result Kevcfg(const std::vector<std::string>& args) {
    return RunKevcfg(args, cli::DeviceRunOptions{std::chrono::milliseconds(300)});
}

struct KevcfgNetwork : ::testing::TestWithParam<Ser2net::Mode> {};

std::string ModeName(const ::testing::TestParamInfo<Ser2net::Mode>& info) {
    return info.param == Ser2net::Raw ? "Raw" : "ComPortControl";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servers, KevcfgNetwork,
                         ::testing::Values(Ser2net::Raw, Ser2net::ComPortControl), ModeName);

// Identification, a read, a write with apply and a scan, each through the server
// as through a port of this machine; the block pause holds at the panel.
TEST_P(KevcfgNetwork, EveryDeviceCommandWorksThroughTheServer) {
    ASSERT_TRUE(std::filesystem::exists(Ser2netProgram)) << "make test installs ser2net";
    kev::sim::PanelState state;
    state.address = 5;
    SimulatedPanel panel(state);
    Ser2net server(panel.server.Path(), GetParam());
    const std::string port = server.Url();
    TempDir temp;
    const std::string file = (temp.path / "panel.cfg").string();

    Result r = Kevcfg({"info", "--port", port, "--address", "5"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("КЕВ-07"), std::string::npos) << r.out;

    r = Kevcfg({"read", "--port", port, "--address", "5", "--output", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(panel.BlockRequests(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // The panel's pause before each block request survives the network.
    const auto stamps = panel.Stamps();
    std::vector<std::chrono::steady_clock::time_point> reads;
    for (const auto& s : stamps)
        if (s.frame.size() > 5 && s.frame[1] == 0x46 && s.frame[4] == 1)
            reads.push_back(s.at);
    for (std::size_t i = 1; i < reads.size(); ++i)
        EXPECT_GE(reads[i] - reads[i - 1], std::chrono::milliseconds(100)) << "block " << i;

    r = Kevcfg({"write", file, "--port", port, "--address", "5", "--apply"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(panel.BlockRequests(2), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(panel.State().applyCount, 1);

    r = Kevcfg({"scan", "--port", port, "--from", "3", "--to", "7", "--wait", "60"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("адрес 5, 9600 бод, паритет none, стоп-биты 2: Тип прибора: "))
        << r.out;

    r = Kevcfg({"info", "--port", port, "--address", "5", "-v"});
    EXPECT_NE(r.err.find("линия: время обхода сети "), std::string::npos) << r.err;
}

// Guards against a closed connection taken for silence or, worse, success: the
// server killed while the tool waits for a reply fails the read at once.
TEST_P(KevcfgNetwork, AServerKilledMidReadBreaksTheConnection) {
    SimulatedPanel panel({}, FaultPlan{{{Fault::NoReply, RequestKind::ReadBlock, 3}}});
    Ser2net server(panel.server.Path(), GetParam());
    TempDir temp;
    std::thread killer([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (panel.BlockRequests(1).size() < 4 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.Kill();
    });
    const Result r =
        RunKevcfg({"read", "--port", server.Url(), "--output", (temp.path / "x.cfg").string()},
                  cli::DeviceRunOptions{std::chrono::seconds(5)});
    killer.join();
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("соединение разорвано"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(temp.path / "x.cfg"));
}

// Through rfc2217:// the tool's line settings reach the panel's line; through
// tcp:// the line stays as the server has it, whatever the tool was told.
TEST(KevcfgNetworkLine, ComPortControlSetsTheServersLine) {
    const struct {
        Ser2net::Mode mode;
        const char* baud;
        const char* stopBits;
        kev::sim::LineFormat seen;
    } cases[] = {
        {Ser2net::ComPortControl, "19200", "1", {19200, 1}},
        {Ser2net::ComPortControl, "115200", "2", {115200, 2}},
        {Ser2net::ComPortControl, "14400", "2", {14400, 2}},
        {Ser2net::Raw, "19200", "1", {9600, 2}},
    };
    for (const auto& c : cases) {
        SimulatedPanel panel;
        Ser2net server(panel.server.Path(), c.mode, "9600n82");
        const Result r = Kevcfg({"info", "--port", server.Url(), "--baud", c.baud, "--stop-bits",
                                 c.stopBits, "--parity", "even"});
        EXPECT_EQ(r.code, 0) << server.Url() << " " << c.baud << ": " << r.err;
        const kev::sim::LineFormat line = panel.server.Line();
        EXPECT_EQ(line.baud, c.seen.baud) << server.Url() << " " << c.baud;
        EXPECT_EQ(line.stopBits, c.seen.stopBits) << server.Url() << " " << c.baud;
    }
}

// A scan through rfc2217:// sets each speed on the server's line in turn and
// finds the panels a bus holds at different speeds.
TEST(KevcfgNetworkLine, AScanSweepsTheServersSpeeds) {
    std::vector<kev::sim::BusPanel> bus(2);
    bus[0].state.address = 3;
    bus[0].baud = 9600;
    bus[1].state.address = 6;
    bus[1].baud = 38400;
    SimulatedBus line(bus);
    Ser2net server(line.server.Path(), Ser2net::ComPortControl);
    const Result r = Kevcfg({"scan", "--port", server.Url(), "--from", "1", "--to", "8", "--baud",
                             "all", "--wait", "40"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("адрес 3, 9600 бод"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("адрес 6, 38400 бод"), std::string::npos) << r.out;
}

// Every way a connection can fail to come up is "Невозможно открыть порт …"
// with its cause, and none hangs: a host that never answers is given up.
TEST(KevcfgNetworkLine, AConnectThatFailsSaysWhy) {
    SimulatedPanel panel;
    Ser2net telnetOnly(panel.server.Path(), Ser2net::TelnetOnly);
    // A listener whose one place in its queue is taken drops every further
    // connection attempt unanswered, as a host that is off does.
    LoopbackSocket full(0);
    const int queued = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(queued, full.Address(), sizeof full.address), 0);
    const std::string silent = "127.0.0.1:" + std::to_string(full.port);
    const std::string closed = "127.0.0.1:" + std::to_string(FreeLoopbackPort());
    const std::string telnet = "127.0.0.1:" + std::to_string(telnetOnly.Port());

    const struct {
        std::string port;
        std::string cause;
    } cases[] = {
        {"tcp://" + closed, "соединение отклонено"},
        {"rfc2217://" + closed, "соединение отклонено"},
        {"tcp://" + silent, "узел не отвечает"},
        {"tcp://kev-no-such-host.invalid:4001", "имя узла kev-no-such-host.invalid не найдено"},
        {"rfc2217://" + telnet, "сервер не даёт управлять портом (RFC 2217)"},
        {"tcp://127.0.0.1",
         "неверный сетевой адрес: нужно tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ"},
    };
    for (const auto& c : cases) {
        const Result r = Kevcfg({"info", "--port", c.port});
        EXPECT_EQ(r.code, 1) << c.port;
        EXPECT_EQ(r.err, "Невозможно открыть порт " + c.port + ".\nПричина: " + c.cause + "\n");
    }
    ::close(queued);
}
