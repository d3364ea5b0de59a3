/*
 * Drives the outputs grid of a fully built main window and checks both what the grid shows and the
 * configuration image bytes behind it. Output n sits on grid row n+1 below a two-row header. Its
 * type and check-box flags share byte 140+n, and its acknowledge and reset input numbers sit in
 * bytes 148+n and 156+n, stored one lower than shown. Edits are injected through the grid
 * delegate's list-pick and number-entry calls or an emitted cellClicked signal. A test that writes
 * image bytes itself calls GetOutDataBase so the grid reloads them before anything is checked.
 */
#include "pages/OutputsPage.h"
#include "config/Product.h"
#include "pages/GridDelegate.h"
#include "pages/StructurePage.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

namespace {

using Column = OutputsPage::Column;

// Each test gets a freshly built window from MainWindowFixture; these references reach its outputs
// page, the grid named outputsGrid and the shared configuration image.
struct OutputsPageTest : MainWindowFixture {
    OutputsPage& page = *window.findChild<OutputsPage*>();
    QTableWidget& grid = *page.findChild<QTableWidget*>("outputsGrid");
    kev::ConfigImage& im = ws.image;

    // Rows 0 and 1 hold the two-level header, so output 1 is row 2 and output 8 is row 9, the last
    // of the ten rows.
    static int Row(int output) { return output + 1; }
    QString Text(int output, int column) { return grid.item(Row(output), column)->text(); }
    bool Checked(int output, int column) {
        return grid.item(Row(output), column)->data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // A locked cell is recognised only by its text colour equalling OutputsPage::Silver.
    bool Grey(int output, int column) {
        return grid.item(Row(output), column)->foreground().color() == OutputsPage::Silver;
    }
    // Picks a type from the drop-down list the way the list reports it.
    void PickType(int output, const QString& text) {
        // A fatal assertion here returns only from this helper, so the calling test goes on even
        // if the type column has no list editor.
        auto* delegate = static_cast<GridDelegate*>(grid.itemDelegate());
        ASSERT_EQ(delegate->EditorOf(Row(output), Column::TypeColumn), GridDelegate::Editor::List);
        delegate->ListPicked(Row(output), Column::TypeColumn, text);
    }
    void Type(int output, int column, const QString& text) {
        // Hands the delegate the finished text of a number editor exactly as typed, an empty
        // string included, as if the editor had just closed.
        static_cast<GridDelegate*>(grid.itemDelegate())->NumberEntered(Row(output), column, text);
    }
    // Emitting the signal skips hit-testing and focus, so it reaches the page's slot even while
    // the grid is not shown.
    void Click(int output, int column) { emit grid.cellClicked(Row(output), column); }
    // Copies the half-open range [from, to) as ints so gtest prints numbers rather than
    // characters.
    std::vector<int> Bytes(std::size_t from, std::size_t to) {
        return std::vector<int>(im.begin() + from, im.begin() + to);
    }
};

} // namespace

TEST_F(OutputsPageTest, GridLayoutAndHeaders) {
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_EQ(grid.columnCount(), 8);
    const int widths[] = {40, 165, 50, 50, 50, 55, 55, 55};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid.columnWidth(c), widths[c]) << c;
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(grid.rowHeight(r), 22) << r;
    EXPECT_EQ(grid.item(0, 1)->text(), "Тип выхода");
    EXPECT_EQ(grid.item(0, 2)->text(), "  Квитирование");
    EXPECT_EQ(grid.item(0, 5)->text(), "Сброс");
    // Column 2 heads the acknowledge group (columns 2..4) and column 5 the reset group (5..7); in
    // each group the subheads are panel, ModBus and external in that order.
    EXPECT_EQ(grid.columnSpan(0, 2), 3);
    EXPECT_EQ(grid.columnSpan(0, 5), 3);
    EXPECT_EQ(grid.rowSpan(0, 0), 2);
    EXPECT_EQ(grid.rowSpan(0, 1), 2);
    const char* const sub[] = {"Панель", "ModBus", "Внешн.", "Панель", "ModBus", "Внешн."};
    for (int c = 2; c < 8; ++c)
        EXPECT_EQ(grid.item(1, c)->text(), sub[c - 2]) << c;
    EXPECT_EQ(grid.item(Row(8), 0)->text(), "8");
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// A new configuration: 1..4 sound, 5..8 light, every source allowed, no inputs.
TEST_F(OutputsPageTest, NewConfigurationIsShown) {
    // Columns 2, 3, 5 and 6 are the panel and ModBus boxes of both groups; 4 and 7 are the
    // external input numbers.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(Text(n, Column::TypeColumn),
                  n <= 4 ? "  Звуковая сигнализация" : "  Световая сигнализация");
        for (int c : {2, 3, 5, 6})
            EXPECT_TRUE(Checked(n, c)) << n << "," << c;
        EXPECT_EQ(Text(n, 4), "");
        EXPECT_EQ(Text(n, 7), "");
    }
}

