/*
 * Checks the Modbus slave page against image bytes 22..28: address, speed code, a format byte of
 * stop-bit and parity bits, two companion bytes of the speed code and two more that are only
 * carried through. GetMBusSettings loads the widgets from those bytes and SetMBusSettings writes
 * them back. The page's address field and the window's device address field are also driven with
 * real key presses and the clipboard.
 */
#include "pages/SlavePage.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

struct SlavePageTest : MainWindowFixture {
    SlavePage& page = *window.findChild<SlavePage*>();
    kev::ConfigImage& im = ws.image;

    // Returns bytes 22..28, seven in all.
    std::vector<std::uint8_t> Block() const { return {im.begin() + 22, im.begin() + 29}; }
};

} // namespace

TEST_F(SlavePageTest, DefaultsShowAndStoreTheFactorySettings) {
    // The factory block is address 1, speed code 47 for 9600, format 0x08 (two stop bits, no
    // parity) and companions 0x73, 0x06.
    EXPECT_EQ(Block(), (std::vector<std::uint8_t>{0x01, 0x2F, 0x08, 0x73, 0x06, 0x00, 0x00}));
    EXPECT_EQ(page.findChild<QLineEdit*>("addressField")->text(), "1");
    EXPECT_EQ(page.findChild<QComboBox*>("speedList")->currentText(), "9600     бод");
    EXPECT_TRUE(page.findChild<QRadioButton*>("twoStopBitsButton")->isChecked());
    EXPECT_TRUE(page.findChild<QRadioButton*>("noParityButton")->isChecked());
}

TEST_F(SlavePageTest, SetStoresSpeedStopBitsAndParity) {
    // Bit 3 of the format byte means two stop bits and bits 4..5 hold parity: 00 none, 10 even, 11
    // odd. Speed indexes 6, 0 and 4 store codes 3, 47 and 11.
    const struct {
        int speed;
        QRadioButton* stop;
        QRadioButton* parity;
        std::uint8_t code, format;
    } cases[] = {
        {6, page.findChild<QRadioButton*>("oneStopBitButton"),
         page.findChild<QRadioButton*>("oddParityButton"), 3, 0x30},
        {0, page.findChild<QRadioButton*>("twoStopBitsButton"),
         page.findChild<QRadioButton*>("evenParityButton"), 47, 0x28},
        {4, page.findChild<QRadioButton*>("oneStopBitButton"),
         page.findChild<QRadioButton*>("noParityButton"), 11, 0x00},
    };
    for (const auto& c : cases) {
        page.findChild<QComboBox*>("speedList")->setCurrentIndex(c.speed);
        c.stop->setChecked(true);
        c.parity->setChecked(true);
        page.SetMBusSettings();
        // Every known speed rewrites the companion bytes 25 and 26 to 0x73 and 0x06.
        EXPECT_EQ(im[23], c.code);
        EXPECT_EQ(im[24], c.format);
        EXPECT_EQ(im[25], 0x73);
        EXPECT_EQ(im[26], 0x06);
    }
}

