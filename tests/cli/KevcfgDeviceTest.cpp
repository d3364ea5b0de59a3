// kevcfg's device commands against the simulated panel over a pseudo-terminal.

#include "cli/Kevcfg.h"
#include "config/CheckWords.h"
#include "config/ConfigFile.h"
#include "sim/SimOptions.h"
#include "support/KevcfgRun.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::PanelState;
using kev::sim::RequestKind;
namespace fs = std::filesystem;

namespace {

using Result = KevcfgResult;

// Builds a panel of the given family holding the factory image with slave address 42 and byte 482
// set; PutCheckWords runs last so the check words cover the edited bytes.
PanelState Panel(int family = 1) {
    PanelState s;
    s.family = family;
    s.image = sim::FactoryImage();
    s.image[22] = 42; // the panel's own slave address
    s.image[482] = 0x0F;
    PutCheckWords(s.image);
    return s;
}

struct KevcfgDeviceTest : ::testing::Test {
    // Replaces any earlier panel with a new one, so a test can call it again for a fresh panel
    // state and fault plan.
    void Start(PanelState state = Panel(), FaultPlan plan = {}) {
        panel = std::make_unique<SimulatedPanel>(state, std::move(plan));
    }
    // Runs kevcfg with the link options for the simulated panel added.
    Result Kevcfg(std::vector<std::string> args) {
        // The port goes after the caller's arguments, so the subcommand stays first.
        args.insert(args.end(), {"--port", panel->server.PortName()});
        return Raw(args);
    }
    Result Raw(const std::vector<std::string>& args) {
        // Runs kevcfg exactly as given, with 200 ms passed as the device run option; used for
        // commands that need no panel or that test a missing or wrong port.
        return RunKevcfg(args, cli::DeviceRunOptions{std::chrono::milliseconds(200)});
    }
    std::string Path(const std::string& name) const { return (temp.path / name).string(); }

    TempDir temp;
    std::unique_ptr<SimulatedPanel> panel;
};

} // namespace

