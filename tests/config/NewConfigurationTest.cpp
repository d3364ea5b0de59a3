#include "config/NewConfiguration.h"

#include <gtest/gtest.h>

#include <map>

using namespace kev;

namespace {

// The image of a new configuration made over a zero image, written out by hand
// from the defaults of each region; every byte not listed is zero.
ConfigImage ExpectedNewImage() {
    ConfigImage e{};
    auto put = [&e](std::size_t at, std::initializer_list<int> bytes) {
        for (int b : bytes)
            e[at++] = static_cast<std::uint8_t>(b);
    };
    put(0, {0x02, 0x01, 0x20, 0x01});                    // КЕВ-07, 32 windows, fixed
    put(22, {0x01, 0x2F, 0x08, 0x73, 0x06, 0x00, 0x00}); // address 1, 9600, 2 stop bits
    for (int i = 0; i < 32; ++i)
        e[41 + i] = static_cast<std::uint8_t>(i); // input i + 1 lights window i + 1
    for (int i = 32; i < 64; ++i)
        e[41 + i] = 0xFF; // Modbus inputs assigned to nothing
    for (int k = 0; k < 32; ++k)
        e[107 + k] = 0x01; // every window an indication
    put(141, {0x3E, 0x3E, 0x3E, 0x3E, 0x3C, 0x3C, 0x3C, 0x3C});
    for (int i = 149; i <= 164; ++i)
        e[i] = 0xFF; // no external acknowledge or reset input
    put(167, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}); // input k switches relay k
    return e;
}

} // namespace

TEST(NewConfiguration, ZeroImageBecomesTheDefaultsByteForByte) {
    for (bool namur : {false, true}) {
        Workspace ws;
        ws.NamurMode = namur;
        NewConfiguration(ws);
        const ConfigImage expected = ExpectedNewImage();
        for (std::size_t i = 0; i < ImageSize; ++i)
            EXPECT_EQ(ws.image[i], expected[i]) << "offset " << i << ", NAMUR " << namur;
        EXPECT_EQ(ws.DeviceFamily, Family07);
    }
}

// What a new configuration must leave as the last file or panel left it.
TEST(NewConfiguration, LeavesAloneWhatNoPageOwns) {
    Workspace ws;
    ws.image.fill(0xA5);
    ws.DeviceFamily = Family09;
    NewConfiguration(ws);
    const ConfigImage& im = ws.image;

    EXPECT_EQ(im[4], 0xA5);   // byte 4 of block 0
    EXPECT_EQ(im[3], 0xA1);   // bits 4..7 of the options kept, "fixed" set
    EXPECT_EQ(im[141], 0xBE); // bits 6..7 of output 1 kept ...
    EXPECT_EQ(im[142], 0xBE); // ... and copied to the other outputs
    EXPECT_EQ(im[148], 0xBC);
    for (std::size_t i = 233; i < 482; ++i) // external network, blocks 7..9
        ASSERT_EQ(im[i], 0xA5) << "offset " << i;
    for (std::size_t i = 482; i < 488; ++i) // NAMUR marks outside NAMUR mode
        ASSERT_EQ(im[i], 0xA5) << "offset " << i;
    for (std::size_t at :
         {20u, 21u, 29u, 30u, 39u, 40u, 105u, 106u, 139u, 140u, 165u, 166u, 231u, 232u})
        EXPECT_EQ(im[at], 0xA5) << "check word byte " << at;
    EXPECT_EQ(ws.DeviceFamily, Family07);
}

TEST(NewConfiguration, ClearsNamurMarksOnlyInNamurMode) {
    Workspace ws;
    ws.image.fill(0xA5);
    ws.NamurMode = true;
    NewConfiguration(ws);
    for (std::size_t i = 482; i < 486; ++i)
        EXPECT_EQ(ws.image[i], 0x00) << "offset " << i;
    EXPECT_EQ(ws.image[486], 0xA5); // never computed, never reset
}
