// The typed records of the image's regions: what Read decodes, what Store
// writes, and what it must leave alone. Offsets here are the documented ones,
// written out by hand.

#include "config/DeviceOptions.h"
#include "config/ExternalNet.h"
#include "config/InputTypes.h"
#include "config/NamurMarks.h"
#include "config/Outputs.h"
#include "config/SignalKinds.h"
#include "config/SlaveSettings.h"
#include "config/Structure.h"

#include <gtest/gtest.h>

#include "support/DrawnImage.h"

using namespace kev;

namespace {} // namespace

// A read followed by a store changes nothing: no bit is lost or normalised,
// whatever the panel or the file put there (unknown codes, stale records,
// damaged counts, the panel's own bits).
TEST(RegionRecords, StoringWhatWasReadChangesNoByte) {
    for (unsigned draw = 1; draw <= 200; ++draw) {
        const ConfigImage original = DrawnImage(draw);
        ConfigImage im = original;
        device::StoreDeviceOptions(im, device::ReadDeviceOptions(im));
        inputs::StoreInputTypes(im, inputs::ReadInputTypes(im));
        namur::StoreNamurMarks(im, namur::ReadNamurMarks(im));
        outputs::StoreOutputs(im, outputs::ReadOutputs(im));
        structure::StoreStructure(im, structure::ReadStructure(im));
        signalling::StoreSignalKinds(im, signalling::ReadSignalKinds(im));
        externalnet::StoreExternalNet(im, externalnet::ReadExternalNet(im));
        ASSERT_EQ(im, original) << "image " << draw;
    }
}

TEST(RegionRecords, DeviceOptionsKeepThePanelsBits) {
    ConfigImage im{};
    im[3] = 0xA5; // bits 4..7 = 0xA0 are the panel's; fix and extUnsetOnly set
    im[4] = 0x77;
    im[7] = 0x11;
    device::DeviceOptions o = device::ReadDeviceOptions(im);
    EXPECT_TRUE(o.fixConfig);
    EXPECT_FALSE(o.mbusMaster);
    EXPECT_TRUE(o.extUnsetOnly);
    EXPECT_FALSE(o.autoUnset);
    o.fixConfig = false;
    o.mbusMaster = true;
    o.autoUnset = true;
    o.lineTimeout = 9;
    device::StoreDeviceOptions(im, o);
    EXPECT_EQ(im[3], 0xAE);
    EXPECT_EQ(im[4], 0x77);
    EXPECT_EQ(im[5], 9);
    EXPECT_EQ(im[7], 0x11);
}

// The line format is written whole, the speed item's three values together,
// and bytes 27 and 28 never.
TEST(RegionRecords, SlaveSettingsStoreTheChosenValues) {
    ConfigImage im{};
    im[24] = 0x97; // one stop bit, parity bits 01, other bits set
    im[27] = 0xAB;
    im[28] = 0xCD;
    slave::SlaveSettings s = slave::ReadSlaveSettings(im);
    EXPECT_EQ(s.speedItem, -1) << "code 0 is in no row";
    EXPECT_FALSE(s.twoStopBits);
    EXPECT_FALSE(s.parity) << "the stored bits say neither";

    s = {200, 6, 0, false, Parity::Odd};
    slave::StoreSlaveSettings(im, s);
    const std::uint8_t expected[] = {200, 3, 0x30, 0x73, 0x06, 0xAB, 0xCD};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), im.begin() + 22));

    s.speedItem = -1; // no item chosen: the stored speed stays
    s.twoStopBits = true;
    s.parity = Parity::Even;
    slave::StoreSlaveSettings(im, s);
    EXPECT_EQ(im[23], 3);
    EXPECT_EQ(im[24], 0x28);
}

