/*
 * Checks the bit helpers, the byte layout of BlockTable, the blocks that a transfer takes, and the
 * CRC check words placed after blocks 0..9. Bits are numbered from the low bit of byte 0 upward,
 * eight to a byte. The check word tests start from PatternImage, whose bytes are i * 7 + 3 cut to
 * a byte, and flip one byte at a time to find which ones VerifyCheckWords notices.
 */
#include "config/Bits.h"
#include "config/CheckWords.h"
#include "config/ConfigImage.h"

#include <gtest/gtest.h>

#include <array>

using namespace kev;

namespace {
ConfigImage PatternImage() {
    ConfigImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}
} // namespace

TEST(Bits, SetBitTouchesOnlyItsBit) {
    std::array<std::uint8_t, 8> bytes{};
    // Bit 9 is in byte 9 / 8 = 1 at bit 9 % 8 = 1, so setting it gives 0x02 in byte 1 and clearing
    // it gives 0xFD.
    SetBit(9, bytes, true);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0x00, 0x02, 0, 0, 0, 0, 0, 0}));

    bytes.fill(0xFF);
    SetBit(9, bytes, false);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Bits, TestBitReadsTheEdges) {
    std::array<std::uint8_t, 8> bytes{};
    bytes[7] = 0x80;
    bytes[0] = 0x01;
    EXPECT_TRUE(TestBit(63, bytes));
    EXPECT_FALSE(TestBit(62, bytes));
    EXPECT_TRUE(TestBit(0, bytes));
    EXPECT_FALSE(TestBit(1, bytes));
}

TEST(BlockTable, CheckWordsSitRightAfterTheirBlocks) {
    // Block 0 ends at byte 20, so its check word is bytes 20 and 21; block 9 ends at 480, leaving
    // 480 and 481, and block 10 plus two trailing bytes fill the rest of the image.
    EXPECT_EQ(BlockTable[0].offset + BlockTable[0].length, 20u);
    EXPECT_EQ(BlockTable[9].offset + BlockTable[9].length, 480u);
    EXPECT_EQ(BlockTable[10].offset, 482u);
    EXPECT_EQ(BlockTable[10].offset + BlockTable[10].length + 2, ImageSize);
}

TEST(TransferBlocks, SkipsTheExternalNetworkAndAddsNamurOnlyInNamurMode) {
    EXPECT_EQ(TransferBlocks(false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(TransferBlocks(true), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10}));
}

TEST(CheckWords, PutThenVerifyHolds) {
    ConfigImage image = PatternImage();
    EXPECT_FALSE(VerifyCheckWords(image));
    PutCheckWords(image);
    EXPECT_TRUE(VerifyCheckWords(image));
}

// CRC-16/MODBUS of 20 zero bytes is 0x1B24 (worked out apart from this code).
TEST(CheckWords, StoredLowByteFirstAfterTheBlock) {
    ConfigImage image{};
    PutCheckWords(image);
    EXPECT_EQ(image[20], 0x24);
    EXPECT_EQ(image[21], 0x1B);
}

TEST(CheckWords, AnAllZeroImageFails) {
    EXPECT_FALSE(VerifyCheckWords(ConfigImage{}));
}

// Every byte of blocks 0..9 and of their check words is covered; block 10 and
// its two bytes are not.
TEST(CheckWords, OnlyBlocksZeroToNineAndTheirWordsMatter) {
    ConfigImage good = PatternImage();
    PutCheckWords(good);
    for (std::size_t i = 0; i < ImageSize; ++i) {
        ConfigImage changed = good;
        changed[i] ^= 0x5A;
        // Every index below 482 is covered; XOR with 0x5A always changes the byte, so a covered
        // change must fail verification, and a change from 482 on must still pass.
        const bool covered = i < BlockTable[10].offset;
        EXPECT_EQ(VerifyCheckWords(changed), !covered) << "byte " << i;
    }
}

TEST(CheckWords, BlockTenIsNeverWritten) {
    ConfigImage image = PatternImage();
    const ConfigImage before = image;
    PutCheckWords(image);
    // Every byte from 482 to the end must equal the bytes before PutCheckWords ran.
    EXPECT_TRUE(std::equal(image.begin() + 482, image.end(), before.begin() + 482));
}