// The list's order is not the stored order; the type locks and greys its cells.
TEST_F(OutputsPageTest, TypesStoreTheirValuesAndLockTheirCells) {
    // The low two bits hold the type value and 0x3C holds the four check-box bits, so picking "
    // Управление с блок." must give 0xFC | 3 = 0xFF with bits 6..7 kept.
    im[141] = 0xC0 | 0x3C; // the panel's bits 6..7 set
    page.GetOutDataBase();
    // The list text maps to a stored value that differs from its position in the cases;
    // receiptLocked governs columns 2..4 and unsetLocked columns 5..7.
    const struct {
        const char* text;
        int value;
        bool receiptLocked, unsetLocked;
    } cases[] = {{"  Управление", 1, true, true},
                 {"  Звуковая сигнализация", 2, false, false},
                 {"  Управление с блок.", 3, true, false},
                 {"  Световая сигнализация", 0, false, false}};
    for (const auto& c : cases) {
        PickType(1, c.text);
        EXPECT_EQ(im[141], 0xC0 | 0x3C | c.value) << c.text << ": bits 6..7 survive";
        EXPECT_EQ(Text(1, Column::TypeColumn), c.text);
        EXPECT_EQ(Grey(1, 4), c.receiptLocked) << c.text;
        EXPECT_EQ(Grey(1, 7), c.unsetLocked) << c.text;
        // CanEditCell must agree with the greying for every cell of both groups, including the
        // external number columns.
        for (int column = 2; column <= 7; ++column)
            EXPECT_EQ(page.CanEditCell(Row(1), column),
                      !(column <= 4 ? c.receiptLocked : c.unsetLocked))
                << c.text << ", column " << column;
    }
    // A locked check box ignores a click and keeps its state.
    PickType(2, "  Управление");
    // "  Управление" locks both groups of output 2, so clicks on its panel-acknowledge and
    // ModBus-reset boxes must change neither byte 142 nor the shown check state.
    const std::uint8_t before = im[142];
    Click(2, 2);
    Click(2, 6);
    EXPECT_EQ(im[142], before);
    EXPECT_TRUE(Checked(2, 2));
    // The lock is carried on the item as LockedRole, and the external acknowledge cell of a locked
    // row gets no editor at all.
    EXPECT_TRUE(grid.item(Row(2), 2)->data(GridDelegate::LockedRole).toBool());
    EXPECT_EQ(static_cast<GridDelegate*>(grid.itemDelegate())->EditorOf(Row(2), 4),
              GridDelegate::Editor::None);

    // It looks disabled: drawn unlike the same state in an unlocked row.
    grid.show();
    // Grabs the pixels of the checked panel-acknowledge cell; locked output 2 and unlocked output
    // 3 hold the same state, so any difference comes from the lock alone.
    const auto look = [this](int output) {
        return grid.viewport()
            ->grab(grid.visualRect(grid.model()->index(Row(output), 2)))
            .toImage();
    };
    EXPECT_NE(look(2), look(3));
}

