/*
 * Tests for the device page, driven through a main-window fixture whose workspace image the page
 * reads with GetDevConfig and writes with SetDevConfig or at once on user actions. The Get helper
 * writes the three count bytes at the start of the image and the device family, then reloads the
 * page, so each case sees the page as an opened image would show it. The tests cover the variant
 * list and its labels, the two time-out lists, the option boxes' bits in byte 3, and what
 * DefaultDevConfig resets and what it keeps.
 */
#include "pages/DevicePage.h"
#include "support/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

// Holds the DevicePage found in the window and a reference to the workspace image it edits, so
// writes through im are what the page reads.
struct DevicePageTest : MainWindowFixture {
    DevicePage& page = *window.findChild<DevicePage*>();
    kev::ConfigImage& im = ws.image;

    // Bytes 0, 1 and 2 take the input, relay and window counts named by the parameters; family
    // defaults to 0, the family whose rows read КЕВ-07 below.
    void Get(std::uint8_t in, std::uint8_t relays, std::uint8_t windows, std::int32_t family = 0) {
        im[0] = in;
        im[1] = relays;
        im[2] = windows;
        ws.DeviceFamily = family;
        // Reloads last, so the page sees the new bytes and the family together.
        page.GetDevConfig();
    }
};

} // namespace

// With the fixture's fresh image, line control is off, so both time-out lists are disabled, yet
// they still show their 5 s default; the Modbus master box is hidden until its option applies.
TEST_F(DevicePageTest, NewConfigurationShowsTheFirstVariant) {
    EXPECT_EQ(page.findChild<QComboBox*>("variantList")->currentText(), "КЕВ-07");
    EXPECT_EQ(page.findChild<QLabel*>("compositionText")->text(), "2 * ТРИЛ-7 + ЗЕН-54");
    EXPECT_EQ(page.findChild<QLabel*>("windowCountText")->text(), "32 окна");
    EXPECT_TRUE(page.findChild<QCheckBox*>("fixConfigBox")->isChecked());
    EXPECT_FALSE(page.findChild<QCheckBox*>("lineControlBox")->isChecked());
    EXPECT_FALSE(page.findChild<QComboBox*>("lineTimeoutList")->isEnabled());
    EXPECT_FALSE(page.findChild<QComboBox*>("receiptTimeoutList")->isEnabled());
    EXPECT_EQ(page.findChild<QComboBox*>("lineTimeoutList")->currentText(), "5 с");
    EXPECT_EQ(page.findChild<QComboBox*>("receiptTimeoutList")->currentText(), "5 с");
    EXPECT_TRUE(page.findChild<QCheckBox*>("modbusMasterBox")->isHidden());
}

// Each variant row is found by its counts and family; an image none describes (a
// КЕВ-09 panel) shows its family's name, its module counts and its windows, and
// a КЕВ-07 image none describes never reads like the real "КЕВ-07".
TEST_F(DevicePageTest, VariantRowsAreFoundByCountsAndFamily) {
    // Each case gives counts, family and the three texts expected. The last three rows match no
    // variant, so the item and composition are built from the numbers: 3 inputs and 1 relay give
    // "3 + 1", and the window noun follows Russian number agreement (24 окна, 20 окон, 21 окно).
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
        {2, 1, 32, 1, "КЕВ-09", "2 + 1", "32 окна"},
        {3, 1, 24, 0, "КЕВ-07, 24 окна", "3 + 1", "24 окна"},
        {1, 1, 20, 0, "КЕВ-07, 20 окон", "1 + 1", "20 окон"},
        {1, 1, 21, 0, "КЕВ-07, 21 окно", "1 + 1", "21 окно"},
    };
    for (const auto& c : cases) {
        // The comma operator runs Get first and then copies im, so before holds the image as
        // loaded and the last check catches any write made by GetDevConfig itself.
        const kev::ConfigImage before = (Get(c.in, c.relays, c.windows, c.family), im);
        EXPECT_EQ(page.findChild<QComboBox*>("variantList")->currentText(), c.item) << c.item;
        EXPECT_EQ(page.findChild<QLabel*>("compositionText")->text(), c.composition) << c.item;
        EXPECT_EQ(page.findChild<QLabel*>("windowCountText")->text(), c.windowText) << c.item;
        EXPECT_EQ(im, before) << "Get changed the image";
    }
}

