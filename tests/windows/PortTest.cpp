// The link and the device commands through the Windows serial layer, against a
// simulated panel that Linux serves on the COM port named by KEV_TEST_PORT
// (wine maps the port to the panel's pseudo-terminal); and through Winsock, to
// the same panel behind ser2net at the ports KEV_TEST_NET_PORTS names.

#include "config/ConfigFile.h"
#include "config/DeviceTransfer.h"
#include "config/NewConfiguration.h"
#include "link/BusScan.h"
#include "link/PanelConnection.h"
#include "ports/PortList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

using namespace kev;

namespace {

std::string Port() {
    const char* port = std::getenv("KEV_TEST_PORT");
    return port ? port : "";
}

struct PortTest : ::testing::Test {
    void SetUp() override {
        if (Port().empty())
            GTEST_SKIP() << "KEV_TEST_PORT names no port";
    }
    TModbus link{{}, std::chrono::milliseconds(300)};
    FixedConnection panel{link, {Port()}, "1"};
};

} // namespace

TEST_F(PortTest, TheRegistryListsThePort) {
    const std::vector<std::string> ports = SerialPortNames();
    EXPECT_NE(std::find(ports.begin(), ports.end(), Port()), ports.end());
}

TEST_F(PortTest, IdentificationAndAWholeReadAndWrite) {
    DisconnectGuard closing(panel);
    Workspace ws;
    NewConfiguration(ws);
    const auto read = transfer::ReadConfiguration(panel, 1, false, ws.image);
    EXPECT_EQ(read.family, 0);
    EXPECT_EQ(read.image[22], 1) << "the panel's own address, from block 1";

    ConfigImage changed = read.image;
    changed[22] = 77;
    transfer::WriteConfiguration(panel, 1, false, changed);
    transfer::ApplyConfiguration(panel, 1);
    const auto again = transfer::ReadConfiguration(panel, 1, false, ws.image);
    EXPECT_EQ(again.image[22], 77);
    changed[22] = 1; // leave the panel as it was
    transfer::WriteConfiguration(panel, 1, false, changed);
}

TEST_F(PortTest, TheSystemRefusesASecondOpener) {
    ASSERT_NE(link.Open(Port(), 9600, TwoStopBits, Parity::None, 256), -1);
    TModbus second;
    EXPECT_EQ(second.Open(Port(), 9600, TwoStopBits, Parity::None, 256), -1);
    EXPECT_EQ(second.OpenError(), EBUSY);
    link.Close();
}

TEST_F(PortTest, AnAbsentAddressIsNoAnswerAndTheScanFindsThePanel) {
    ASSERT_NE(link.Open(Port(), 9600, TwoStopBits, Parity::None, 256), -1);
    const auto id = link.ReportSlaveId(9);
    ASSERT_FALSE(id);
    EXPECT_EQ(id.Cause(), "нет ответа");
    link.Close();
    ScanSettings settings;
    settings.port = Port();
    settings.firstAddress = 1;
    settings.lastAddress = 3;
    const auto found = ScanBus(link, settings);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].address, 1);
    EXPECT_TRUE(found[0].deviceInfo);
}

// A file written here is the same 520 bytes Linux writes.
TEST_F(PortTest, AFileRoundTrips) {
    Workspace ws;
    NewConfiguration(ws);
    const std::string path = "kev-port-test.cfg";
    file::SaveConfiguration(ws, path);
    const file::OpenedFile opened = file::ReadConfigFile(path, [] { return false; });
    EXPECT_EQ(opened.image, ws.image);
    std::remove(path.c_str());
}

// Identification, a whole read and a scan through each device server's port;
// a port nothing listens on is refused with its cause.
TEST(NetworkPortTest, ThePanelBehindADeviceServer) {
    const char* ports = std::getenv("KEV_TEST_NET_PORTS");
    if (!ports)
        GTEST_SKIP() << "KEV_TEST_NET_PORTS names no port";
    std::istringstream names(ports);
    for (std::string port; names >> port;) {
        TModbus link{{}, std::chrono::milliseconds(300)};
        FixedConnection panel{link, {port}, "1"};
        {
            DisconnectGuard closing(panel);
            Workspace ws;
            NewConfiguration(ws);
            const auto read = transfer::ReadConfiguration(panel, 1, false, ws.image);
            EXPECT_EQ(read.family, 0) << port;
            EXPECT_EQ(read.image[22], 1) << port;
        }
        ScanSettings settings;
        settings.port = port;
        settings.firstAddress = 1;
        settings.lastAddress = 3;
        const auto found = ScanBus(link, settings);
        ASSERT_EQ(found.size(), 1u) << port;
        EXPECT_EQ(found[0].address, 1) << port;
    }
    TModbus link;
    EXPECT_EQ(link.Open("tcp://127.0.0.1:1", 9600, TwoStopBits, Parity::None, 256), -1);
    EXPECT_EQ(link.OpenCause(), "соединение отклонено");
}
