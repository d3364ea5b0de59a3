/*
 * Tests the structure page of the main window: the grid's layout and header, how each input row's
 * kind and number cells map onto bytes of the configuration image, relay clicks that flip bits,
 * number checks with their status messages, the fill menu, and real mouse and wheel input. The
 * fixture's helpers take inputs counted from 1, which is how page.Cell is addressed, and subtract
 * one for the delegate calls, which take 0-based rows. Across the tests, input n's kind byte is
 * im[40 + n] and its relay byte is im[166 + n]; a window number is stored minus one and an
 * acknowledged relay as 100 plus the relay minus one.
 */
#include "pages/StructurePage.h"
#include "config/Product.h"
#include "pages/GridDelegate.h"
#include "pages/OutputsPage.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

namespace {

using Column = StructurePage::Column;
// Kind captions exactly as the kind column shows them, two leading spaces included.
const QString WindowCaption = "  Окно сигнализации:";
const QString NoneCaption = "  —";

struct StructurePageTest : MainWindowFixture {
    // These references are bound when the fixture is built, after the MainWindowFixture base has
    // made the window.
    StructurePage& page = *window.findChild<StructurePage*>();
    QTableWidget& grid = *page.findChild<QTableWidget*>("structureGrid");
    kev::ConfigImage& im = ws.image;

    QString Kind(int input) { return page.Cell(input, Column::KindColumn)->text(); }
    QString Number(int input) { return page.Cell(input, Column::NumberColumn)->text(); }
    QColor NumberBackground(int input) {
        return page.Cell(input, Column::NumberColumn)->background().color();
    }
    QColor NumberColour(int input) {
        return page.Cell(input, Column::NumberColumn)->foreground().color();
    }
    // Relay r sits in column r + 1, so relays 1..8 take columns 2..9; a set bit shows as the
    // Orange background.
    bool Orange(int input, int relay) {
        return page.Cell(input, relay + 1)->background().color() == StructurePage::Orange;
    }
    // Pick and Type hand values straight to the delegate's handlers, so the page's check and image
    // write run without any editor being opened.
    GridDelegate& Delegate() { return *static_cast<GridDelegate*>(grid.itemDelegate()); }
    void Pick(int input, const QString& caption) {
        Delegate().ListPicked(input - 1, Column::KindColumn, caption);
    }
    void Type(int input, const QString& text) {
        Delegate().NumberEntered(input - 1, Column::NumberColumn, text);
    }
    // Copies the half-open range [from, to) of the image as ints, so failed comparisons print
    // numbers and not characters.
    std::vector<int> Bytes(std::size_t from, std::size_t to) {
        return std::vector<int>(im.begin() + from, im.begin() + to);
    }
};

} // namespace

