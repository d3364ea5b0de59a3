#include "base/Crc16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using kev::Crc16;

// Guards the byte order every frame and check word relies on: the result's high
// byte is the CRC's low byte, the one a frame sends first.
TEST(Crc16, ReturnsTheCrcWithItsBytesExchanged) {
    const std::vector<std::uint8_t> request{0x01, 0x11};
    EXPECT_EQ(Crc16(request), 0xC02C);
}

TEST(Crc16, OfNothingIsTheStartValue) {
    EXPECT_EQ(Crc16(std::span<const std::uint8_t>{}), 0xFFFF);
}

// Frames taken from the panel's documented requests: a frame with its own CRC checks to 0.
TEST(Crc16, WholeValidFramesCheckToZero) {
    const std::vector<std::vector<std::uint8_t>> frames{
        {0x01, 0x11, 0xC0, 0x2C},
        {0x01, 0x0E, 0x81, 0xE4},
        {0x01, 0x46, 0x00, 0x01, 0x00, 0x0D, 0x18},
        {0x01, 0x46, 0x00, 0x01, 0x03, 0x4D, 0x19},
        {0x01, 0x46, 0x00, 0x02, 0x01, 0x00, 0x28, 0x55},
    };
    for (const auto& frame : frames)
        EXPECT_EQ(Crc16(frame), 0) << "frame of " << frame.size() << " bytes";
}

TEST(Crc16, AnyChangedByteBreaksAFrame) {
    std::vector<std::uint8_t> frame{0x01, 0x46, 0x00, 0x01, 0x00, 0x0D, 0x18};
    for (std::size_t i = 0; i < frame.size(); ++i) {
        auto broken = frame;
        broken[i] ^= 0x01;
        EXPECT_NE(Crc16(broken), 0) << "byte " << i;
    }
}

namespace {

// CRC-16/MODBUS the plain way, bit by bit, written apart from the code under test.
std::uint16_t BitByBit(const std::vector<std::uint8_t>& data) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return static_cast<std::uint16_t>((crc << 8) | (crc >> 8)); // bytes exchanged, as Crc16
}

} // namespace

// Every table entry is reached by some single byte; longer frames mix them.
TEST(Crc16, EveryByteValueAndLongerFramesMatchTheBitByBitSum) {
    for (int value = 0; value < 256; ++value) {
        const std::vector<std::uint8_t> one{static_cast<std::uint8_t>(value)};
        EXPECT_EQ(Crc16(one), BitByBit(one)) << value;
        const std::vector<std::uint8_t> two{0x01, static_cast<std::uint8_t>(value)};
        EXPECT_EQ(Crc16(two), BitByBit(two)) << value;
    }
    std::vector<std::uint8_t> frame;
    for (int i = 0; i < 300; ++i) {
        frame.push_back(static_cast<std::uint8_t>(i * 37 + 11));
        EXPECT_EQ(Crc16(frame), BitByBit(frame)) << "length " << frame.size();
    }
}
