// A port is shared with nobody: another process trying it again and again,
// as root too (the lock, not the terminal's exclusive mode, keeps root out),
// neither gets it nor disturbs the transfer that holds it.

#include "config/DeviceTransfer.h"
#include "link/PanelConnection.h"
#include "link/SerialPort.h"
#include "support/PanelSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kev;

TEST(PortSharing, ARefusedOpenerLeavesTheRunningTransferAlone) {
    PanelSession s;
    s.connection.Connect(true); // the transfer's port is open and locked from here on
    const std::string path = s.panel.server.Path();

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Until told to stop, try the port as hard as a second program can.
        ::close(pipeFds[1]);
        int opened = 0;
        for (;;) {
            SerialPort intruder;
            if (intruder.Open(path, 115200, OneStopBit, Parity::Even))
                ++opened;
            intruder.Close();
            char stop;
            if (::read(pipeFds[0], &stop, 1) == 0) // parent closed the pipe
                break;
        }
        ::_exit(opened == 0 ? 0 : 1);
    }
    ::close(pipeFds[0]);
    ::fcntl(pipeFds[1], F_SETFL, 0);

    // The child reads the pipe between attempts; keep it going with one byte an attempt.
    std::thread feeder([fd = pipeFds[1]] {
        for (int i = 0; i < 2000; ++i) {
            const char go = 1;
            if (::write(fd, &go, 1) != 1)
                break;
        }
        ::close(fd);
    });
    // Whole transfers on the port held all along: every block read and written.
    TModbus& link = s.connection.Link();
    const ConfigImage image = s.panel.State().image;
    int failures = 0;
    for (int round = 0; round < 5; ++round)
        for (int k : TransferBlocks(false)) {
            const auto data = std::span(image).subspan(BlockTable[k].offset, BlockTable[k].length);
            const auto written = link.WriteBlock(1, k, data);
            const bool ready =
                written && transfer::WaitUntilReady(link, 1, transfer::ReadyPollPause, 25);
            const auto read = link.ReadBlock(1, k);
            if (!written || !ready || !read) {
                ++failures;
                ADD_FAILURE() << "block " << k << ": "
                              << (!written ? written.Cause()
                                  : !read  ? read.Cause()
                                           : std::string("not ready"));
            }
        }
    feeder.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    s.connection.Disconnect();
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second program got the port";
}