TEST_F(KevcfgDeviceTest, InfoPrintsTheThreeLines) {
    PanelState state = Panel(0);
    state.board = 0xAA;
    Start(state);
    // Family 0 prints as КЕВ-07 and the board 0xAA in hex.
    const Result r = Kevcfg({"info"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, " —  Тип прибора:           КЕВ-07     \n"
                     " —  Firmware version:     1.7\n"
                     " —  Hardware revision:    0xAA\n");
    const Result json = Kevcfg({"info", "--json"});
    EXPECT_EQ(json.code, 0) << json.err;
    // With no --address the link uses address 1, and the board appears both as 170 and as its hex
    // text.
    EXPECT_EQ(json.out, "{\"schema\": 1, \"address\": 1, \"family\": {\"value\": 0, \"text\": "
                        "\"КЕВ-07\"}, \"firmware\": {\"major\": 1, \"minor\": 7, \"text\": "
                        "\"1.7\"}, \"board\": {\"value\": 170, \"text\": \"0xAA\"}}\n");
}

TEST_F(KevcfgDeviceTest, ReadSavesThePanelAsTheWindowSaves) {
    // Each mode starts a fresh panel so the two reads see the same state.
    for (bool namur : {false, true}) {
        Start();
        const std::string file = Path(namur ? "namur.cfg" : "plain.cfg");
        std::vector<std::string> args{"read", "--output", file};
        if (namur)
            args.push_back("--namur");
        const Result r = Kevcfg(args);
        ASSERT_EQ(r.code, 0) << r.err;
        // --namur reads one block more, eight instead of seven, and the progress lines on stderr
        // count to that total.
        const int count = namur ? 8 : 7;
        EXPECT_NE(r.err.find("блок 1 из " + std::to_string(count) + "\n"), std::string::npos);
        EXPECT_NE(r.err.find("блок " + std::to_string(count) + " из " + std::to_string(count)),
                  std::string::npos);

        const file::OpenedFile saved = file::ReadConfigFile(file, [] { return false; });
        EXPECT_EQ(saved.family, 1);
        EXPECT_EQ(saved.image[22], 42);
        // Byte 482, set in Panel, reaches the file only when the extra block is read; otherwise
        // the file holds zero there.
        EXPECT_EQ(saved.image[482], namur ? 0x0F : 0x00) << "block 10 only with --namur";
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(in.get(), 170) << "version 170";
    }
}

// A failed read leaves no file behind, and an existing one as it was.
TEST_F(KevcfgDeviceTest, AFailedReadWritesNoFile) {
    // The panel cuts its answer short on the read of block 5.
    Start(Panel(), FaultPlan{{{Fault::CutShort, RequestKind::ReadBlock, 5}}});
    const Result r = Kevcfg({"read", "--output", Path("new.cfg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Ошибка I/O.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("new.cfg")));
    // The folder is empty, so no partial or temporary file is left either.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path), fs::directory_iterator()), 0);

    // An existing file must come through a failed read unchanged.
    std::ofstream(Path("old.cfg")) << "keep";
    EXPECT_EQ(Kevcfg({"read", "--output", Path("old.cfg")}).code, 1);
    std::ifstream old(Path("old.cfg"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "keep");
}

TEST_F(KevcfgDeviceTest, WriteSendsTheFileAndAppliesOnRequest) {
    Start(Panel());
    // "new" writes a fresh configuration file without touching the panel, so it runs without
    // --port; its slave address is 1.
    ASSERT_EQ(Raw({"new", "--output", Path("new.cfg")}).code, 0);
    const Result r = Kevcfg({"write", Path("new.cfg"), "--apply"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto state = panel->State();
    EXPECT_EQ(state.image[22], 1) << "the file's slave address is in the panel";
    // applyCount counts the apply requests the panel received.
    EXPECT_EQ(state.applyCount, 1);
    EXPECT_NE(r.err.find("блок 7 из 7"), std::string::npos);

    EXPECT_EQ(Kevcfg({"write", Path("new.cfg")}).code, 0);
    EXPECT_EQ(panel->State().applyCount, 1) << "no apply without --apply";
}

TEST_F(KevcfgDeviceTest, ADamagedFileNeverReachesThePort) {
    Start();
    std::ofstream(Path("bad.cfg")) << "not a configuration";
    const Result r = Kevcfg({"write", Path("bad.cfg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Файл конфигурации поврежден.\n");
    EXPECT_TRUE(panel->Received().empty());
}

TEST_F(KevcfgDeviceTest, ApplyAndActivate) {
    PanelState state = Panel();
    // With applyAnswer set to 1, the apply fails with exit status 1.
    state.applyAnswer = 1;
    Start(state);
    Result r = Kevcfg({"apply"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Программирование не запускалось.\n");

    // A fresh panel: one apply here and one more from activate make the count 2 below.
    Start();
    EXPECT_EQ(Kevcfg({"apply"}).code, 0);
    r = Kevcfg({"activate", "--board", "48_WIDE"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The test expects activate with 48_WIDE to store 0x02 in the first service-block byte and
    // then apply.
    EXPECT_EQ(panel->State().serviceBlock[0], 0x02);
    EXPECT_EQ(panel->State().applyCount, 2);
    // An unknown board name is a usage error, exit status 2.
    EXPECT_EQ(Kevcfg({"activate", "--board", "64_WIDE"}).code, 2);
}

TEST_F(KevcfgDeviceTest, FailuresPrintTheWindowsMessage) {
    // The panel gives no reply to ReportSlaveId, so info fails before any block is read.
    Start(Panel(), FaultPlan{{{Fault::NoReply, RequestKind::ReportSlaveId}}});
    const std::string port = panel->server.PortName();
    Result r = Kevcfg({"info"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "Устройство № 1  (" + port + ")  не отвечает на запросы.\nПричина: нет ответа\n")
        << "the window's message, then the cause";

    // No panel is needed: the port does not exist, and the message names it as given with --port.
    r = Raw({"info", "--port", "/dev/ttyKEV-none", "--address", "7"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Невозможно открыть порт /dev/ttyKEV-none.\nПричина: порт не найден\n")
        << "named as given";
}

TEST_F(KevcfgDeviceTest, VerbosePrintsStatusTextsAndFrames) {
    Start();
    const Result r = Kevcfg({"apply", "-v"});
    EXPECT_EQ(r.code, 0);
    // With -v, each frame sent (->) and received (<-) is printed to stderr as hex bytes, along
    // with status texts.
    EXPECT_NE(r.err.find("-> 01 11 C0 2C\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("<- 01 11 03 0C 09 32 BA 0B\n"), std::string::npos);
    EXPECT_NE(r.err.find("-> 01 46 00 01 03 4D 19\n"), std::string::npos);
    EXPECT_NE(r.err.find("линия: CRC: 0\n"), std::string::npos);
    EXPECT_EQ(Kevcfg({"apply"}).err, "") << "quiet without -v";
}

TEST_F(KevcfgDeviceTest, BadLinkOptionsAreUsageErrors) {
    Start();
    // Address 0 and 256 fall outside 1 to 255, "x" is no number, 1234 is no listed speed, and 3
    // stop bits and mark parity are not offered.
    const std::vector<std::vector<std::string>> bad{{"--address", "0"},   {"--address", "256"},
                                                    {"--address", "x"},   {"--baud", "1234"},
                                                    {"--stop-bits", "3"}, {"--parity", "mark"}};
    for (auto args : bad) {
        args.insert(args.begin(), "info");
        const Result r = Kevcfg(args);
        EXPECT_EQ(r.code, 2) << args[1] << " " << args[2];
        EXPECT_NE(r.err.find("Использование: kevcfg info"), std::string::npos);
    }
    EXPECT_EQ(Raw({"info"}).code, 2) << "--port is required";
    EXPECT_EQ(Kevcfg({"read"}).code, 2) << "--output is required";
    // Every bad option is refused before any frame reaches the panel.
    EXPECT_TRUE(panel->Received().empty());
}

// A destination that cannot become the file is refused before the panel is read.
TEST_F(KevcfgDeviceTest, ABadOutputIsRefusedBeforeThePanelIsRead) {
    Start();
    // A named pipe and /dev/null both exist but are not regular files; each is refused with exit 1
    // before the panel is read.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const std::string& output : {Path("fifo"), std::string("/dev/null")}) {
        const Result r = Kevcfg({"read", "--output", output});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Не удается создать файл \"" + output + "\". Это не обычный файл.\n");
    }
    // A folder that is not there, or that cannot be written (a user's only).
    fs::create_directory(Path("locked"));
    // Owner read and execute only: the folder can be listed, but no file can be created in it.
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0; // root writes anywhere
    for (const std::string& output : {Path("no/such.cfg"), Path("locked/read.cfg")}) {
        if (root && output == Path("locked/read.cfg"))
            continue;
        const Result r = Kevcfg({"read", "--output", output});
        EXPECT_EQ(r.code, 1) << output;
        EXPECT_EQ(r.err.rfind("Не удается создать файл \"" + output + "\"", 0), 0u) << r.err;
    }
    // Write permission is given back so the folder can be removed after the test.
    fs::permissions(Path("locked"), fs::perms::owner_all);
    EXPECT_TRUE(panel->Received().empty());
    // Confirms /dev/null really is a character device here, so the case above tests a non-regular
    // file.
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// A dry run reads the panel and says what a write would change, sending
// nothing; the exit status tells a script whether anything would.
TEST_F(KevcfgDeviceTest, ADryRunSaysWhatAWriteWouldChangeAndSendsNothing) {
    Start(Panel());
    ASSERT_EQ(Raw({"new", "--output", Path("new.cfg")}).code, 0);
    Result r = Kevcfg({"write", Path("new.cfg"), "--dry-run"});
    // Exit status 3 means differences were found; 0 means the panel already holds the file, as the
    // second dry run shows.
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.out.find("ModBus — Сетевой адрес: 42 → 1\n"), std::string::npos) << r.out;
    EXPECT_TRUE(panel->BlockRequests(2).empty()) << "no block written";
    EXPECT_EQ(panel->State().applyCount, 0);

    r = Kevcfg({"write", Path("new.cfg"), "--dry-run", "--json"});
    EXPECT_EQ(r.code, 3);
    // rfind with position 0 checks that the output starts with this text.
    EXPECT_EQ(r.out.rfind("{\n  \"schema\": 1,\n  \"equal\": false,\n  \"differences\": [\n", 0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("{\"page\": \"ModBus\", \"field\": \"Сетевой адрес\", \"part\": \"\", "
                         "\"before\": \"42\", \"after\": \"1\"}"),
              std::string::npos);

    // A real write first, so the next dry run finds nothing to change.
    ASSERT_EQ(Kevcfg({"write", Path("new.cfg")}).code, 0);
    r = Kevcfg({"write", Path("new.cfg"), "--dry-run"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Панель уже хранит эту конфигурацию\n");
    // --dry-run together with --apply is a usage error.
    EXPECT_EQ(Kevcfg({"write", Path("new.cfg"), "--dry-run", "--apply"}).code, 2);
}

// A panel that answers a block's write but keeps its old bytes fails the
// verify: the fields are listed and the configuration is never applied.
TEST_F(KevcfgDeviceTest, AVerifyFailsOnAPanelThatIgnoresABlock) {
    FaultPlan ignoring;
    ignoring.ignoredWriteBlock = 1;
    Start(Panel(), ignoring);
    ASSERT_EQ(Raw({"new", "--output", Path("new.cfg")}).code, 0);
    // --verify reads the blocks back after the write; the ignored block still holds 42, so the
    // apply is never sent.
    const Result r = Kevcfg({"write", Path("new.cfg"), "--verify", "--apply"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Панель хранит не то, что записано.\nModBus — Сетевой адрес: 1 → 42\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(panel->State().applyCount, 0);

    // An empty plan removes the fault, and the same command then writes, verifies and applies
    // once.
    panel->SetPlan({});
    EXPECT_EQ(Kevcfg({"write", Path("new.cfg"), "--verify", "--apply"}).code, 0);
    EXPECT_EQ(panel->State().applyCount, 1);
}

TEST_F(KevcfgDeviceTest, DiffTellsEqualDifferentAndUnreadableApart) {
    Start(Panel());
    ASSERT_EQ(Raw({"new", "--output", Path("a.cfg")}).code, 0);
    ASSERT_EQ(Raw({"new", "--output", Path("b.cfg")}).code, 0);
    Result r = Raw({"diff", Path("a.cfg"), Path("b.cfg")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");

    // With one file and a port, the file is compared with the panel, which holds 42 where the file
    // has 1.
    r = Kevcfg({"diff", Path("a.cfg")});
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.out.find("ModBus — Сетевой адрес: 42 → 1\n"), std::string::npos) << r.out;
    ASSERT_EQ(Kevcfg({"read", "--output", Path("panel.cfg")}).code, 0);
    r = Raw({"diff", Path("panel.cfg"), Path("a.cfg"), "--json"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out.rfind("{\n  \"schema\": 1,\n  \"equal\": false", 0), 0u) << r.out;

    // A missing file is a failure, exit 1, while one file without a panel is a usage error, exit
    // 2.
    EXPECT_EQ(Raw({"diff", Path("a.cfg"), Path("missing.cfg")}).code, 1);
    EXPECT_EQ(Raw({"diff", Path("a.cfg")}).code, 2) << "one file and no panel";
}
