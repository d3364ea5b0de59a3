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
