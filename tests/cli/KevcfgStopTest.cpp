// kevcfg stopped by a signal in the middle of a read: it says so, exits with
// the shell's status for the signal, leaves no file and gives the port back.

#include "support/SimProcess.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/ioctl.h>
#include <thread>

using namespace kev;
using namespace std::chrono_literals;

TEST(KevcfgStop, AStoppedReadClosesThePortAndLeavesNoFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Block 5 goes unanswered: the read is still waiting when the signal comes.
        SimulatedPanel panel(
            {}, sim::FaultPlan{{{sim::Fault::NoReply, sim::RequestKind::ReadBlock, 5}}});
        TempDir temp;
        const std::string output = (temp.path / "read.cfg").string();
        const std::string errors = (temp.path / "stderr").string();
        SimProcess kevcfg(KEVCFG, {"read", "--output", output, "--port", panel.server.PortName()},
                          errors);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (panel.BlockRequests(1).size() < 5 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(panel.BlockRequests(1).size(), 5u) << "the read reached block 5";

        EXPECT_EQ(kevcfg.Stop(signal), 128 + signal);
        std::ifstream said(errors);
        const std::string text{std::istreambuf_iterator<char>(said), {}};
        EXPECT_NE(text.find("Прервано\n"), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(output));

        // The exclusive mark is taken back: the port is free for everyone again.
        const int fd = ::open(panel.server.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        int exclusive = -1;
        ASSERT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0);
        ::close(fd);
    }
}
