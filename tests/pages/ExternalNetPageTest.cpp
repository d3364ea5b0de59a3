/*
 * Tests for the external network page, whose 18-row grid shows up to sixteen Modbus requests from
 * one image block, each marked with the acknowledge and reset records that name its device. The
 * fixture's helpers write requests and records at their image offsets, then GetExternalNet reloads
 * the grid. The request editor opens through EditRequestAt with its ShowModal replaced by a
 * counter, so no dialog blocks a test. The tests check the grid's layout, which rows are
 * selectable, the editor's read-only fields, and that the three blocks survive a new configuration
 * and a save.
 */
#include "pages/ExternalNetPage.h"
#include "config/ConfigFile.h"
#include "pages/RequestEditor.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

struct ExternalNetPageTest : MainWindowFixture {
    ExternalNetPage& page = *window.findChild<ExternalNetPage*>();
    QTableWidget& grid = *page.findChild<QTableWidget*>("requestsGrid");
    kev::ConfigImage& im = ws.image;
    // Counts calls of the replaced ShowModal, one per editor the page would have shown.
    int opened = 0;

    ExternalNetPageTest() {
        // With ShowModal replaced no modal loop runs, while the editor's fields are still filled,
        // so tests read them after each open.
        page.findChild<RequestEditor*>()->ShowModal = [this](RequestEditor&) { ++opened; };
    }
    // Request k (0-based) of block 7: device, function, address (low byte first), count.
    void Request(int k, int device, int function, int address, int count) {
        // Requests start at byte 234, right after the count byte at 233, five bytes each: request
        // 2 starts at 244.
        const std::size_t at = 234 + 5 * static_cast<std::size_t>(k);
        im[at] = static_cast<std::uint8_t>(device);
        im[at + 1] = static_cast<std::uint8_t>(function);
        // The address is stored low byte first: 0x1234 gives 0x34 at at + 2 and 0x12 at at + 3.
        im[at + 2] = static_cast<std::uint8_t>(address & 0xFF);
        im[at + 3] = static_cast<std::uint8_t>(address >> 8);
        im[at + 4] = static_cast<std::uint8_t>(count);
    }
    // Record k of block 8 (acknowledge) or 9 (reset).
    void Record(std::size_t blockStart, int k, int device, int address) {
        // Each record block starts with its count byte, so record k starts at blockStart + 1 + 5k;
        // bytes at + 1 and at + 4 are left as they are.
        const std::size_t at = blockStart + 1 + 5 * static_cast<std::size_t>(k);
        im[at] = static_cast<std::uint8_t>(device);
        im[at + 2] = static_cast<std::uint8_t>(address & 0xFF);
        im[at + 3] = static_cast<std::uint8_t>(address >> 8);
    }
    QStringList Row(int row) {
        QStringList texts;
        for (int c = 0; c < grid.columnCount(); ++c)
            texts << grid.item(row, c)->text();
        return texts;
    }
    // Only rows holding a request in use keep the selectable flag; header and empty rows lose it.
    bool Selectable(int row) { return grid.item(row, 0)->flags() & Qt::ItemIsSelectable; }
    // Three requests, two acknowledge records both for device 5 at block 316, and one reset record
    // for device 7 at block 399, so each request row shows a different mix of records.
    void ThreeRequests() {
        im[233] = 3;
        Request(0, 5, 2, 0x0010, 16);
        Request(1, 7, 1, 0x1234, 8);
        Request(2, 9, 6, 0x0001, 1);
        im[316] = 2;
        Record(316, 0, 5, 0x00AB);
        Record(316, 1, 5, 0x00CD); // a second record for device 5: the first counts
        im[399] = 1;
        Record(399, 0, 7, 0xBEEF);
        page.GetExternalNet();
    }
};

} // namespace

// Seven fixed column widths and 20-pixel rows; the page is not a visible tab in the side pager.
TEST_F(ExternalNetPageTest, GridLayoutAndHeaders) {
    EXPECT_EQ(grid.rowCount(), 18);
    const int widths[] = {60, 80, 80, 60, 80, 80, 80};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid.columnWidth(c), widths[c]);
    EXPECT_EQ(grid.rowHeight(5), 20);
    // Row 0 holds the grouped headers; row 1 the sub-headers under Данные.
    EXPECT_EQ(Row(0), (QStringList{"Устрой- ство", "Функция ModBus", "Данные", "", "",
                                   "Квитиро- вание", "Cброс"}));
    EXPECT_EQ(Row(1), (QStringList{"", "", "Адрес", "Кол-во", "№ Входа", "", ""}));
    // Данные spans columns 2 to 4, and columns 0, 1, 5 and 6 span both header rows.
    EXPECT_EQ(grid.columnSpan(0, 2), 3);
    for (int c : {0, 1, 5, 6})
        EXPECT_EQ(grid.rowSpan(0, c), 2) << c;
    EXPECT_EQ(grid.item(2, 4)->background().color(), ExternalNetPage::InputColumnColour);
    EXPECT_FALSE(window.findChild<SidePager*>()->IsTabVisible(&page));
}

