// The panel's requests, byte for byte on the wire, against the simulated panel.

#include "link/TModbus.h"
#include "support/SimulatedPanel.h"

#include <gtest/gtest.h>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::Frame;
using kev::sim::RequestKind;

namespace {

// Bit by bit, independent of the link's table-driven CRC.
Frame AppendReferenceCrc(Frame frame) {
    // Standard Modbus CRC-16: start from 0xFFFF, XOR each byte into the low end, then shift right
    // eight times, XORing in 0xA001 whenever the bit shifted out is 1.
    unsigned crc = 0xFFFF;
    for (std::uint8_t b : frame) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    // The CRC goes low byte first, then high byte, as the expected frames carry it.
    frame.push_back(crc & 0xFF);
    frame.push_back(crc >> 8);
    return frame;
}

// Each test starts with a link opened on the simulated panel's port at 9600 baud, two stop bits,
// no parity and a 256-byte frame buffer; the ASSERT in SetUp stops the test if that open fails.
struct RequestsTest : ::testing::Test {
    void SetUp() override {
        ASSERT_GE(r.link.Open(panel.server.Path(), 9600, TwoStopBits, Parity::None, 256), 0);
    }
    const std::vector<std::uint8_t>& Buffer() { return r.link.Buffer(); }
    // Copies count bytes of the link's frame buffer, starting at from, so a received reply can be
    // compared as a Frame.
    Frame BufferBytes(std::size_t from, std::size_t count) {
        return Frame(Buffer().begin() + from, Buffer().begin() + from + count);
    }

    // Declared before r, so r and its open link are destroyed before the panel whose port it uses.
    SimulatedPanel panel;
    RecordingLink r;
};

// Block 7's data: 81 bytes counting up from 0x80, so the last is 0xD0 and each byte can be traced
// in a frame.
Frame Block7() {
    Frame block(81);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(0x80 + i);
    return block;
}

} // namespace

// Every frame on the wire, against the documented frames for slave address 1.
TEST_F(RequestsTest, EveryRequestSendsItsFrame) {
    const Frame block7 = Block7();
    const std::uint8_t service[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(r.link.ReportSlaveId(1));
    EXPECT_TRUE(r.link.PollReady(1));
    EXPECT_TRUE(r.link.ReadDeviceInfo(1));
    EXPECT_TRUE(r.link.ApplyConfig(1));
    EXPECT_TRUE(r.link.ReadBlock(1, 0));
    EXPECT_TRUE(r.link.ReadBlock(1, 10));
    EXPECT_TRUE(r.link.WriteBlock(1, 7, block7));
    EXPECT_TRUE(r.link.WriteServiceBlock(1, 0, service));

    // The block write's header, then the 81 data bytes; with the two CRC bytes the frame comes to
    // 6 + 81 + 2 = 89, as checked below.
    Frame write7{0x01, 0x46, 0x00, 0x53, 0x02, 0x07};
    write7.insert(write7.end(), block7.begin(), block7.end());
    // In call order: identification, ready poll, device info, apply, reads of blocks 0 and 10, the
    // block 7 write and the service block write, the last two built with the reference CRC rather
    // than written out.
    const std::vector<Frame> expected{
        {0x01, 0x11, 0xC0, 0x2C},
        {0x01, 0x0E, 0x81, 0xE4},
        {0x01, 0x46, 0x00, 0x01, 0x00, 0x0D, 0x18},
        {0x01, 0x46, 0x00, 0x01, 0x03, 0x4D, 0x19},
        {0x01, 0x46, 0x00, 0x02, 0x01, 0x00, 0x28, 0x55},
        {0x01, 0x46, 0x00, 0x02, 0x01, 0x0A, 0xA8, 0x52},
        AppendReferenceCrc(write7),
        AppendReferenceCrc({0x01, 0x46, 0x00, 0x0A, 0x66, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}),
    };
    EXPECT_EQ(panel.Received(), expected);
    EXPECT_EQ(expected[6].size(), 89u);
    EXPECT_EQ(r.beeps, 0);
}

// Each request gives its reply decoded; the reply stays in the frame buffer.
TEST_F(RequestsTest, RepliesAreDecoded) {
    const auto id = r.link.ReportSlaveId(1);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, (rtu::Identification{0x03, 0x20, 0x07, 0x32}));
    // The reply stays in the buffer whole: address, function 0x11, four identification bytes and
    // two CRC bytes.
    EXPECT_EQ(BufferBytes(0, 8), (Frame{0x01, 0x11, 0x03, 0x20, 0x07, 0x32, 0x7F, 0xA2}));
    EXPECT_EQ(r.status.back(), "CRC: 0");

    // Changes the simulated panel's state so the next device-info reply carries board 0x42.
    panel.server.WithPanel([](sim::Panel& p) { p.State().board = 0x42; });
    const auto info = r.link.ReadDeviceInfo(1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->firmwareMajor, 1);
    EXPECT_EQ(info->firmwareMinor, 7);
    EXPECT_EQ(info->board, 0x42);
    EXPECT_EQ(r.status.back(), "10") << "a good judged reply keeps the byte count";

    // Block 10 is read from image offsets 482 to 485, so these two bytes are its first and last;
    // status then shows 12 bytes received.
    panel.server.WithPanel([](sim::Panel& p) {
        p.State().image[482] = 0x0F;
        p.State().image[485] = 0xA5;
    });
    const auto block10 = r.link.ReadBlock(1, 10);
    ASSERT_TRUE(block10);
    EXPECT_EQ(*block10, (Frame{0x0F, 0x00, 0x00, 0xA5}));
    EXPECT_EQ(r.status.back(), "12");

    // Apply answers 0, 1 and 7: only 1 gives NotStarted, while both 0 and 7 give Started.
    for (const auto& [verdict, expected] : {std::pair{0, rtu::ApplyVerdict::Started},
                                            {1, rtu::ApplyVerdict::NotStarted},
                                            {7, rtu::ApplyVerdict::Started}}) {
        panel.server.WithPanel(
            [v = verdict](sim::Panel& p) { p.State().applyAnswer = static_cast<std::uint8_t>(v); });
        const auto answer = r.link.ApplyConfig(1);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, expected) << verdict;
    }

    // Writing block 7 puts its 81 bytes at offset 233 of the panel's image.
    const Frame block7 = Block7();
    ASSERT_TRUE(r.link.WriteBlock(1, 7, block7));
    const auto image = panel.State().image;
    EXPECT_TRUE(std::equal(block7.begin(), block7.end(), image.begin() + 233));
}