TEST_F(OutputsPageTest, CheckBoxesFlipTheirBits) {
    // 0xFE is the flags plus type 2, which locks nothing. Each box column owns one bit: column 2
    // 0x20, column 3 0x08, column 5 0x10, column 6 0x04; one click on column 2 gives 0xFE & ~0x20
    // = 0xDE and a second restores 0xFE.
    im[143] = 0xC0 | 0x3C | 2;
    page.GetOutDataBase();
    const std::pair<int, int> bits[] = {{2, 0x20}, {3, 0x08}, {5, 0x10}, {6, 0x04}};
    for (auto [column, bit] : bits) {
        Click(3, column);
        EXPECT_EQ(im[143], (0xC0 | 0x3C | 2) & ~bit) << column;
        EXPECT_FALSE(Checked(3, column));
        Click(3, column);
        EXPECT_EQ(im[143], 0xC0 | 0x3C | 2) << column;
    }
    // Column 0 is the output number and column 4 a number cell, so clicks there must leave the
    // byte alone.
    Click(3, 0);
    Click(3, 4);
    EXPECT_EQ(im[143], 0xC0 | 0x3C | 2) << "other columns are no check boxes";
}

// Stored values 0 and 63 show as "1" and "64"; 64 lies past the 1..64 range and, like 255, shows
// as an empty cell.
TEST_F(OutputsPageTest, ExternalInputsShowAndStore) {
    im[149] = 0;
    im[150] = 63;
    im[151] = 64;
    im[157] = 255;
    page.GetOutDataBase();
    EXPECT_EQ(Text(1, 4), "1");
    EXPECT_EQ(Text(2, 4), "64");
    EXPECT_EQ(Text(3, 4), "");
    EXPECT_EQ(Text(1, 7), "");

    // A valid entry stores one less ("12" gives 11) and puts the version text back in the status
    // bar.
    Type(4, 4, "12");
    EXPECT_EQ(im[152], 11);
    EXPECT_EQ(window.StatusText(), kev::VersionText);
    // An out-of-range entry keeps the old byte, leaves the typed text in the cell, paints it
    // yellow and names the range in the status bar; "0" is refused the same way.
    Type(4, 4, "65");
    EXPECT_EQ(im[152], 11) << "refused";
    EXPECT_EQ(Text(4, 4), "65") << "the typing stays in the cell";
    EXPECT_EQ(grid.item(Row(4), 4)->background().color(), OutputsPage::Yellow);
    EXPECT_EQ(window.StatusText(), " Номер входа вне диапазона 1 - 64");
    Type(4, 4, "0");
    EXPECT_EQ(im[152], 11);
    // Clearing the cell stores 255 and removes both the yellow mark and the error message.
    Type(4, 4, "");
    EXPECT_EQ(im[152], 255);
    EXPECT_NE(grid.item(Row(4), 4)->background().color(), OutputsPage::Yellow);
    EXPECT_EQ(window.StatusText(), kev::VersionText);
    // Column 7 of output 5 writes byte 156+5 = 161, again one less than typed.
    Type(5, 7, "3");
    EXPECT_EQ(im[161], 2) << "the reset column of output 5";

    // The cell starts empty because 200 is out of range, yet a refused "65" followed by clearing
    // still writes 255 over the 200.
    im[162] = 200; // another "none", shown empty
    page.GetOutDataBase();
    Type(6, 7, "65");
    Type(6, 7, "");
    EXPECT_EQ(im[162], 255) << "an emptied cell stores 255";
}