TEST(RegionRecords, InputTypeAndNamurBits) {
    ConfigImage im{};
    im[31] = 0x05;
    im[38] = 0x80;
    im[482] = 0x02;
    const inputs::InputTypes types = inputs::ReadInputTypes(im);
    EXPECT_TRUE(types.normallyClosed[0]);
    EXPECT_FALSE(types.normallyClosed[1]);
    EXPECT_TRUE(types.normallyClosed[2]);
    EXPECT_TRUE(types.normallyClosed[63]) << "input 64 is the top bit of byte 38";
    EXPECT_TRUE(namur::ReadNamurMarks(im).namur[1]);

    inputs::InputTypes changed = types;
    changed.normallyClosed[8] = true; // input 9: bit 0 of byte 32
    inputs::StoreInputTypes(im, changed);
    EXPECT_EQ(im[32], 0x01);
}

// " Н.З." covers inputs 1..64 with the Modbus master option, else 1..32; the
// NAMUR fills cover block 10 whole.
TEST(RegionRecords, InputFills) {
    ConfigImage im{};
    inputs::FillInputTypes(im, true);
    EXPECT_EQ(std::vector<int>(im.begin() + 31, im.begin() + 39),
              (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    im[3] = 0x02; // Modbus master
    inputs::FillInputTypes(im, true);
    EXPECT_EQ(std::vector<int>(im.begin() + 31, im.begin() + 39), std::vector<int>(8, 0xFF));
    inputs::FillInputTypes(im, false);
    EXPECT_EQ(std::vector<int>(im.begin() + 31, im.begin() + 39), std::vector<int>(8, 0));

    namur::FillNamurMarks(im, true);
    EXPECT_EQ(std::vector<int>(im.begin() + 482, im.begin() + 488),
              (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}))
        << "the two bytes after block 10 are never touched";
    namur::DefaultNamurMarks(im);
    EXPECT_EQ(std::vector<int>(im.begin() + 482, im.begin() + 486), std::vector<int>(4, 0));
}

TEST(RegionRecords, OutputsDecodeAndStore) {
    ConfigImage im{};
    im[141] =
        0xC0 | 0x20 | 0x04 | 1; // panel bits, acknowledge from panel, reset over Modbus, control
    im[149] = 0;                // acknowledged by input 1
    im[150] = 63;               // output 2 by input 64
    im[151] = 64;               // 64..255 mean none
    im[157] = 100;
    im[158] = 5;
    outputs::Outputs o = outputs::ReadOutputs(im);
    EXPECT_EQ(o[0].type, outputs::Control);
    EXPECT_TRUE(o[0].receiptFromPanel);
    EXPECT_FALSE(o[0].receiptOverModbus);
    EXPECT_FALSE(o[0].unsetFromPanel);
    EXPECT_TRUE(o[0].unsetOverModbus);
    EXPECT_EQ(o[0].receiptInput, 1);
    EXPECT_EQ(o[1].receiptInput, 64);
    EXPECT_EQ(o[2].receiptInput, std::nullopt);
    EXPECT_EQ(o[0].unsetInput, std::nullopt);

    o[0].type = outputs::SoundSignal;
    o[0].receiptOverModbus = true;
    o[0].unsetInput = std::nullopt; // was none already (100): stays 100
    o[1].unsetInput = std::nullopt; // was input 6: becomes 255
    o[2].receiptInput = 12;
    outputs::StoreOutputs(im, o);
    EXPECT_EQ(im[141], 0xC0 | 0x20 | 0x08 | 0x04 | 2) << "bits 6..7 survive";
    EXPECT_EQ(im[157], 100);
    EXPECT_EQ(im[158], 255);
    EXPECT_EQ(im[151], 11);
}

TEST(RegionRecords, OutputFillsAndTypeList) {
    ConfigImage im{};
    std::fill(im.begin() + 141, im.begin() + 165, 0xC1);
    outputs::FillOutputs(im, outputs::Control);
    EXPECT_EQ(std::vector<int>(im.begin() + 141, im.begin() + 149), std::vector<int>(8, 0x3D))
        << "the whole byte is written";
    EXPECT_EQ(std::vector<int>(im.begin() + 149, im.begin() + 165), std::vector<int>(16, 255));

    // The list shows light, sound, control, control with blocking.
    EXPECT_EQ(outputs::OutputTypeListOrder,
              (std::array<outputs::OutputType, 4>{outputs::LightSignal, outputs::SoundSignal,
                                                  outputs::Control, outputs::ControlWithBlocking}));
    EXPECT_TRUE(outputs::ReceiptLocked(outputs::Control));
    EXPECT_TRUE(outputs::UnsetLocked(outputs::Control));
    EXPECT_TRUE(outputs::ReceiptLocked(outputs::ControlWithBlocking));
    EXPECT_FALSE(outputs::UnsetLocked(outputs::ControlWithBlocking));
    EXPECT_FALSE(outputs::ReceiptLocked(outputs::SoundSignal));
}

TEST(RegionRecords, StructureDecodesAndStoresRoutes) {
    ConfigImage im{};
    im[41] = 4;   // input 1 → window 5
    im[42] = 50;  // between the ranges: no assignment, kept as it is
    im[43] = 103; // acknowledge relay 4
    im[44] = 131; // reset relay 16
    im[167] = 0x81;
    structure::Structure s = structure::ReadStructure(im);
    EXPECT_EQ(s[0].kind, structure::Window);
    EXPECT_EQ(s[0].number, 5);
    EXPECT_EQ(s[1].kind, structure::NoAssign);
    EXPECT_EQ(s[2].kind, structure::RelayReceipt);
    EXPECT_EQ(s[2].number, 4);
    EXPECT_EQ(s[3].kind, structure::RelayUnset);
    EXPECT_EQ(s[3].number, 16);
    EXPECT_TRUE(s[0].relays[0] && s[0].relays[7] && !s[0].relays[1]);

    s[0] = {structure::RelayUnset, 2, std::bitset<8>(0x02)};
    s[3] = {structure::NoAssign, 0, {}};
    structure::StoreStructure(im, s);
    EXPECT_EQ(im[41], 117);
    EXPECT_EQ(im[42], 50);
    EXPECT_EQ(im[44], 255);
    EXPECT_EQ(im[167], 0x02);
}

// The three fills of the structure: every relay bit cleared, then the windows.
TEST(RegionRecords, StructureFills) {
    const auto assignments = [](const ConfigImage& im) {
        return std::vector<int>(im.begin() + 41, im.begin() + 105);
    };
    std::vector<int> fromDiscrete(64, 255), fromModbus(64, 255);
    for (int w = 0; w < 32; ++w) {
        fromDiscrete[w] = w;
        fromModbus[32 + w] = w;
    }
    ConfigImage im;
    im.fill(0x5A);
    structure::FillFromDiscreteInputs(im);
    EXPECT_EQ(assignments(im), fromDiscrete);
    EXPECT_EQ(std::vector<int>(im.begin() + 167, im.begin() + 231), std::vector<int>(64, 0));
    structure::FillFromModbusInputs(im);
    EXPECT_EQ(assignments(im), fromModbus);
    structure::FillEmpty(im);
    EXPECT_EQ(assignments(im), std::vector<int>(64, 255));
    EXPECT_EQ(im[105], 0x5A) << "the check word after block 3 is not touched";

    EXPECT_EQ(structure::CodeOf(structure::Window, 32), 31);
    EXPECT_EQ(structure::CodeOf(structure::RelayReceipt, 1), 100);
    EXPECT_EQ(structure::CodeOf(structure::RelayUnset, 8), 123);
    EXPECT_EQ(structure::CodeOf(structure::NoAssign, 7), 255);
}

TEST(RegionRecords, SignalKindFill) {
    ConfigImage im{};
    im[107] = 9; // no kind: kept by a store, shown as a code
    signalling::SignalKinds kinds = signalling::ReadSignalKinds(im);
    EXPECT_EQ(kinds.kind[0], 9);
    signalling::FillSignalKinds(im, signalling::Emergency);
    EXPECT_EQ(std::vector<int>(im.begin() + 107, im.begin() + 141),
              (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0}));
}
