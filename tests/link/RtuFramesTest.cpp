// The frame codec both ends of the line share: what one end encodes the other
// decodes to the same thing, and a byte stream is cut where the frames end.

#include "link/RtuFrames.h"
#include "base/Numbers.h"
#include "link/Identification.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

using namespace kev;
using rtu::Frame;
using rtu::RequestKind;

// Each request kind is encoded and decoded back; one byte is too little to tell a length, while
// the first four bytes, or the whole frame if shorter, give the full frame length.
TEST(RtuFrames, EveryRequestDecodesAsItWasEncodedAndItsLengthIsToldFromItsStart) {
    const std::vector<rtu::Request> requests{
        {1, RequestKind::ReportSlaveId},
        {247, RequestKind::PollReady},
        {2, RequestKind::DeviceInfo},
        {3, RequestKind::ReadBlock, 10},
        {4, RequestKind::WriteBlock, 1, {1, 2, 3, 4, 5, 6, 7}},
        {5, RequestKind::Apply},
        {6, RequestKind::WriteServiceBlock, 0, {8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const rtu::Request& r : requests) {
        SCOPED_TRACE(static_cast<int>(r.kind));
        const Frame frame = rtu::Encode(r);
        EXPECT_EQ(rtu::RequestLength(std::span(frame).first(1)), 0u) << "too little to tell";
        EXPECT_EQ(
            rtu::RequestLength(std::span(frame).first(std::min<std::size_t>(4, frame.size()))),
            frame.size());
        const auto decoded = rtu::DecodeRequest(frame);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->address, r.address);
        EXPECT_EQ(decoded->kind, r.kind);
        EXPECT_EQ(decoded->index, r.index);
        EXPECT_EQ(decoded->data, r.data);
    }
}

TEST(RtuFrames, OnlyWholeRequestsWithTheirCrcDecode) {
    // Frames that must not decode: a CRC with its low bit flipped, a good poll with one extra byte
    // after it, two 0x46 frames whose subcode bytes the decoder rejects, and an identification
    // request without its CRC.
    Frame damaged = rtu::Encode({1, RequestKind::ReadBlock, 3});
    damaged.back() ^= 0x01;
    const Frame longer = Concat({rtu::Encode({1, RequestKind::PollReady}), {0x00}});
    const Frame unknownSub = rtu::WithCrc({0x01, 0x46, 0x00, 0x01, 0x09});
    const Frame noBlock = rtu::WithCrc({0x01, 0x46, 0x00, 0x01, 0x01});
    for (const Frame& f : {damaged, longer, unknownSub, noBlock, Frame{0x01, 0x11}})
        EXPECT_FALSE(rtu::DecodeRequest(f)) << HexBytes(f);
    EXPECT_FALSE(rtu::RequestLength(Frame{0x01, 0x03})) << "a function this panel lacks";
}

TEST(RtuFrames, RepliesDecodeToWhatThePanelPutInThem) {
    // Encoding the identification into a reply and decoding it gives back the same four bytes.
    EXPECT_EQ(rtu::IdentificationOf(rtu::IdentificationReply(1, FamilyIdentification[1])),
              FamilyIdentification[1]);
    // A device that counts fewer bytes is no family, never bytes from beyond its reply.
    const Frame shortCount = rtu::WithCrc({0x01, 0x11, 0x01, 0x20});
    // A byte count of 1 takes only 0x20; the two bytes past it come back as zero.
    EXPECT_EQ(rtu::IdentificationOf(shortCount), (rtu::Identification{0x01, 0x20, 0x00, 0x00}));

    const auto info = rtu::DeviceInformationOf(rtu::DeviceInfoReply(9, {2, 13, 0xFF}));
    EXPECT_EQ(info.firmwareMajor, 2);
    EXPECT_EQ(info.firmwareMinor, 13);
    EXPECT_EQ(info.board, 0xFF);

    const Frame data{9, 8, 7, 6};
    // BlockDataOf is given the block index, 10 here, to take the reply's data.
    EXPECT_EQ(rtu::BlockDataOf(rtu::BlockReply(1, 10, data), 10), data);
    EXPECT_EQ(rtu::PollStateOf(rtu::PollReply(1, rtu::PollState::Busy)), rtu::PollState::Busy);
    EXPECT_EQ(rtu::PollStateOf(rtu::PollReply(1, rtu::PollState::Ready)), rtu::PollState::Ready);
    EXPECT_EQ(rtu::ApplyVerdictOf(rtu::ApplyReply(1, 1)), rtu::ApplyVerdict::NotStarted);

    // An exception reply to a block write with code 0x04 is recognised as one and yields that
    // code.
    const Frame refused = rtu::ExceptionReply({1, RequestKind::WriteBlock}, 0x04);
    EXPECT_TRUE(rtu::IsException(refused));
    EXPECT_EQ(rtu::ExceptionCode(refused), 0x04);
}

// Late replies in what a scan's next probe read: each whole, good one by its
// own address; a damaged copy and an echo of the request are not replies.
TEST(RtuFrames, IdentificationsAreFoundInAStreamByTheirOwnAddress) {
    // Flipping one bit of byte 4 spoils the CRC of address 3's reply.
    Frame damaged = rtu::IdentificationReply(3, FamilyIdentification[0]);
    damaged[4] ^= 0x10;
    // In order: the request to address 2, its reply, two stray bytes, the damaged reply, the reply
    // from 17 and a good-CRC frame from 5 with a zero count; only 2 and 17 are found, in stream
    // order.
    const Frame stream = Concat({rtu::Encode({2, RequestKind::ReportSlaveId}),
                                 rtu::IdentificationReply(2, FamilyIdentification[0]),
                                 {0xFF, 0x00},
                                 damaged,
                                 rtu::IdentificationReply(17, FamilyIdentification[1]),
                                 rtu::WithCrc({0x05, 0x11, 0x00})});
    const auto found = rtu::FindIdentifications(stream);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].address, 2);
    EXPECT_EQ(found[0].identification, FamilyIdentification[0]);
    EXPECT_EQ(found[1].address, 17);
    EXPECT_EQ(found[1].identification, FamilyIdentification[1]);
}