// Short, damaged and missing replies, request by request.
TEST_F(RequestsTest, FaultyRepliesAreJudgedPerRequest) {
    const Frame block7 = Block7();
    const std::uint8_t service[8] = {};
    struct Case {
        RequestKind kind;
        std::function<LinkFailure::Kind()> call;
        bool beeps; // the replies the panel's commands depend on
    };
    // The failure's kind, or -1 after a success.
    const auto kind = [](const auto& result) {
        // Casting -1 gives a value no expected kind has, so a request that wrongly succeeds fails
        // the comparison.
        return result ? static_cast<LinkFailure::Kind>(-1) : result.Failure().kind;
    };
    const std::vector<Case> cases{
        {RequestKind::ReportSlaveId, [&] { return kind(r.link.ReportSlaveId(1)); }, false},
        {RequestKind::PollReady, [&] { return kind(r.link.PollReady(1)); }, false},
        {RequestKind::DeviceInfo, [&] { return kind(r.link.ReadDeviceInfo(1)); }, true},
        {RequestKind::ReadBlock, [&] { return kind(r.link.ReadBlock(1, 3)); }, true},
        {RequestKind::WriteBlock, [&] { return kind(r.link.WriteBlock(1, 7, block7)); }, true},
        {RequestKind::Apply, [&] { return kind(r.link.ApplyConfig(1)); }, false},
        {RequestKind::WriteServiceBlock,
         [&] { return kind(r.link.WriteServiceBlock(1, 0, service)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        panel.SetPlan(FaultPlan{{{Fault::CutShort, c.kind}}});
        EXPECT_EQ(c.call(), LinkFailure::Incomplete) << "a reply one byte short fails at the wait";
        EXPECT_EQ(r.status.back(), "Сбой приема");

        panel.SetPlan(FaultPlan{{{Fault::NoReply, c.kind}}});
        EXPECT_EQ(c.call(), LinkFailure::NoReply);
        EXPECT_EQ(r.status.back(), "Сбой приема");

        // Beeps are reset only here, so the count checked below belongs to the BadCrc call alone.
        r.beeps = 0;
        panel.SetPlan(FaultPlan{{{Fault::BadCrc, c.kind}}});
        // Every reply's CRC decides, the identification's too: a damaged one
        // is a failure with its cause, never a verdict on what answered.
        EXPECT_EQ(c.call(), LinkFailure::BadCrc);
        EXPECT_EQ(r.beeps, c.beeps ? 1 : 0);
        // rfind at position 0 is a prefix test: the status must begin with "CRC: " and, the check
        // having failed, show a value other than 0.
        ASSERT_EQ(r.status.back().rfind("CRC: ", 0), 0u) << r.status.back();
        EXPECT_NE(r.status.back(), "CRC: 0");
    }
}

// A busy panel answers the poll with the 5-byte exception form, read whole.
TEST_F(RequestsTest, ABusyPollReplyIsReadWhole) {
    FaultPlan plan;
    // One busy answer: the first poll after the write is busy, the second ready.
    plan.busyPolls = 1;
    panel.SetPlan(plan);
    const Frame block7 = Block7();
    ASSERT_TRUE(r.link.WriteBlock(1, 7, block7));
    const auto busy = r.link.PollReady(1);
    ASSERT_TRUE(busy);
    EXPECT_EQ(*busy, rtu::PollState::Busy);
    // The exception form is address, 0x8E (the poll's 0x0E with the high bit set), code 0x06 and
    // two CRC bytes: five bytes.
    EXPECT_EQ(BufferBytes(0, 5), AppendReferenceCrc({0x01, 0x8E, 0x06}));
    EXPECT_EQ(r.status.back(), "CRC: 0");
    const auto ready = r.link.PollReady(1);
    ASSERT_TRUE(ready);
    EXPECT_EQ(*ready, rtu::PollState::Ready);
}

// An exception reply is a refusal whatever the request, read whole at once;
// only the ready poll's busy answer is an answer.
TEST_F(RequestsTest, ExceptionRepliesAreRefusals) {
    const Frame block7 = Block7();
    const std::uint8_t service[8] = {};
    // Every request kind but the identification and the poll is refused, with exception code 01 as
    // the expected cause shows.
    panel.SetPlan(FaultPlan{{{Fault::Refuse, RequestKind::WriteBlock},
                             {Fault::Refuse, RequestKind::Apply},
                             {Fault::Refuse, RequestKind::DeviceInfo},
                             {Fault::Refuse, RequestKind::ReadBlock},
                             {Fault::Refuse, RequestKind::WriteServiceBlock}}});
    const std::vector<std::function<LinkFailure()>> calls{
        [&] { return r.link.WriteBlock(1, 7, block7).Failure(); },
        [&] { return r.link.ApplyConfig(1).Failure(); },
        [&] { return r.link.ReadDeviceInfo(1).Failure(); },
        [&] { return r.link.ReadBlock(1, 0).Failure(); },
        [&] { return r.link.WriteServiceBlock(1, 0, service).Failure(); }};
    for (const auto& call : calls) {
        const LinkFailure failure = call();
        EXPECT_EQ(failure.kind, LinkFailure::Refused);
        EXPECT_EQ(failure.cause, "отказ панели, код исключения 01");
        // The refusal stays in the buffer, its function byte marked by the high bit.
        EXPECT_EQ(Buffer()[1] & 0x80, 0x80);
    }
}

// A request that cannot be built sends nothing: a service block other than 0,
// a block that does not exist, data of another length than the block's.
TEST_F(RequestsTest, BadRequestsAreNeverSent) {
    const std::uint8_t service[8] = {};
    const Frame block7 = Block7();
    // Service block 1, blocks 11 and -1, and block 6 given block 7's 81 bytes: each is rejected
    // before sending, so the panel receives no frame at all.
    const std::vector<std::function<LinkFailure()>> calls{
        [&] { return r.link.WriteServiceBlock(1, 1, service).Failure(); },
        [&] { return r.link.ReadBlock(1, 11).Failure(); },
        [&] { return r.link.ReadBlock(1, -1).Failure(); },
        [&] { return r.link.WriteBlock(1, 6, block7).Failure(); }};
    for (const auto& call : calls)
        EXPECT_EQ(call().kind, LinkFailure::BadRequest);
    EXPECT_TRUE(panel.Received().empty());
}

// Only the address's low 8 bits travel; another address gets no answer.
TEST_F(RequestsTest, AnotherAddressIsNotAnswered) {
    // 257 is 0x101; only 0x01 goes on the wire, so the panel at address 1 answers.
    EXPECT_TRUE(r.link.ReportSlaveId(257));
    EXPECT_EQ(panel.Received().back()[0], 0x01);
    EXPECT_FALSE(r.link.ReadDeviceInfo(2));
    EXPECT_EQ(r.status.back(), "Сбой приема");
}

TEST(RequestsOnAClosedLink, FailAtTheSendWithoutTouchingMemory) {
    // Never opened: each request fails at the send, the send-failure status is recorded and the
    // failure kind is NotOpen.
    RecordingLink r;
    EXPECT_FALSE(r.link.ReadBlock(1, 0));
    EXPECT_EQ(r.status.back(), "Сбой посылки");
    EXPECT_EQ(r.link.ReportSlaveId(1).Failure().kind, LinkFailure::NotOpen);
    EXPECT_EQ(r.status.back(), "Сбой посылки");
}