// Guards against a blank variant box for a КЕВ-09 panel and against its family
// item outliving the image it stands for or changing anything when chosen.
TEST_F(DevicePageTest, TheFamilyItemStandsOnlyForAnUnlistedImage) {
    // Counts 2, 1, 32 in family 1 match no listed row, so the page appends a sixth item after the
    // five variants.
    Get(2, 1, 32, 1);
    ASSERT_EQ(page.findChild<QComboBox*>("variantList")->count(), 6);
    const kev::ConfigImage before = im;
    // Picking that added item (index 5) must leave the image and the family untouched.
    emit page.findChild<QComboBox*>("variantList")->activated(5);
    EXPECT_EQ(im, before);
    EXPECT_EQ(ws.DeviceFamily, 1);
    // setCurrentIndex emits no activated signal, so the test emits it itself as a user's pick
    // would.
    page.findChild<QComboBox*>("variantList")->setCurrentIndex(2);
    emit page.findChild<QComboBox*>("variantList")->activated(2);
    // Picking a listed variant removes the added item, leaving the five rows.
    EXPECT_EQ(page.findChild<QComboBox*>("variantList")->count(), 5);
    EXPECT_EQ(page.findChild<QComboBox*>("variantList")->currentText(), "КЕВ-07-02");
    // The unlisted image brings the item back; the same counts in family 0 are the КЕВ-07 row of a
    // new configuration, so reloading them removes it again.
    Get(2, 1, 32, 1);
    Get(2, 1, 32, 0);
    EXPECT_EQ(page.findChild<QComboBox*>("variantList")->count(), 5)
        << "a listed image needs no item of its own";
}

// Choosing a variant writes only bytes 0 to 2 and sets the family to 0; byte 3, byte 5 and the
// family are preset to other values so that any overwrite shows.
TEST_F(DevicePageTest, ChoosingAVariantStoresItsCountsOnly) {
    im[3] = 0xF5;
    im[5] = 9;
    ws.DeviceFamily = 1;
    // Index 2 is КЕВ-07-02, whose counts are 1, 1 and 16.
    page.findChild<QComboBox*>("variantList")->setCurrentIndex(2);
    emit page.findChild<QComboBox*>("variantList")->activated(2);
    EXPECT_EQ(im[0], 1);
    EXPECT_EQ(im[1], 1);
    EXPECT_EQ(im[2], 16);
    EXPECT_EQ(im[3], 0xF5);
    EXPECT_EQ(im[5], 9);
    EXPECT_EQ(ws.DeviceFamily, 0);
    EXPECT_EQ(page.findChild<QLabel*>("compositionText")->text(), "ТРИЛ-7 + ЗЕН-54");
    EXPECT_EQ(page.findChild<QLabel*>("windowCountText")->text(), "16 окон");
}

// Guards against a time-out the lists lack being rounded or zeroed by the next
// store: it is shown as it is, in its place, and stored back unchanged.
TEST_F(DevicePageTest, TimeoutsShowAndStoreWhatTheImageHolds) {
    // Each case puts a line and a receipt time-out into bytes 5 and 6. The line list holds 60
    // items and the receipt list 12; a value a list lacks adds one item, so 61 s gives 61 and 7 s
    // gives 13. A line value of 0 means line control off: the list shows its 5 s default, adds
    // nothing, and 0 is stored back.
    const struct {
        std::uint8_t line, receipt;
        const char* lineShown;
        const char* receiptShown;
        int lineItems, receiptItems;
    } cases[] = {
        {5, 10, "5 с", "10 с", 60, 12},     {60, 60, "60 с", "60 с", 60, 12},
        {61, 7, "61 с", "7 с", 61, 13},     {1, 4, "1 с", "4 с", 60, 13},
        {255, 64, "255 с", "64 с", 61, 13}, {0, 65, "5 с", "65 с", 60, 13},
    };
    // Cases run in order on one page, so a list must drop an earlier case's extra item: after 61
    // the line count returns to 60 for the value 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.line) << " " << int(c.receipt));
        im[5] = c.line;
        im[6] = c.receipt;
        page.GetDevConfig();
        EXPECT_EQ(page.findChild<QCheckBox*>("lineControlBox")->isChecked(), c.line != 0);
        EXPECT_EQ(page.findChild<QComboBox*>("lineTimeoutList")->isEnabled(), c.line != 0);
        EXPECT_EQ(page.findChild<QComboBox*>("lineTimeoutList")->currentText(), c.lineShown);
        EXPECT_EQ(page.findChild<QComboBox*>("receiptTimeoutList")->currentText(), c.receiptShown);
        EXPECT_EQ(page.findChild<QComboBox*>("lineTimeoutList")->count(), c.lineItems);
        EXPECT_EQ(page.findChild<QComboBox*>("receiptTimeoutList")->count(), c.receiptItems);
        // SetDevConfig right after Get must store back exactly what was read, including unlisted
        // values and the 0 of line control off.
        page.SetDevConfig();
        EXPECT_EQ(im[5], c.line);
        EXPECT_EQ(im[6], c.receipt);
    }
    im[6] = 7; // the extra item stands in order
    page.GetDevConfig();
    // Item 1 is the added 7 s and item 2 is 10 s, so the added value sits at its place by value
    // rather than at the end.
    EXPECT_EQ(page.findChild<QComboBox*>("receiptTimeoutList")->itemText(1), "7 с");
    EXPECT_EQ(page.findChild<QComboBox*>("receiptTimeoutList")->itemText(2), "10 с");
}

