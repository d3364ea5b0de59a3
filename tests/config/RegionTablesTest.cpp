#include "config/ExternalNet.h"
#include "config/Structure.h"

#include <gtest/gtest.h>

using namespace kev;

// The edges of every assignment range; codes between the ranges mean nothing.
TEST(AssignmentCodes, KindAndNumberAtTheRangeEdges) {
    using namespace structure;
    const struct {
        int code;
        AssignKind kind;
        int number;
    } cases[] = {{0, Window, 1},       {31, Window, 32},       {32, NoAssign, 0},
                 {99, NoAssign, 0},    {100, RelayReceipt, 1}, {115, RelayReceipt, 16},
                 {116, RelayUnset, 1}, {131, RelayUnset, 16},  {132, NoAssign, 0},
                 {255, NoAssign, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfCode(std::uint8_t(c.code)), c.kind) << c.code;
        EXPECT_EQ(NumberOfCode(std::uint8_t(c.code)), c.number) << c.code;
    }
}

// Records laid out by hand: count byte, then 5-byte records, addresses low byte first.
TEST(ExternalNet, RequestsFindTheirDevicesAddresses) {
    using namespace externalnet;
    ConfigImage im{};
    im[233] = 2; // two requests
    const std::uint8_t requests[] = {7, 2, 0x34, 0x12, 32, 9, 1, 0x00, 0x01, 8};
    std::copy(std::begin(requests), std::end(requests), im.begin() + 234);
    im[316] = 1; // one acknowledge record
    const std::uint8_t receipt[] = {9, 0, 0xCD, 0xAB, 0};
    std::copy(std::begin(receipt), std::end(receipt), im.begin() + 317);
    im[399] = 0; // none in use: a stale record is ignored
    im[400] = 7;

    const ExternalNet net = ReadExternalNet(im);
    ASSERT_EQ(net.requests.InUse().size(), 2u);
    const MasterRequest first = net.requests.InUse()[0];
    EXPECT_EQ(first.device, 7);
    EXPECT_EQ(first.function, 2);
    EXPECT_EQ(first.address, 0x1234);
    EXPECT_EQ(first.count, 32);
    EXPECT_EQ(AddressFor(net.receipts, 9), std::optional<std::uint16_t>(0xABCD));
    EXPECT_EQ(AddressFor(net.receipts, 7), std::nullopt);
    EXPECT_EQ(AddressFor(net.unsets, 7), std::nullopt);

    im[233] = 200; // a damaged count never reads past the block
    EXPECT_EQ(ReadExternalNet(im).requests.InUse().size(), 16u);
}