// Guards against a speed code the list lacks being replaced by the previous
// choice: it shows as "код N" and stays until another speed is chosen. An
// unknown parity leaves the parity choice as it was.
TEST_F(SlavePageTest, AnUnknownSpeedCodeShowsAndStays) {
    page.findChild<QComboBox*>("speedList")->setCurrentIndex(2);
    page.findChild<QRadioButton*>("evenParityButton")->setChecked(true);
    // Code 9 is not in the list, and parity bits 01 match no button, so the even button chosen
    // before must stay.
    im[23] = 9;
    im[24] = 0x10 | 0xC7; // parity bits 01, and junk in the bits that are not used
    im[25] = 0x11;
    im[26] = 0x22;
    im[27] = 0x5A;
    im[28] = 0xA5;
    page.GetMBusSettings();
    // The unknown code gets an eighth item of its own and is shown selected.
    EXPECT_EQ(page.findChild<QComboBox*>("speedList")->currentText(), "код 9");
    EXPECT_EQ(page.findChild<QComboBox*>("speedList")->count(), 8);
    EXPECT_TRUE(page.findChild<QRadioButton*>("evenParityButton")->isChecked());
    // Set keeps code 9 with its companions 0x11 and 0x22; the junk bits are dropped, leaving the
    // kept even parity 0x20 with one stop bit.
    page.SetMBusSettings();
    EXPECT_EQ(Block(), (std::vector<std::uint8_t>{0x01, 9, 0x20, 0x11, 0x22, 0x5A, 0xA5}))
        << "the code and its two companions stay; bit 3 of 0xD7 is clear: one stop bit";

    // Choosing 19200 stores 23 and restores the companion defaults; bytes 27 and 28 are never
    // touched.
    page.findChild<QComboBox*>("speedList")->setCurrentIndex(2);
    page.SetMBusSettings();
    EXPECT_EQ(Block(), (std::vector<std::uint8_t>{0x01, 23, 0x20, 0x73, 0x06, 0x5A, 0xA5}));
    page.GetMBusSettings();
    EXPECT_EQ(page.findChild<QComboBox*>("speedList")->count(), 7)
        << "a known code needs no item of its own";
}

TEST_F(SlavePageTest, AddressZeroShowsAsOneAndIsStoredAsOne) {
    // Address 0 is shown as 1 and stored back as 1.
    im[22] = 0;
    page.GetMBusSettings();
    EXPECT_EQ(page.findChild<QLineEdit*>("addressField")->text(), "1");
    page.SetMBusSettings();
    EXPECT_EQ(im[22], 1);
}

// Both address fields share the handlers: digits and Backspace only, and the
// text is corrected into 1..255 as soon as it changes.
TEST_F(SlavePageTest, AddressFieldsTakeDigitsAndStayInRange) {
    // Letters and the minus sign are dropped, so "2a-5x" gives "25". Appending "9" makes 259,
    // which is clamped to 255, and a 20-digit number clamps to 255 as well.
    for (QLineEdit* field : {page.findChild<QLineEdit*>("addressField"),
                             window.findChild<QLineEdit*>("deviceAddressField")}) {
        field->setText("");
        EXPECT_EQ(field->text(), "1");
        field->selectAll();
        QTest::keyClicks(field, "2a-5x");
        EXPECT_EQ(field->text(), "25");
        QTest::keyClicks(field, "9");
        EXPECT_EQ(field->text(), "255") << "259 is above 255";
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "2");
        field->setText("007");
        EXPECT_EQ(field->text(), "007") << "a text in range is left as typed";
        field->setText("99999999999999999999");
        EXPECT_EQ(field->text(), "255");
    }
}

// Guards against the shortcuts being swallowed and pasted letters reaching a
// request: Ctrl+A/C/X/V/Z work, a paste keeps its digits, then 1..255 holds.
TEST_F(SlavePageTest, AddressFieldsTakeShortcutsAndPasteDigitsOnly) {
    // Each pasted text keeps only its digits and is then corrected into 1..255: "a9b9c9" becomes
    // 999, clamped to 255, and a paste with no digits shows 1.
    QClipboard* clipboard = QApplication::clipboard();
    for (QLineEdit* field : {page.findChild<QLineEdit*>("addressField"),
                             window.findChild<QLineEdit*>("deviceAddressField")}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const std::pair<QString, QString> pastes[] = {
            {"112ab", "112"}, {"a9b9c9", "255"}, {"x", "1"}, {" 4 2 ", "42"}};
        for (const auto& [pasted, shown] : pastes) {
            field->setText("7");
            clipboard->setText(pasted);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->text(), shown) << pasted.toStdString();
        }
        // Copy, undo and cut must keep working through the field's key handling; undo brings back
        // the character removed by Backspace.
        field->setText("123");
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), "123");
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "12");
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "123");
        clipboard->clear();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), "123");
        EXPECT_EQ(field->text(), "1") << "an emptied field shows 1";
    }
}
