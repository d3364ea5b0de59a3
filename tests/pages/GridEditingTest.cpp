// Typing, clicking and pasting into the two grids with real input events, as an
// engineer does it: what reaches the image and what the cells show.

#include "config/Product.h"
#include "pages/GridDelegate.h"
#include "pages/OutputsPage.h"
#include "pages/StructurePage.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace {

constexpr std::size_t AssignmentOf = 40; // input i's code at 40 + i
constexpr std::size_t RelaysOf = 166;    // input i's relays at 166 + i
constexpr std::size_t ModeOf = 140;      // output n's mode byte at 140 + n
constexpr std::size_t UnsetInputOf = 156;

struct GridEditingTest : MainWindowFixture {
    OutputsPage& outputs = *window.findChild<OutputsPage*>();
    StructurePage& structure = *window.findChild<StructurePage*>();
    kev::ConfigImage& im = ws.image;

    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void Show(QWidget* page) {
        window.findChild<SidePager*>()->SetActivePage(page);
        QApplication::processEvents();
    }
    static void Click(QTableWidget& grid, int row, int column) {
        grid.scrollTo(grid.model()->index(row, column));
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void DoubleClick(QTableWidget& grid, int row, int column) {
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    static QLineEdit* OpenNumber(QTableWidget& grid, int row, int column) {
        Click(grid, row, column);
        QLineEdit* number = grid.findChild<QLineEdit*>();
        if (number && number->isVisible())
            number->selectAll();
        return number && number->isVisible() ? number : nullptr;
    }
    QTableWidget& OutputGrid() { return *outputs.findChild<QTableWidget*>("outputsGrid"); }
    QTableWidget& StructureGrid() { return *structure.findChild<QTableWidget*>("structureGrid"); }
    QTableWidgetItem* OutputCell(int output, int column) {
        return OutputGrid().item(output + 1, column);
    }
};

} // namespace

// Guards against the second of two quick clicks being taken for a double click
// and lost: every click toggles.
TEST_F(GridEditingTest, EveryClickTogglesEvenWithinTheDoubleClickTime) {
    Show(&outputs);
    const kev::ConfigImage before = im;
    DoubleClick(OutputGrid(), 3, OutputsPage::ReceiptModbusColumn); // output 2, bit 3
    EXPECT_EQ(im, before);
    QTest::mouseClick(
        OutputGrid().viewport(), Qt::LeftButton, {},
        OutputGrid()
            .visualRect(OutputGrid().model()->index(3, OutputsPage::ReceiptModbusColumn))
            .center());
    EXPECT_EQ(im[ModeOf + 2], before[ModeOf + 2] ^ 0x08);

    Show(&structure);
    DoubleClick(StructureGrid(), 9, 5); // input 10, relay 4
    EXPECT_EQ(im[RelaysOf + 10], before[RelaysOf + 10]);
    EXPECT_NE(structure.Cell(10, 5)->background().color(), StructurePage::Orange);
}

// Guards against a refused number sticking in a cell that then locks: the cell
// shows the stored input again, and its message goes.
TEST_F(GridEditingTest, LockingACellDropsItsRefusedNumber) {
    Show(&outputs);
    QLineEdit* number = OpenNumber(OutputGrid(), 4, OutputsPage::UnsetInputColumn); // output 3
    ASSERT_NE(number, nullptr);
    QTest::keyClicks(number, "70");
    QTest::keyClick(number, Qt::Key_Return);
    QTRY_COMPARE(window.StatusText(), QString(" Номер входа вне диапазона 1 - 64"));
    EXPECT_EQ(OutputCell(3, OutputsPage::UnsetInputColumn)->background().color(),
              OutputsPage::Yellow);
    EXPECT_EQ(im[UnsetInputOf + 3], 255);

    auto* delegate = static_cast<GridDelegate*>(OutputGrid().itemDelegate());
    delegate->ListPicked(4, OutputsPage::TypeColumn, "  Управление");
    QTableWidgetItem* cell = OutputCell(3, OutputsPage::UnsetInputColumn);
    EXPECT_EQ(cell->text(), "");
    EXPECT_EQ(cell->background().style(), Qt::NoBrush);
    EXPECT_EQ(cell->foreground().color(), OutputsPage::Silver);
    EXPECT_EQ(window.StatusText(), kev::VersionText);
    EXPECT_EQ(im[UnsetInputOf + 3], 255);
}

// Guards against a pasted number being cut to two digits and stored: it is
// refused with the cell's range message.
TEST_F(GridEditingTest, APastedNumberTooLongIsRefusedNotCut) {
    const struct {
        QWidget* page;
        QTableWidget* grid;
        int row, column;
        std::size_t byte;
        const char* message;
    } cells[] = {
        {&outputs, outputs.findChild<QTableWidget*>("outputsGrid"), 4,
         OutputsPage::UnsetInputColumn, UnsetInputOf + 3, " Номер входа вне диапазона 1 - 64"},
        {&structure, structure.findChild<QTableWidget*>("structureGrid"), 4,
         StructurePage::NumberColumn, AssignmentOf + 5, " Окно вне диапазона 1 - 32"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.message);
        Show(c.page);
        const std::uint8_t stored = im[c.byte];
        QApplication::clipboard()->setText("123");
        QLineEdit* number = OpenNumber(*c.grid, c.row, c.column);
        ASSERT_NE(number, nullptr);
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(number->text(), "123");
        QTest::keyClick(number, Qt::Key_Return);
        QTRY_COMPARE(window.StatusText(), QString(c.message));
        EXPECT_EQ(c.grid->item(c.row, c.column)->text(), "123");
        EXPECT_EQ(im[c.byte], stored);
    }
}

// Guards against Tab storing nothing or jumping back to the first row: it
// stores, and opens the next row's number cell that takes one, in view.
TEST_F(GridEditingTest, TabGoesOnToTheNextNumberInView) {
    Show(&structure);
    im[AssignmentOf + 17] = 255; // input 17 takes no number: Tab passes it by
    structure.GetCrossBar();
    QLineEdit* number = OpenNumber(StructureGrid(), 15, StructurePage::NumberColumn); // input 16
    ASSERT_NE(number, nullptr);
    QTest::keyClicks(number, "9");
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(im[AssignmentOf + 16], 8);
    QLineEdit* next = nullptr;
    QTRY_VERIFY((next = StructureGrid().findChild<QLineEdit*>()) && next->isVisible() &&
                next != number);
    const QRect input18 =
        StructureGrid().visualRect(StructureGrid().model()->index(17, StructurePage::NumberColumn));
    EXPECT_EQ(next->geometry().center().y(), input18.center().y());
    EXPECT_TRUE(StructureGrid().viewport()->rect().contains(input18));
    next->selectAll();
    QTest::keyClicks(next, "4");
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(im[AssignmentOf + 18], 3);
    QTRY_VERIFY(StructureGrid().findChild<QLineEdit*>() &&
                StructureGrid().findChild<QLineEdit*>()->geometry().center().y() ==
                    StructureGrid()
                        .visualRect(StructureGrid().model()->index(15, StructurePage::NumberColumn))
                        .center()
                        .y());
}

// Guards against a Qt warning on stderr each time a list is closed without a choice.
TEST_F(GridEditingTest, AListDismissedWithoutAChoiceWarnsOfNothing) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (!text.startsWith("This plugin does not support")) // the headless platform's
                warnings << text;
        });
    for (QTableWidget* grid : {outputs.findChild<QTableWidget*>("outputsGrid"),
                               structure.findChild<QTableWidget*>("structureGrid")}) {
        Show(grid->parentWidget());
        const int row = 2;
        const int column = grid == outputs.findChild<QTableWidget*>("outputsGrid")
                               ? int(OutputsPage::TypeColumn)
                               : int(StructurePage::KindColumn);
        // Closed by Escape, and by a click elsewhere in the window.
        for (bool escape : {true, false}) {
            Click(*grid, row, column);
            QComboBox* list = nullptr;
            QTRY_VERIFY((list = grid->findChild<QComboBox*>()) && list->view()->isVisible());
            if (escape)
                QTest::keyClick(list->view(), Qt::Key_Escape);
            else
                QTest::mouseClick(list->view()->window(), Qt::LeftButton, {},
                                  list->view()->window()->rect().bottomRight() + QPoint(40, 40));
            QTRY_VERIFY(!grid->findChild<QComboBox*>() ||
                        !grid->findChild<QComboBox*>()->isVisible());
            QTest::qWait(50);
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}