TEST_F(ExternalNetPageTest, RowsShowTheRequestsInUse) {
    EXPECT_FALSE(Selectable(2)) << "no request, no row";
    // With no requests, row 2 is empty, so editing it opens nothing.
    page.EditRequestAt(2, 0);
    EXPECT_EQ(opened, 0);

    ThreeRequests();
    // Row 2 is request 0. A function byte with a list item shows its number and name; function 6
    // has none, so row 4 shows its byte in hex. Device 5's acknowledge and device 7's reset appear
    // in columns 5 and 6.
    EXPECT_EQ(Row(2), (QStringList{"5", "2   R.Disc", "0x0010", "16", "", "0x00AB", ""}));
    EXPECT_EQ(Row(3), (QStringList{"7", "1   R.Coil ", "0x1234", "8", "", "", "0xBEEF"}));
    EXPECT_EQ(Row(4), (QStringList{"9", "0x06", "0x0001", "1", "", "", ""}));
    // QStringList(7) is seven empty strings, the texts of an unused row.
    EXPECT_EQ(Row(5), QStringList(7));
    for (int row = 0; row < 18; ++row)
        EXPECT_EQ(Selectable(row), row >= 2 && row <= 4) << row;

    grid.selectRow(4);
    im[233] = 200; // a damaged count: 16 at most
    page.GetExternalNet();
    // A count of 200 is clamped to 16, so row 17, the sixteenth request row, is in use.
    EXPECT_TRUE(Selectable(17));
    // Shrinking to one request empties rows 3 onward and drops the selection left on row 4.
    im[233] = 1;
    page.GetExternalNet();
    EXPECT_TRUE(grid.selectedItems().isEmpty()) << "a row no longer in use loses its selection";
    EXPECT_EQ(Row(3), QStringList(7));
}

TEST_F(ExternalNetPageTest, TheEditorShowsARequestReadOnly) {
    ThreeRequests();
    RequestEditor& editor = *page.findChild<RequestEditor*>();
    EXPECT_EQ(editor.windowTitle(), "requestEditor");
    EXPECT_EQ(editor.size(), QSize(581, 123));
    page.EditRequestAt(1, 0); // a header row opens nothing
    EXPECT_EQ(opened, 0);

    // Any column of a request row opens its editor; row 2, column 3 opens request 0.
    page.EditRequestAt(2, 3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(editor.findChild<QLineEdit*>("addressField")->text(), "5");
    EXPECT_EQ(editor.findChild<QComboBox*>("functionList")->currentText(), "2   R.Disc");
    EXPECT_EQ(editor.findChild<QLineEdit*>("dataAddressField")->text(), "0x0010");
    EXPECT_EQ(editor.findChild<QLineEdit*>("dataCountField")->text(), "16");
    EXPECT_TRUE(editor.findChild<QCheckBox*>("receiptBox")->isChecked());
    EXPECT_EQ(editor.findChild<QLineEdit*>("receiptAddressField")->text(), "0x00AB")
        << "the first of two records";
    EXPECT_TRUE(editor.findChild<QLineEdit*>("receiptAddressField")->isEnabled());
    EXPECT_FALSE(editor.findChild<QCheckBox*>("unsetBox")->isChecked());
    // With no reset record for device 5 the box is unchecked and its field disabled, though the
    // field still holds text.
    EXPECT_EQ(editor.findChild<QLineEdit*>("unsetAddressField")->text(), "0x0001");
    EXPECT_FALSE(editor.findChild<QLineEdit*>("unsetAddressField")->isEnabled());
    EXPECT_TRUE(editor.findChild<QLineEdit*>("addressField")->isReadOnly());

    page.EditRequestAt(3, 0);
    EXPECT_EQ(editor.findChild<QComboBox*>("functionList")->currentText(), "1   R.Coil ");
    EXPECT_FALSE(editor.findChild<QCheckBox*>("receiptBox")->isChecked());
    // Row 3's device 7 has no acknowledge record, so the field reads 0x0000 rather than keeping
    // request 0's 0x00AB.
    EXPECT_EQ(editor.findChild<QLineEdit*>("receiptAddressField")->text(), "0x0000");
    EXPECT_TRUE(editor.findChild<QCheckBox*>("unsetBox")->isChecked());
    EXPECT_EQ(editor.findChild<QLineEdit*>("unsetAddressField")->text(), "0xBEEF");

    page.EditRequestAt(4, 0); // a function byte no item has
    // An unknown function leaves no item selected and shows its byte as placeholder text, adding
    // no item.
    EXPECT_EQ(editor.findChild<QComboBox*>("functionList")->currentIndex(), -1);
    EXPECT_EQ(editor.findChild<QComboBox*>("functionList")->placeholderText(), "0x06");
    // Row 5 holds no request: opened stays at 3, one each for rows 2, 3 and 4.
    page.EditRequestAt(5, 0);
    EXPECT_EQ(opened, 3);
}

// "Новая" and a save keep the three tables byte for byte.
TEST_F(ExternalNetPageTest, TablesSurviveNewAndSave) {
    ThreeRequests();
    const kev::ConfigImage before = im;
    // The three blocks without the check words that a save computes.
    const auto tablesEqual = [&before](const kev::ConfigImage& other) {
        // Each block is 81 bytes: one count byte and sixteen 5-byte records.
        for (std::size_t start : {233, 316, 399})
            if (!std::equal(before.begin() + start, before.begin() + start + 81,
                            other.begin() + start))
                return false;
        return true;
    };
    // The new-configuration button must leave the three blocks as they were.
    window.findChild<QToolButton*>("newButton")->click();
    EXPECT_TRUE(tablesEqual(im));
    QTemporaryDir dir;
    dialogs.fileNames = {dir.filePath("net.cfg")};
    window.findChild<QAction*>("saveAsAction")->trigger();
    const auto opened =
        kev::file::ReadConfigFile(dir.filePath("net.cfg").toStdString(), [] { return true; });
    EXPECT_TRUE(tablesEqual(opened.image));
    // The grid still shows request 0 after both steps.
    EXPECT_EQ(Row(2)[0], "5");
}
