// What a real line does to the link: echoing adapters, stray bytes, replies in
// pieces or late, a line that goes away, a port that cannot be had. Every
// failure carries its cause; no reply is credited to the wrong device.

#include "base/UserError.h"
#include "config/DeviceTransfer.h"
#include "config/ServiceCommands.h"
#include "link/BusScan.h"
#include "link/Identification.h"
#include "link/ReplyScan.h"
#include "support/Bytes.h"
#include "support/PanelSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kev;
using namespace std::chrono_literals;
using sim::BusPanel;
using sim::Fault;
using sim::FaultPlan;
using sim::FaultRule;
using sim::PanelState;
using sim::RequestKind;
using sim::WithCrc;

namespace {

BusPanel At(int address, FaultPlan plan = {}) {
    BusPanel panel;
    panel.state.address = address;
    panel.plan = std::move(plan);
    return panel;
}

} // namespace

// Guards against the reply search taking an echo, stray bytes or a damaged
// copy for the reply, and against a long count in an echo holding it up.
TEST(ReplyScanTable, FindsTheReplyItsCrcConfirms) {
    const auto id = WithCrc({0x01, 0x11, 0x03, 0x20, 0x07, 0x32});
    const auto echo = WithCrc({0x01, 0x11});
    auto damaged = id;
    damaged.back() ^= 0xFF;
    const auto foreign = WithCrc({0x01, 0x11, 0x05, 1, 2, 3, 4, 5}); // another kind of device
    const auto block = WithCrc({0x01, 0x46, 0x00, 0x03, 0x01, 0x05});
    const ExpectedReply identification{0x01, 0x11, 8, true};
    const ExpectedReply blockRead{0x01, 0x46, 8};
    const struct {
        const char* name;
        std::vector<std::uint8_t> line;
        ExpectedReply expected;
        ReplyScan::State state;
        std::size_t offset, length;
    } cases[] = {
        {"alone", id, identification, ReplyScan::Complete, 0, 8},
        {"behind its echo", Concat({echo, id}), identification, ReplyScan::Complete, 4, 8},
        {"behind 01 11 00", Concat({{0x01, 0x11, 0x00}, id}), identification, ReplyScan::Complete,
         3, 8},
        {"echo only", echo, identification, ReplyScan::Incomplete, 0, 197},
        {"damaged", damaged, identification, ReplyScan::Damaged, 0, 8},
        {"damaged, then whole", Concat({damaged, id}), identification, ReplyScan::Complete, 8, 8},
        {"a longer identification", foreign, identification, ReplyScan::Complete, 0, 10},
        {"the count not yet here", {0x01, 0x11}, identification, ReplyScan::Incomplete, 0, 0},
        {"another address", WithCrc({0x02, 0x11, 0x03, 0x20, 0x07, 0x32}), identification,
         ReplyScan::Incomplete, 8, 0},
        {"a refusal", WithCrc({0x01, 0xC6, 0x01}), blockRead, ReplyScan::Complete, 0, 5},
        {"a block behind noise", Concat({{0xFF, 0x00, 0xA5}, block}), blockRead,
         ReplyScan::Complete, 3, 8},
        {"a block cut short", std::vector<std::uint8_t>(block.begin(), block.end() - 1), blockRead,
         ReplyScan::Incomplete, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyScan scan = ScanReply(c.line, c.expected);
        EXPECT_EQ(scan.state, c.state);
        EXPECT_EQ(scan.offset, c.offset);
        EXPECT_EQ(scan.length, c.length);
    }
    // Of two replies that may still come, the one needing fewer bytes is waited for.
    const auto waiting = ScanReply(Concat({echo, {0x01, 0x11, 0x03}}), identification);
    EXPECT_EQ(waiting.offset, 4u);
    EXPECT_EQ(waiting.needed, 5u);
}

// Guards against an echoing adapter or stray bytes turning a good panel into
// "not a panel", and against a damaged identification passing for a verdict.
TEST(LinkFaults, TheIdentificationIsFoundBehindEchoesAndNoise) {
    for (Fault fault : {Fault::Echo, Fault::StrayBytes}) {
        for (auto gap : {0ms, 30ms}) {
            SCOPED_TRACE(static_cast<int>(fault));
            PanelSession s(
                {}, FaultPlan{{FaultRule{fault, RequestKind::ReportSlaveId, -1, 0x01, gap}}});
            EXPECT_EQ(s.connection.Connect(true).family, Family07);
        }
    }
    PanelState foreign;
    foreign.family = 2;
    PanelSession other(foreign, FaultPlan{{FaultRule{Fault::Echo, RequestKind::ReportSlaveId}}});
    EXPECT_EQ(FailureOf([&] { other.connection.Connect(true); }).message,
              "Устройство № 1  (" + other.panel.server.PortName() +
                  ")  не является КЕВ-07 или КЕВ-09");

    PanelSession damaged({}, FaultPlan{{FaultRule{Fault::BadCrc, RequestKind::ReportSlaveId}}});
    const Failure f = FailureOf([&] { damaged.connection.Connect(true); });
    EXPECT_EQ(f.message,
              "Устройство № 1  (" + damaged.panel.server.PortName() + ")  не отвечает на запросы");
    EXPECT_EQ(f.cause, "неверная контрольная сумма ответа");
}

// A port that cannot be had says why: absent, not a serial port, or held by
// another program, named by the system.
TEST(LinkFaults, APortThatCannotBeOpenedSaysWhy) {
    TempDir dir;
    const std::string file = (dir.path / "not-a-port").string();
    std::ofstream(file) << "x";
    TModbus link;
    const auto causeOf = [&link](const std::string& port) {
        return FailureOf([&] { Connect(link, {port}, "1", false); });
    };
    EXPECT_EQ(causeOf((dir.path / "absent").string()).cause, "порт не найден");
    const Failure notTerminal = causeOf(file);
    EXPECT_EQ(notTerminal.message, "Невозможно открыть порт " + file);
    EXPECT_EQ(notTerminal.cause, "это не последовательный порт");

    SimulatedPanel panel;
    const pid_t holder = ::fork();
    if (holder == 0) { // another program holds the port, as the tool does
        ::execlp("flock", "flock", panel.server.Path().c_str(), "sleep", "10",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string cause;
    for (int tries = 0; tries < 100; ++tries) { // until the holder has the lock
        cause = causeOf(panel.server.PortName()).cause;
        if (cause != "")
            break;
        link.Close();
        std::this_thread::sleep_for(20ms);
    }
    ::kill(holder, SIGTERM);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(cause.starts_with("порт занят другой программой")) << cause;
    EXPECT_NE(cause.find("(pid "), std::string::npos) << "the holder is named: " << cause;
}

// Guards against a vanished line read as a busy panel, a busy panel failing
// without a cause, and an activation the panel did not start passing for done.
TEST(LinkFaults, WritesAndActivationsFailWithTheirCause) {
    PanelSession gone({}, FaultPlan{{FaultRule{Fault::HangUp, RequestKind::PollReady}}});
    Failure f = FailureOf(
        [&] { transfer::WriteConfiguration(gone.connection, 1, false, gone.panel.State().image); });
    EXPECT_EQ(f.message, "Ошибка I/O");
    EXPECT_EQ(f.cause, "адаптер отключён, блок 0");

    FaultPlan busy;
    busy.busyPolls = -1;
    PanelSession busyPanel({}, busy);
    f = FailureOf([&] { service::ActivateBoard(busyPanel.connection, 1, 0x30, {}); });
    EXPECT_EQ(f.message, "BB: Ошибка I/O - ТАЙМАУТ");
    EXPECT_EQ(f.cause, "панель не готова после записи (25 опросов)");

    PanelState notStarted;
    notStarted.applyAnswer = 1;
    PanelSession refusing(notStarted);
    EXPECT_EQ(FailureOf([&] { service::ActivateBoard(refusing.connection, 1, 0x30, {}); }).message,
              FailureOf([&] { transfer::ApplyConfiguration(refusing.connection, 1); }).message);
    EXPECT_EQ(FailureOf([&] { service::ActivateBoard(refusing.connection, 1, 0x30, {}); }).message,
              "Программирование не запускалось");
}

// Guards against a good reply lost behind a damaged copy of it (a collision, a
// noisy line): the link waits a moment more after a damaged reply.
TEST(LinkFaults, AGoodReplyAfterADamagedOneIsTaken) {
    for (const auto gap : {0ms, 20ms}) {
        PanelSession s(
            {}, FaultPlan{{FaultRule{Fault::Garbled, RequestKind::ReadBlock, 3, 0x01, gap}}});
        s.panel.server.WithPanel(
            [](sim::Panel& p) { p.State().image[BlockTable[3].offset] = 0x2A; });
        s.connection.Connect(true);
        const auto block = s.connection.Link().ReadBlock(1, 3);
        ASSERT_TRUE(block) << gap.count() << " ms: " << block.Cause();
        EXPECT_EQ(block->front(), 0x2A);
    }
}

// Guards against a scan missing panels whose replies come in pieces, as USB
// adapters deliver them, at the default wait.
TEST(BusScanFaults, RepliesInPiecesAreReadWhole) {
    std::vector<BusPanel> panels;
    int address = 2;
    for (auto gap : {20ms, 50ms}) {
        FaultPlan split{{FaultRule{Fault::Split, RequestKind::ReportSlaveId, -1, 0x01, gap},
                         FaultRule{Fault::Split, RequestKind::DeviceInfo, -1, 0x01, gap}}};
        panels.push_back(At(address, split));
        address += 3;
    }
    SimulatedBus bus(panels);
    TModbus link;
    ScanSettings settings;
    settings.port = bus.server.PortName();
    settings.lastAddress = 8;
    const auto found = ScanBus(link, settings);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].address, 2);
    EXPECT_EQ(found[1].address, 5);
    EXPECT_TRUE(found[0].deviceInfo && found[1].deviceInfo);
}

// Guards against a late reply being lost or taken for the next address's.
TEST(BusScanFaults, ALateReplyIsCreditedToItsOwnAddress) {
    FaultPlan late{{FaultRule{Fault::StrayBytes, RequestKind::ReportSlaveId, -1, 0x01, 90ms}}};
    SimulatedBus bus({At(3, late), At(7)});
    TModbus link;
    ScanSettings settings;
    settings.port = bus.server.PortName();
    settings.lastAddress = 9;
    const auto found = ScanBus(link, settings);
    std::vector<int> addresses;
    for (const FoundPanel& p : found)
        addresses.push_back(p.address);
    EXPECT_EQ(addresses, (std::vector<int>{3, 7}));
}

// Guards against a scan whose line goes away reporting only what it found
// before as if the bus had nothing more.
TEST(BusScanFaults, ALostLineEndsTheScanWithItsCause) {
    SimulatedBus bus(
        {At(2), At(5, FaultPlan{{FaultRule{Fault::HangUp, RequestKind::ReportSlaveId}}}), At(9)});
    TModbus link;
    ScanSettings settings;
    settings.port = bus.server.PortName();
    settings.lastAddress = 12;
    std::vector<int> reported;
    const Failure f = FailureOf([&] {
        ScanBus(link, settings, {}, [&](const FoundPanel& p) { reported.push_back(p.address); });
    });
    EXPECT_EQ(f.message, "Поиск панелей прерван");
    EXPECT_EQ(f.cause, "адаптер отключён");
    EXPECT_EQ(reported, std::vector<int>{2}) << "what was found before is reported";
    EXPECT_FALSE(link.IsOpen());
}
