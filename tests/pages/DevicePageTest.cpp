#include "pages/DevicePage.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

struct DevicePageTest : MainWindowFixture {
    DevicePage& page = *window.AdvOfficePage2;
    kev::ConfigImage& im = ws.image;

    void Get(std::uint8_t in, std::uint8_t relays, std::uint8_t windows, std::int32_t family = 0) {
        im[0] = in;
        im[1] = relays;
        im[2] = windows;
        ws.DeviceFamily = family;
        page.GetDevConfig();
    }
};

} // namespace

TEST_F(DevicePageTest, NewConfigurationShowsTheFirstVariant) {
    EXPECT_EQ(page.CBConfig->currentText(), "КЕВ-07");
    EXPECT_EQ(page.STConfig->text(), "2 * ТРИЛ-7 + ЗЕН-54");
    EXPECT_EQ(page.STWindow->text(), "32 окна");
    EXPECT_TRUE(page.CBFixConfig->isChecked());
    EXPECT_FALSE(page.CBLineControl->isChecked());
    EXPECT_FALSE(page.CBMBusTimeout->isEnabled());
    EXPECT_FALSE(page.CBAutoReceiptTimeout->isEnabled());
    EXPECT_EQ(page.CBMBusTimeout->currentText(), "5 с");
    EXPECT_EQ(page.CBAutoReceiptTimeout->currentText(), "5 с");
    EXPECT_TRUE(page.CBMBusMaster->isHidden());
}

// Each variant row is found by its counts and family; a КЕВ-09 panel finds none.
TEST_F(DevicePageTest, VariantRowsAreFoundByCountsAndFamily) {
    const struct {
        int in, relays, windows, family;
        const char* item;
        const char* composition;
        const char* windowText;
    } cases[] = {
        {0, 0, 32, 0, "КЕВ-07-01", "——", "32 окна"},
        {1, 1, 16, 0, "КЕВ-07-02", "ТРИЛ-7 + ЗЕН-54", "16 окон"},
        {0, 0, 16, 0, "КЕВ-07-03", "——", "16 окон"},
        {1, 1, 24, 0, "КЕВ-07-06", "ТРИЛ-21 + ЗЕН-54", "24 окна"},
        {2, 1, 32, 1, "", "", "32 окна"},
        {3, 1, 32, 0, "", "", "32 окна"},
    };
    for (const auto& c : cases) {
        const kev::ConfigImage before = (Get(c.in, c.relays, c.windows, c.family), im);
        EXPECT_EQ(page.CBConfig->currentText(), c.item) << c.item;
        EXPECT_EQ(page.STConfig->text(), c.composition) << c.item;
        EXPECT_EQ(page.STWindow->text(), c.windowText) << c.item;
        EXPECT_EQ(im, before) << "Get changed the image";
    }
}

TEST_F(DevicePageTest, ChoosingAVariantStoresItsCountsOnly) {
    im[3] = 0xF5;
    im[5] = 9;
    ws.DeviceFamily = 1;
    page.CBConfig->setCurrentIndex(2);
    emit page.CBConfig->activated(2);
    EXPECT_EQ(im[0], 1);
    EXPECT_EQ(im[1], 1);
    EXPECT_EQ(im[2], 16);
    EXPECT_EQ(im[3], 0xF5);
    EXPECT_EQ(im[5], 9);
    EXPECT_EQ(ws.DeviceFamily, 0);
    EXPECT_EQ(page.STConfig->text(), "ТРИЛ-7 + ЗЕН-54");
    EXPECT_EQ(page.STWindow->text(), "16 окон");
}

// Time-outs: what Get shows and what a following Set stores.
TEST_F(DevicePageTest, TimeoutsRoundTripWithTheirRoundingRules) {
    const struct {
        std::uint8_t line, receipt;
        const char* lineShown;
        const char* receiptShown;
        std::uint8_t lineStored, receiptStored;
    } cases[] = {
        {5, 7, "5 с", "5 с", 5, 5}, // 7 shows the 5-second item
        {60, 60, "60 с", "60 с", 60, 60},
        {61, 64, "", "60 с", 0, 60}, // above 60 selects nothing: stored 0
        {1, 4, "1 с", "", 1, 0},     // 1..4 selects no receipt item
        {0, 65, "", "", 0, 0},
    };
    for (const auto& c : cases) {
        page.FillTimeoutLists();
        im[5] = c.line;
        im[6] = c.receipt;
        page.GetDevConfig();
        EXPECT_EQ(page.CBLineControl->isChecked(), c.line != 0);
        EXPECT_EQ(page.CBMBusTimeout->isEnabled(), c.line != 0);
        if (c.line != 0) {
            EXPECT_EQ(page.CBMBusTimeout->currentText(), c.lineShown) << int(c.line);
        }
        if (c.receipt != 0) {
            EXPECT_EQ(page.CBAutoReceiptTimeout->currentText(), c.receiptShown) << int(c.receipt);
        }
        page.SetDevConfig();
        EXPECT_EQ(im[5], c.lineStored) << int(c.line);
        EXPECT_EQ(im[6], c.receiptStored) << int(c.receipt);
    }
}

TEST_F(DevicePageTest, UncheckingLineControlStoresZeroButKeepsTheChoice) {
    im[5] = 12;
    page.GetDevConfig();
    QTest::mouseClick(page.CBLineControl, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(page.CBMBusTimeout->isEnabled());
    page.SetDevConfig();
    EXPECT_EQ(im[5], 0);
    QTest::mouseClick(page.CBLineControl, Qt::LeftButton, {}, QPoint(5, 5));
    page.SetDevConfig();
    EXPECT_EQ(im[5], 12);
}

TEST_F(DevicePageTest, EachOptionBoxFlipsOnlyItsBit) {
    const std::pair<QCheckBox*, std::uint8_t> boxes[] = {
        {page.CBFixConfig, 0x01}, {page.CBExtUnsetOnly, 0x04}, {page.CBAutoUnset, 0x08}};
    for (auto [box, bit] : boxes) {
        im[3] = 0xF0 | 0x01;
        page.GetDevConfig();
        const std::uint8_t before = im[3];
        box->click();
        EXPECT_EQ(im[3], before ^ bit) << box->objectName().toStdString();
    }
    im[3] = 0xA2; // the Modbus master bit travels through Get and the other boxes
    page.GetDevConfig();
    EXPECT_TRUE(page.CBMBusMaster->isChecked());
    page.CBMBusMaster->click();
    EXPECT_EQ(im[3], 0xA0);
}

TEST_F(DevicePageTest, DefaultKeepsByteFourAndTheHighOptionBits) {
    im.fill(0xFF);
    page.DefaultDevConfig();
    EXPECT_EQ(im[3], 0xF1);
    EXPECT_EQ(im[4], 0xFF);
    for (std::size_t i = 7; i <= 19; ++i)
        EXPECT_EQ(im[i], 0) << i;
}