// After a structure fill the columns follow the structure's relay codes; the
// bytes stay, and a cell left blank that way is not stored by a mere click.
TEST_F(OutputsPageTest, ExternalColumnsFollowTheStructure) {
    // Byte 149 holds 4, shown as input 5 before the structure is filled.
    im[149] = 4; // output 1 acknowledged by input 5
    page.GetOutDataBase();
    StructurePage& structure = *window.findChild<StructurePage*>();
    // Once the structure is filled the external columns are drawn from it rather than from bytes
    // 149..164, so the cell goes blank while byte 149 keeps its value.
    structure.FillEmptyStructure();
    EXPECT_EQ(Text(1, 4), "");
    EXPECT_EQ(im[149], 4);
    Type(1, 4, ""); // closing an editor on a blank cell stores nothing
    EXPECT_EQ(im[149], 4);

    // Bytes 41 onward are read per input by RefreshOutExtInputs; input n sits at byte 40+n.
    im[41] = 101; // input 1 acknowledges relay 2
    im[42] = 101; // so does input 2: the higher input is shown
    im[43] = 123; // input 3 resets relay 8
    im[44] = 110; // relay 11 has no row
    page.RefreshOutExtInputs();
    EXPECT_EQ(Text(2, 4), "2");
    EXPECT_EQ(Text(8, 7), "3");
    EXPECT_EQ(im[150], 255) << "the image is not touched";
}

TEST_F(OutputsPageTest, FillsWriteWholeBytes) {
    // Every type byte starts as 0xC2, so the fills must replace bits 6..7 as well as the type.
    std::fill(im.begin() + 141, im.begin() + 165, 0xC2);
    const std::pair<int, int> fills[] = {{0, 0x3C}, {1, 0x3E}, {2, 0x3D}, {3, 0x3F}};
    // Menu tags 0..3 store light 0, sound 2, control 1 and control with block 3 over the four flag
    // bits, giving 0x3C, 0x3E, 0x3D and 0x3F. They also reset all sixteen input bytes to 255.
    for (auto [tag, byte] : fills) {
        page.findChild<QMenu*>("outputsFillMenu")->actions()[tag]->trigger();
        EXPECT_EQ(Bytes(141, 149), std::vector<int>(8, byte)) << tag;
        EXPECT_EQ(Bytes(149, 165), std::vector<int>(16, 255)) << tag;
    }
    EXPECT_EQ(Text(1, 1), "  Управление с блок.");
    std::vector<QString> items;
    for (QAction* a : page.findChild<QMenu*>("outputsFillMenu")->actions())
        items.push_back(a->text());
    EXPECT_EQ(items,
              (std::vector<QString>{"Световая", "Звуковая", "Управление", "Управление с блок."}));

    // Only bits 6..7 of output 1 are carried over; defaults add all four flag bits and sound (2)
    // for outputs 1..4 or light (0) for 5..8, giving 0xFE and 0xFC.
    im[141] = 0xC0; // bits 6..7 of output 1 go to all eight
    page.DefaultOutDataBase();
    EXPECT_EQ(Bytes(141, 149), (std::vector<int>{0xFE, 0xFE, 0xFE, 0xFE, 0xFC, 0xFC, 0xFC, 0xFC}));
}

// One click opens the list already dropped; closing it without a pick writes nothing.
TEST_F(OutputsPageTest, TheTypeListOpensDropped) {
    // A real mouse click needs an exposed window with this page in front, so the grid is on screen
    // when the editor opens.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.findChild<SidePager*>()->SetActivePage(&page);
    const kev::ConfigImage before = im;
    const QRect cell = grid.visualRect(grid.model()->index(Row(1), Column::TypeColumn));
    // A single click on the type cell must create a combo-box editor whose popup is already
    // showing, with four items.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    auto* list = grid.findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    QTRY_VERIFY(list->view()->isVisible());
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(1), "  Звуковая сигнализация");
    // Hiding the popup without a choice must leave every byte of the image equal to the copy taken
    // before the click.
    list->hidePopup();
    QTRY_VERIFY(grid.findChild<QComboBox*>() == nullptr ||
                !grid.findChild<QComboBox*>()->isVisible());
    EXPECT_EQ(im, before);
}