// The header is a separate table kept to the same column widths; the grid's first column spans
// rows 0..31 for the discrete inputs and 32..63 for the ModBus inputs.
TEST_F(StructurePageTest, GridLayoutAndHeader) {
    const int widths[] = {25, 25, 24, 24, 24, 24, 24, 24, 25, 24, 175, 55};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(grid.columnWidth(c), widths[c]) << c;
        EXPECT_EQ(page.findChild<QTableWidget*>("structureHeader")->columnWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(grid.rowCount(), 64);
    QTableWidget& header = *page.findChild<QTableWidget*>("structureHeader");
    EXPECT_EQ(header.item(0, 0)->text(), "Вход");
    EXPECT_EQ(header.columnSpan(0, 0), 2);
    EXPECT_EQ(header.item(0, 2)->text(), "Активация выходов");
    EXPECT_EQ(header.columnSpan(0, 2), 8);
    EXPECT_EQ(header.item(0, 10)->text(), "Назначение");
    EXPECT_EQ(header.item(0, 11)->text(), "№");
    EXPECT_EQ(grid.rowSpan(0, 0), 32);
    EXPECT_EQ(grid.rowSpan(32, 0), 32);
    EXPECT_EQ(page.Cell(1, 0)->text(), "Д  и  с  к  р  е  т  н  ы  е    в  х  о  д  ы");
    EXPECT_EQ(page.Cell(33, 0)->text(), "В  х  о  д  ы    M  o  d  B  u  s");
    EXPECT_TRUE(page.Cell(1, 0)->data(GridDelegate::TurnedTextRole).toBool());
    EXPECT_EQ(page.Cell(64, 1)->text(), "64");
    // Relay cells carry their relay number as text: column 9 is relay 8.
    EXPECT_EQ(page.Cell(5, 9)->text(), "8");
    EXPECT_NE(page.Cell(1, 10)->background(), page.Cell(2, 10)->background()) << "row bands";
}

// A new configuration gives inputs 1..32 their own window number, leaves 33..64 without a kind,
// and sets relay n for input n only where n is 8 or less.
TEST_F(StructurePageTest, NewConfigurationIsShown) {
    for (int input = 1; input <= 64; ++input) {
        EXPECT_EQ(Kind(input), input <= 32 ? WindowCaption : NoneCaption) << input;
        EXPECT_EQ(Number(input), input <= 32 ? QString::number(input) : "") << input;
        for (int relay = 1; relay <= 8; ++relay)
            EXPECT_EQ(Orange(input, relay), input == relay) << input << "," << relay;
    }
}

// Row 9, column 5 is input 10, relay 4, so bit 3 (0x08) of byte 166 + 10 = 176; input 10 has no
// relay set beforehand, so the byte goes from 0 to 0x08, and a second click restores the whole
// image.
TEST_F(StructurePageTest, ARelayClickFlipsItsBit) {
    const kev::ConfigImage before = im;
    emit grid.cellClicked(9, 5); // input 10, relay 4
    EXPECT_EQ(im[176], 0x08);
    EXPECT_TRUE(Orange(10, 4));
    EXPECT_EQ(page.Cell(10, 5)->foreground().color(), QColor(Qt::white));
    emit grid.cellClicked(9, 5);
    EXPECT_EQ(im, before);
    EXPECT_FALSE(Orange(10, 4));
    // Columns 0, 1, 10 and 11 are not relay columns, so ToggleRelayCell leaves the image as it
    // was.
    for (int column : {0, 1, 10, 11}) {
        page.ToggleRelayCell(10, column);
        EXPECT_EQ(im, before) << column;
    }
}

TEST_F(StructurePageTest, NumbersAreCheckedByKind) {
    // A window number out of range is refused with its message; the image stays.
    for (const char* bad : {"33", "0"}) {
        Type(5, bad);
        EXPECT_EQ(im[45], 4) << bad;
        EXPECT_EQ(Number(5), bad);
        EXPECT_EQ(NumberBackground(5), StructurePage::Yellow);
        EXPECT_EQ(window.StatusText(), " Окно вне диапазона 1 - 32");
    }
    // Input 5 starts as window 5 (stored 4); typing 7 stores 6, and a valid entry puts the version
    // text back in the status line.
    Type(5, "7");
    EXPECT_EQ(im[45], 6);
    EXPECT_NE(NumberBackground(5), StructurePage::Yellow);
    EXPECT_EQ(window.StatusText(), kev::VersionText);

    // Writing the image directly does not touch the grid, so GetCrossBar reloads it; 100 then
    // shows as acknowledge of relay 1, and typing 8 stores 107.
    im[42] = 100; // acknowledge relay 1
    page.GetCrossBar();
    EXPECT_EQ(Kind(2), "  Квитирование реле:");
    EXPECT_EQ(Number(2), "1");
    Type(2, "9");
    EXPECT_EQ(window.StatusText(), " Реле вне диапазона 1 - 8");
    EXPECT_EQ(im[42], 100);
    Type(2, "8");
    EXPECT_EQ(im[42], 107);

    // None of these codes falls in the window range 0..31 or the acknowledge range 100..107 seen
    // above; GetRow(2) reloads row 2, which is input 3.
    for (int code : {32, 99, 132, 200}) {
        im[43] = static_cast<std::uint8_t>(code);
        page.GetRow(2);
        EXPECT_EQ(Kind(3), NoneCaption) << code;
        EXPECT_EQ(Number(3), "") << code;
    }
}

// On input 3 (byte 43) the none kind stores 255, keeps the old number shown in Silver and makes
// its cell uneditable; EditorOf takes row 2 for the same input.
TEST_F(StructurePageTest, PickingAKind) {
    // "—" stores 255 and greys the number without emptying it, and locks it.
    Pick(3, NoneCaption);
    EXPECT_EQ(im[43], 255);
    EXPECT_EQ(Number(3), "3");
    EXPECT_EQ(NumberColour(3), StructurePage::Silver);
    EXPECT_FALSE(page.CanEditCell(3, Column::NumberColumn));
    EXPECT_EQ(Delegate().EditorOf(2, Column::NumberColumn), GridDelegate::Editor::None);

    // A window picked on a row without a number: refused until a number comes.
    Pick(40, WindowCaption);
    // Input 40 has no number yet, so picking a window leaves byte 80 at 255 and marks the number;
    // typing 5 then stores 4.
    EXPECT_EQ(im[80], 255);
    EXPECT_EQ(NumberBackground(40), StructurePage::Yellow);
    EXPECT_EQ(window.StatusText(), " Окно вне диапазона 1 - 32");
    Type(40, "5");
    EXPECT_EQ(im[80], 4);

    // A caption that is no kind: any number 0..255 passes, and 255 is stored.
    page.Cell(41, Column::KindColumn)->setText("  ?");
    // A caption matching no kind lets 77 through, but byte 81 gets 255, not the number.
    Type(41, "77");
    EXPECT_EQ(im[81], 255);
    // The list offers the window and "—" only.
    EXPECT_EQ(Delegate().ListItems(0, Column::KindColumn),
              (QStringList{WindowCaption, NoneCaption}));
}

// Every fill clears the relays, then assigns; "Пусто" pre-fills grey numbers.
TEST_F(StructurePageTest, Fills) {
    // Window numbers stored minus one: windows 1..32 become 0..31.
    std::vector<int> windows(32);
    for (int w = 0; w < 32; ++w)
        windows[static_cast<std::size_t>(w)] = w;
    // The ModBus fill empties inputs 1..32 (bytes 41..72), puts windows 0..31 on inputs 33..64
    // (bytes 73..104) and zeroes the 64 relay bytes 167..230, which clears input 1's relay 1.
    page.findChild<QMenu*>("structureFillMenu")->actions()[1]->trigger(); // "С ModBus"
    EXPECT_EQ(Bytes(41, 73), std::vector<int>(32, 255));
    EXPECT_EQ(Bytes(73, 105), windows);
    EXPECT_EQ(Bytes(167, 231), std::vector<int>(64, 0));
    EXPECT_EQ(Kind(33), WindowCaption);
    EXPECT_EQ(Number(33), "1");
    EXPECT_FALSE(Orange(1, 1));

    page.findChild<QMenu*>("structureFillMenu")->actions()[0]->trigger(); // "С модулей ТРИЛ-7"
    EXPECT_EQ(Bytes(41, 73), windows);
    EXPECT_EQ(Bytes(73, 105), std::vector<int>(32, 255));

    // The empty fill stores 255 for all 64 inputs, yet inputs 1..32 keep their numbers in Silver
    // while input 33 shows none.
    page.findChild<QMenu*>("structureFillMenu")->actions()[2]->trigger(); // "Пусто"
    EXPECT_EQ(Bytes(41, 105), std::vector<int>(64, 255));
    for (int input = 1; input <= 32; ++input) {
        EXPECT_EQ(Kind(input), NoneCaption);
        EXPECT_EQ(Number(input), QString::number(input));
        EXPECT_EQ(NumberColour(input), StructurePage::Silver);
    }
    EXPECT_EQ(Number(33), "");
    // Picking a window on input 7 takes its pre-filled 7 at once, storing 6 and turning the number
    // black.
    Pick(7, WindowCaption); // the pre-filled 7 passes at once
    EXPECT_EQ(im[47], 6);
    EXPECT_EQ(NumberColour(7), QColor(Qt::black));

    std::vector<QString> items;
    for (QAction* a : page.findChild<QMenu*>("structureFillMenu")->actions())
        items.push_back(a->text());
    EXPECT_EQ(items, (std::vector<QString>{"С модулей ТРИЛ-7", "С ModBus", "Пусто"}));
}

// One click opens the editors for real: the list already dropped, the number
// field taking two digits.
TEST_F(StructurePageTest, OneClickOpensTheEditors) {
    // Real clicks need the window on screen, the page active and pending events handled, so that
    // visualRect gives true geometry.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.findChild<SidePager*>()->SetActivePage(&page);
    QApplication::processEvents();
    const auto click = [this](int input, int column) {
        const QRect cell = grid.visualRect(grid.model()->index(input - 1, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(3, Column::KindColumn);
    auto* list = grid.findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    // QTRY_VERIFY polls the event loop until the dropped list becomes visible.
    QTRY_VERIFY(list->view()->isVisible());
    list->hidePopup();
    // Closing the popup also removes the combo box editor; byte 43 still holds 2, the default
    // window 3.
    QTRY_VERIFY(grid.findChild<QComboBox*>() == nullptr);
    EXPECT_EQ(im[43], 2) << "a list closed without a pick writes nothing";

    click(3, Column::NumberColumn);
    QLineEdit* number = nullptr;
    QTRY_VERIFY((number = grid.findChild<QLineEdit*>()) != nullptr);
    number->selectAll();
    // Typing 123 over the selection stops at two digits.
    QTest::keyClicks(number, "123");
    EXPECT_EQ(number->text(), "12") << "two digits at most";
    number->setText("9");
    QTest::keyClick(number, Qt::Key_Return);
    // The commit after Return is handled from the event queue, so the check polls; 9 is stored as
    // 8.
    QTRY_COMPARE(im[43], 8); // the view commits after the key, from its event queue
    EXPECT_EQ(Number(3), "9");
}

// The grid must really have room to scroll (maximum above 0) for an unmoved bar to prove the wheel
// was ignored.
TEST_F(StructurePageTest, TheWheelDoesNotScroll) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.findChild<SidePager*>()->SetActivePage(&page);
    QApplication::processEvents();
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QPointF at(100, 100);
    // One notch downwards: angle delta -120 on the vertical axis.
    QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(bar->value(), 0);
    // With the bar at its maximum, the row just above the viewport's bottom edge is row 63, input
    // 64.
    bar->setValue(bar->maximum()); // the scroll bar itself still scrolls
    EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 2), 63);
}
