// kevcfg scan against simulated panels over a pseudo-terminal.

#include "cli/Kevcfg.h"
#include "support/KevcfgRun.h"
#include "support/SimulatedPanel.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Result = KevcfgResult;

// Runs with RunKevcfg's default device options; the scans pass their own --wait instead.
Result Kevcfg(const std::vector<std::string>& args) {
    return RunKevcfg(args);
}

} // namespace

TEST(KevcfgScan, FindsAPanelInTheWordsOfInfo) {
    kev::sim::PanelState state;
    state.address = 9;
    state.board = 0xAA;
    // The only panel sits at address 9, inside the range the scan asks.
    SimulatedPanel panel(state);
    const Result r = Kevcfg(
        {"scan", "--port", panel.server.PortName(), "--from", "5", "--to", "12", "--wait", "60"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Exactly one line for the one panel found; the board value 0xAA is printed in hex.
    EXPECT_EQ(r.out, "адрес 9, 9600 бод, паритет none, стоп-биты 2: Тип прибора: КЕВ-07, "
                     "Firmware version: 1.7, Hardware revision: 0xAA\n");
    // The progress line on stderr names the speed, parity and range being scanned.
    EXPECT_NE(r.err.find("поиск: 9600 бод, паритет none, адреса 5..12"), std::string::npos);
    // Every address of the range asked once, never the broadcast.
    std::vector<int> asked;
    // Received frames whose second byte is 0x11 are collected by their first byte; the result must
    // be 5 through 12 in order, each once, with no 0.
    for (const auto& f : panel.Received())
        if (f[1] == 0x11)
            asked.push_back(f[0]);
    EXPECT_EQ(asked, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));

    // The same panel as JSON, with every choice given as a value and a text; board 170 is the 0xAA
    // above.
    const Result json =
        Kevcfg({"scan", "--port", panel.server.PortName(), "--from", "9", "--to", "9", "--json"});
    EXPECT_EQ(json.out, "{\"schema\": 1, \"panels\": [\n"
                        "  {\"address\": 9, \"baud\": 9600, \"parity\": {\"value\": \"none\", "
                        "\"text\": \"Отсутствует\"}, \"stop_bits\": 2, \"family\": {\"value\": 0, "
                        "\"text\": \"КЕВ-07\"}, \"identification\": [3, 32, 7, 50], \"firmware\": "
                        "{\"major\": 1, \"minor\": 7, \"text\": \"1.7\"}, \"board\": {\"value\": "
                        "170, \"text\": \"0xAA\"}}\n]}\n");
}

// A device with other identification bytes is reported, not hidden; finding
// none of ours is exit 1 with what was scanned.
TEST(KevcfgScan, AForeignDeviceIsReportedAsNotOurs) {
    kev::sim::PanelState state;
    state.address = 4;
    // Family 7 is reported with its raw identification bytes rather than skipped. Because no panel
    // of ours is found, the exit code is 1.
    state.family = 7;
    SimulatedPanel panel(state);
    const Result r = Kevcfg(
        {"scan", "--port", panel.server.PortName(), "--from", "3", "--to", "5", "--wait", "60"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "адрес 4, 9600 бод, паритет none, стоп-биты 2: не панель КЕВ "
                     "(идентификация 03 01 02 03)\n");
    // The summary on stderr repeats the port, range and speed that were scanned.
    EXPECT_NE(r.err.find("Панели не найдены: порт " + panel.server.PortName() +
                         ", адреса 3..5, 9600 бод."),
              std::string::npos)
        << r.err;
}

TEST(KevcfgScan, OptionsOutOfBoundsAreUsageErrors) {
    const std::vector<std::vector<std::string>> bad{
        {"--from", "0"},    {"--to", "256"},      {"--from", "9", "--to", "3"},
        {"--baud", "1234"}, {"--parity", "mark"}, {"--stop-bits", "3"},
        {"--wait", "0"},    {"--wait", "x"},      {"--address", "1"}};
    for (auto args : bad) {
        // Each bad option goes after "scan --port pts/999", so args[3] is the first bad argument,
        // and it labels the failure.
        args.insert(args.begin(), {"scan", "--port", "pts/999"});
        EXPECT_EQ(Kevcfg(args).code, 2) << args[3];
    }
    EXPECT_EQ(Kevcfg({"scan"}).code, 2) << "--port is required";
}

// A sweep finds a bus of panels at different addresses and speeds, whole, and
// reports nothing else.
TEST(KevcfgScan, ASweepFindsTheWholeBus) {
    using kev::sim::BusPanel;
    // Three panels at different addresses and speeds on one line; the second has family 1, which
    // info words as КЕВ-09.
    std::vector<BusPanel> bus(3);
    bus[0].state.address = 3;
    bus[0].baud = 9600;
    bus[1].state.address = 17;
    bus[1].state.family = 1;
    bus[1].baud = 19200;
    bus[2].state.address = 40;
    bus[2].baud = 115200;
    SimulatedBus line(bus);
    // --baud all makes the scan try every speed across addresses 1 to 45.
    const Result r = Kevcfg({"scan", "--port", line.server.PortName(), "--from", "1", "--to", "45",
                             "--baud", "all", "--wait", "25"});
    EXPECT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> found;
    // Only the part before the first colon is kept, so found lists where each panel answered, in
    // output order.
    for (std::string line; std::getline(lines, line);)
        found.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(found, (std::vector<std::string>{"адрес 3, 9600 бод, паритет none, стоп-биты 2",
                                               "адрес 17, 19200 бод, паритет none, стоп-биты 2",
                                               "адрес 40, 115200 бод, паритет none, стоп-биты 2"}));
    EXPECT_NE(r.out.find("адрес 17, 19200 бод, паритет none, стоп-биты 2: Тип прибора: КЕВ-09"),
              std::string::npos);
}

// Guards against a scan whose line goes away exiting as if the rest of the bus
// were empty: what was found is printed, then the cause, exit 1.
TEST(KevcfgScan, ALostLineIsAFailureWithWhatWasFound) {
    using kev::sim::BusPanel;
    using kev::sim::Fault;
    using kev::sim::FaultRule;
    using kev::sim::RequestKind;
    // The second panel hangs up when asked to identify itself, after the panel at address 2 has
    // already answered.
    BusPanel first, last;
    first.state.address = 2;
    last.state.address = 6;
    last.plan.rules.push_back(FaultRule{Fault::HangUp, RequestKind::ReportSlaveId});
    SimulatedBus bus({first, last});
    const Result r =
        Kevcfg({"scan", "--port", bus.server.PortName(), "--from", "1", "--to", "9", "--json"});
    EXPECT_EQ(r.code, 1);
    // The panel found before the hang-up is printed, and the JSON array is still closed despite
    // the interruption.
    EXPECT_TRUE(r.out.starts_with("{\"schema\": 1, \"panels\": [\n  {\"address\": 2,")) << r.out;
    EXPECT_TRUE(r.out.ends_with("}\n]}\n")) << "the JSON stays whole: " << r.out;
    EXPECT_NE(r.err.find("Поиск панелей прерван.\nПричина: адаптер отключён\n"), std::string::npos)
        << r.err;
}
