// kev-panel-sim as a program: its port, its announcement, its options.

#include "config/CheckWords.h"
#include "link/Identification.h"
#include "link/PortAnnouncements.h"
#include "sim/SimOptions.h"
#include "support/SimProcess.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using namespace kev;

namespace {

// Each test gets its own temporary directory in KEV_SIM_DIR during SetUp and drops the variable in
// TearDown, so AnnouncedPorts sees only this test's programs.
struct SimProgramTest : ::testing::Test {
    void SetUp() override { ::setenv("KEV_SIM_DIR", announcements.path.c_str(), 1); }
    void TearDown() override { ::unsetenv("KEV_SIM_DIR"); }
    // Built with the fixture, before SetUp reads its path.
    TempDir announcements;
};

bool Announced(const std::string& port) {
    const auto ports = AnnouncedPorts();
    return std::find(ports.begin(), ports.end(), port) != ports.end();
}

} // namespace

// Each signal gets a fresh program; both must end it with status 0 and withdraw its port.
TEST_F(SimProgramTest, ServesItsAnnouncedPortUntilTerminated) {
    for (int sig : {SIGTERM, SIGINT}) {
        SimProcess sim(KEV_PANEL_SIM, {"--family", "09", "--address", "5"});
        const std::string port = sim.FirstLine();
        // rfind at position 0 tests that the port name starts with pts/.
        ASSERT_EQ(port.rfind("pts/", 0), 0u) << port;
        EXPECT_TRUE(Announced(port));

        RecordingLink r;
        // Connects over the announced port to address 5; a family 09 panel reports family 1.
        EXPECT_EQ(Connect(r.link, {port}, "5", true).family, 1);
        r.link.Close();

        EXPECT_EQ(sim.Stop(sig), 0);
        EXPECT_FALSE(Announced(port)) << "withdrawn on " << sig;
    }
}

// A simulator killed outright leaves its file behind; nobody lists its port.
TEST_F(SimProgramTest, AnnouncementsOfDeadSimulatorsAreIgnored) {
    // Killed with SIGKILL, the program cannot withdraw its announcement, so AnnouncedPorts must
    // drop the dead one itself.
    SimProcess sim(KEV_PANEL_SIM, {});
    const std::string port = sim.FirstLine();
    ASSERT_TRUE(Announced(port));
    sim.Stop(SIGKILL);
    EXPECT_FALSE(Announced(port));
}

TEST(SimOptions, TheCommandLineSetsThePanel) {
    TempDir dir;
    sim::PanelState other;
    other.image = sim::FactoryImage();
    // Changing the first byte makes the image differ from the factory image, so a match below
    // proves the file was read.
    other.image[0] = 0x5A;
    // A file as the tool saves it, family 1.
    const std::string file = (dir.path / "p.cfg").string();
    {
        // A 520-byte file with the image copied in at offset 32; byte 12 holds the family, 1,
        // which the test expects to win over the default.
        std::vector<std::uint8_t> bytes(520, 0);
        bytes[0] = 170;
        bytes[12] = 1;
        // Check words are written into the expected image before copying, so the loaded image must
        // carry them too.
        PutCheckWords(other.image);
        std::copy(other.image.begin(), other.image.end(), bytes.begin() + 32);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(bytes.data()), 520);
    }
    const sim::SimOptions o = sim::ParseSimOptions({"--address",
                                                    "17",
                                                    "--firmware",
                                                    "1.6",
                                                    "--board",
                                                    "0xFF",
                                                    "--image",
                                                    file,
                                                    "--busy-polls",
                                                    "3",
                                                    "--apply-answer",
                                                    "1",
                                                    "--no-reply",
                                                    "read:3",
                                                    "--bad-crc",
                                                    "info",
                                                    "--cut-short",
                                                    "write",
                                                    "--silent-from",
                                                    "4",
                                                    "-v"});
    EXPECT_EQ(o.state.address, 17);
    EXPECT_EQ(o.state.firmwareMajor, 1);
    EXPECT_EQ(o.state.firmwareMinor, 6);
    EXPECT_EQ(o.state.board, 0xFF);
    EXPECT_EQ(o.state.family, 1) << "the file's family";
    EXPECT_EQ(o.state.image, other.image);
    EXPECT_EQ(o.state.applyAnswer, 1);
    EXPECT_EQ(o.plan.busyPolls, 3);
    EXPECT_EQ(o.plan.silentFromBlock, 4);
    // Rules keep the order given: read:3 gives block 3, info gives DeviceInfo, write gives block
    // -1.
    ASSERT_EQ(o.plan.rules.size(), 3u);
    EXPECT_EQ(o.plan.rules[0].block, 3);
    EXPECT_EQ(o.plan.rules[1].kind, sim::RequestKind::DeviceInfo);
    EXPECT_EQ(o.plan.rules[2].block, -1);
    EXPECT_TRUE(o.verbose);

    EXPECT_TRUE(sim::ParseSimOptions({"-V"}).version);
    // --name=value is accepted as well as two separate words.
    EXPECT_EQ(sim::ParseSimOptions({"--gap=5", "--panel=7", "--panel", "8"}).bus.size(), 2u)
        << "the same command line as kevcfg's: --name=value too";
    // --version is reported even alongside other options.
    EXPECT_TRUE(sim::ParseSimOptions({"--ignore-writes", "3", "--version"}).version);
    EXPECT_EQ(sim::ParseSimOptions({"--ignore-writes", "3"}).plan.ignoredWriteBlock, 3);

    // No options: version off, address 1, board 0x01 and the factory image.
    const sim::SimOptions d = sim::ParseSimOptions({});
    EXPECT_FALSE(d.version);
    EXPECT_EQ(d.state.address, 1);
    EXPECT_EQ(d.state.board, 0x01);
    EXPECT_EQ(d.state.image, sim::FactoryImage());
}

TEST(SimOptions, BadCallsAreRefused) {
    const std::vector<std::vector<std::string>> bad{{"--address", "0"},
                                                    {"--address", "256"},
                                                    {"--family", "08"},
                                                    {"--firmware", "17"},
                                                    {"--board", "0x100"},
                                                    {"--no-reply", "apply:2"},
                                                    {"--bad-crc", "nothing"},
                                                    {"--silent-from", "11"},
                                                    {"--address"},
                                                    {"--unknown", "1"},
                                                    {"--wire=1"},
                                                    {"--", "--wire"},
                                                    {"stray"}};
    // Every call must throw SimUsageError; the first argument names the failing case.
    for (const auto& args : bad)
        EXPECT_THROW(sim::ParseSimOptions(args), sim::SimUsageError) << args[0];
}