// Guards against the style showing all sixty line time-outs at once: the open
// list shows ten rows.
TEST_F(DevicePageTest, TheLineTimeoutListShowsTenRows) {
    // A popup's real height needs an exposed window, so the page is shown and the test waits for
    // it.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    im[5] = 30;
    page.GetDevConfig();
    page.findChild<QComboBox*>("lineTimeoutList")->showPopup();
    QAbstractItemView* list = page.findChild<QComboBox*>("lineTimeoutList")->view();
    ASSERT_TRUE(list->isVisible());
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // Ten rows are expected within half a row's height, allowing a few pixels of frame around the
    // viewport.
    EXPECT_NEAR(list->viewport()->height(), 10 * row, row / 2);
    page.findChild<QComboBox*>("lineTimeoutList")->hidePopup();
}

// Unchecking disables the list and stores 0 in byte 5, yet the list keeps 12 selected, so checking
// again stores 12 with no new pick.
TEST_F(DevicePageTest, UncheckingLineControlStoresZeroButKeepsTheChoice) {
    im[5] = 12;
    page.GetDevConfig();
    // A real mouse click inside the box goes through the same toggle path as a user's click.
    QTest::mouseClick(page.findChild<QCheckBox*>("lineControlBox"), Qt::LeftButton, {},
                      QPoint(5, 5));
    EXPECT_FALSE(page.findChild<QComboBox*>("lineTimeoutList")->isEnabled());
    page.SetDevConfig();
    EXPECT_EQ(im[5], 0);
    QTest::mouseClick(page.findChild<QCheckBox*>("lineControlBox"), Qt::LeftButton, {},
                      QPoint(5, 5));
    page.SetDevConfig();
    EXPECT_EQ(im[5], 12);
}

// Each box is clicked once and must flip only its own bit in byte 3; the page writes byte 3 on the
// click, with no SetDevConfig.
TEST_F(DevicePageTest, EachOptionBoxFlipsOnlyItsBit) {
    const std::pair<QCheckBox*, std::uint8_t> boxes[] = {
        {page.findChild<QCheckBox*>("fixConfigBox"), 0x01},
        {page.findChild<QCheckBox*>("extUnsetOnlyBox"), 0x04},
        {page.findChild<QCheckBox*>("autoUnsetBox"), 0x08}};
    for (auto [box, bit] : boxes) {
        // Byte 3 is reset and reloaded before each box, so one box's click does not carry into the
        // next; 0xF1 has the high bits and the fix bit set.
        im[3] = 0xF0 | 0x01;
        page.GetDevConfig();
        const std::uint8_t before = im[3];
        box->click();
        // For example, clicking autoUnsetBox from 0xF1 gives 0xF9.
        EXPECT_EQ(im[3], before ^ bit) << box->objectName().toStdString();
    }
    im[3] = 0xA2; // the Modbus master bit travels through Get and the other boxes
    page.GetDevConfig();
    // 0xA2 has bit 0x02 set, which the Modbus master box shows as checked.
    EXPECT_TRUE(page.findChild<QCheckBox*>("modbusMasterBox")->isChecked());
    page.findChild<QCheckBox*>("modbusMasterBox")->click();
    // Clicking clears only 0x02, so 0xA2 becomes 0xA0 with the high bits kept.
    EXPECT_EQ(im[3], 0xA0);
}

// From an image of all 0xFF, DefaultDevConfig gives byte 3 as 0xF1, the high bits kept and bit 0
// set, leaves byte 4 at 0xFF and clears bytes 7 to 19.
TEST_F(DevicePageTest, DefaultKeepsByteFourAndTheHighOptionBits) {
    im.fill(0xFF);
    page.DefaultDevConfig();
    EXPECT_EQ(im[3], 0xF1);
    EXPECT_EQ(im[4], 0xFF);
    for (std::size_t i = 7; i <= 19; ++i)
        EXPECT_EQ(im[i], 0) << i;
}
