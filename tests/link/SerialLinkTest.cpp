/*
 * Drives TModbus over a pseudo-terminal, with PtyPeer holding the other end to read what the link
 * sends and write what it should receive. The fixture records each status string the link reports
 * and uses a 200 ms receive wait; each test opens the link itself, mostly through OpenLink. The
 * cases cover whole frames, short and missing replies, stale input dropped by a send, exclusive
 * opening, failed and repeated opens, every line speed and a hung-up peer.
 */
#include "link/TModbus.h"
#include "support/PtyPeer.h"

#include <gtest/gtest.h>

#include <poll.h>

using namespace kev;
using namespace std::chrono_literals;

namespace {

struct SerialLinkTest : ::testing::Test {
    PtyPeer peer;
    std::vector<std::string> status;
    // A short receive wait keeps the failing reads quick; the program keeps 1000 ms.
    TModbus link{[this](const std::string& s) { status.push_back(s); }, 200ms};

    // Returns the handle, or -1 on failure; 256 sizes the frame buffer.
    int OpenLink() { return link.Open(peer.SlavePath(), 9600, TwoStopBits, Parity::None, 256); }

    // Waits until what the peer wrote is readable on the link's side.
    void AwaitInput(int handle) {
        // Waits at most 2000 ms; the result is not checked, so a timeout just lets the test go on.
        pollfd p{handle, POLLIN, 0};
        ::poll(&p, 1, 2000);
    }
};

const std::vector<std::uint8_t> ReportSlaveId{0x01, 0x11, 0xC0, 0x2C};

} // namespace

TEST_F(SerialLinkTest, OpenSendsAndReceivesWholeFrames) {
    ASSERT_FALSE(peer.SlavePath().empty());
    ASSERT_GE(OpenLink(), 0);
    EXPECT_EQ(link.Buffer().size(), 256u);
    // After an open the status shows the port path; after a send or receive it shows the byte
    // count.
    EXPECT_EQ(status.back(), peer.SlavePath());

    EXPECT_TRUE(link.Send(ReportSlaveId.data(), ReportSlaveId.size()));
    EXPECT_EQ(status.back(), "4");
    EXPECT_EQ(peer.Read(4), ReportSlaveId);

    const std::vector<std::uint8_t> reply{0x01, 0x0E, 0x81, 0xE4};
    peer.Write(reply);
    int received = -1;
    EXPECT_TRUE(link.Receive(link.Buffer().data(), 4, received, link.ReceiveWait()));
    EXPECT_EQ(received, 4);
    EXPECT_EQ(status.back(), "4");
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), link.Buffer().begin()));
}

TEST_F(SerialLinkTest, ShortReplyFailsAtTheWaitWithWhatArrived) {
    ASSERT_GE(OpenLink(), 0);
    peer.Write({0x01, 0x46, 0x00});
    int received = -1;
    EXPECT_FALSE(link.Receive(link.Buffer().data(), 7, received, link.ReceiveWait()));
    EXPECT_EQ(received, 3);
    EXPECT_EQ(status.back(), "3");

    // Nothing more is written, so the second receive gets nothing by the end of the wait.
    EXPECT_FALSE(link.Receive(link.Buffer().data(), 7, received, link.ReceiveWait()));
    EXPECT_EQ(received, 0) << "no reply at all";
}

TEST_F(SerialLinkTest, StaleBytesAreDiscardedByTheNextSend) {
    const int handle = OpenLink();
    ASSERT_GE(handle, 0);
    peer.Write({0xDE, 0xAD, 0xBE});
    // The stale bytes must already be in the link's input before Send, or the test would not show
    // them dropped.
    AwaitInput(handle);
    ASSERT_TRUE(link.Send(ReportSlaveId.data(), ReportSlaveId.size()));
    peer.Read(4);
    peer.Write({0x01, 0x0E, 0x81, 0xE4});
    int received = 0;
    ASSERT_TRUE(link.Receive(link.Buffer().data(), 4, received, link.ReceiveWait()));
    // The first and last bytes are the reply's, not the stale 0xDE.
    EXPECT_EQ(link.Buffer()[0], 0x01);
    EXPECT_EQ(link.Buffer()[3], 0xE4);
}

TEST_F(SerialLinkTest, ASecondOpenerIsRefused) {
    ASSERT_GE(OpenLink(), 0);
    TModbus other;
    EXPECT_EQ(other.Open(peer.SlavePath(), 9600, TwoStopBits, Parity::None, 256), -1);
    EXPECT_FALSE(other.IsOpen());
    link.Close();
    EXPECT_GE(other.Open(peer.SlavePath(), 9600, TwoStopBits, Parity::None, 256), 0);
}

TEST_F(SerialLinkTest, MissingPortGivesMinusOneAndCloseIsHarmless) {
    // Both a nonexistent path and an empty one give -1 and leave no buffer.
    EXPECT_EQ(link.Open("/dev/kev-no-such-port", 9600, TwoStopBits, Parity::None, 256), -1);
    EXPECT_EQ(link.Open("", 9600, TwoStopBits, Parity::None, 256), -1);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(link.Buffer().empty());
    link.Close();
    link.Close();
    int received = 0;
    EXPECT_FALSE(link.Send(ReportSlaveId.data(), 4));
    // Receive on a closed link fails without using the null buffer.
    EXPECT_FALSE(link.Receive(nullptr, 4, received, 10ms));
}

TEST_F(SerialLinkTest, OpeningAgainClosesTheOldPortFirst) {
    PtyPeer second;
    ASSERT_GE(OpenLink(), 0);
    ASSERT_GE(link.Open(second.SlavePath(), 19200, OneStopBit, Parity::Even, 128), 0);
    EXPECT_EQ(link.Buffer().size(), 128u);
    TModbus other; // the first port is free again
    EXPECT_GE(other.Open(peer.SlavePath(), 9600, TwoStopBits, Parity::None, 256), 0);
}

// Every speed of the connection pop-up, twice round in a mixed order: a rate
// without a termios code (14400, 28800) once left the line unable to take the
// next standard rate.
TEST_F(SerialLinkTest, EverySpeedOfTheLineIsAcceptedInAnyOrder) {
    for (int round = 0; round < 2; ++round)
        for (int baud : {9600, 28800, 9600, 14400, 19200, 14400, 38400, 28800, 57600, 115200})
            for (Parity parity : Parities)
                EXPECT_GE(link.Open(peer.SlavePath(), baud, TwoStopBits, parity, 256), 0)
                    << baud << " parity " << ParityName(parity);
}

// An unplugged adapter: the read fails at once instead of waiting.
TEST_F(SerialLinkTest, VanishedDeviceFailsTheRead) {
    ASSERT_GE(OpenLink(), 0);
    peer.Hangup();
    int received = -1;
    // A five-second wait; after the hangup Receive fails with 0 bytes.
    EXPECT_FALSE(link.Receive(link.Buffer().data(), 4, received, 5s));
    EXPECT_EQ(received, 0);
}
