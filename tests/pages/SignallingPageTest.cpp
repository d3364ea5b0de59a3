/*
 * Checks the signalling page, where window n keeps its kind in image byte 106+n (107..138) and is
 * drawn as a coloured tile on a normal and a wide front. Kinds change by left clicks on a tile, by
 * the menu opened on a tile and by a fill menu for all 32. GetDispSettings redraws both fronts
 * from the image after a test writes bytes itself, and the device page's variant choice decides
 * which front the stack shows.
 */
#include "pages/SignallingPage.h"
#include "pages/DevicePage.h"
#include "pages/WindowTile.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Kinds 0..4 are drawn grey, lime, yellow, red and orange; other values are drawn white, and
// Magenta is never used below.
const QColor Lime(0, 255, 0), Yellow(255, 255, 0), Red(255, 0, 0), Grey(224, 224, 224),
    Orange(255, 165, 0), Magenta(255, 0, 255);

struct SignallingPageTest : MainWindowFixture {
    SignallingPage& page = *window.findChild<SignallingPage*>();
    kev::ConfigImage& im = ws.image;

    WindowTile* Tile(int window) {
        return page.findChild<WindowTile*>(QString("normalTile%1").arg(window));
    }
    // Every tile of one front: "normalTile" or "wideTile".
    QList<WindowTile*> Tiles(const QString& front) {
        // The anchored pattern matches only the front name followed by digits.
        return page.findChildren<WindowTile*>(QRegularExpression("^" + front + "\\d+$"));
    }
    std::vector<int> Bytes(std::size_t from, std::size_t to) {
        return std::vector<int>(im.begin() + from, im.begin() + to);
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // page's variant handling.
    void PickVariant(const QString& name) {
        DevicePage& dev = *window.findChild<DevicePage*>();
        const int row = dev.findChild<QComboBox*>("variantList")->findText(name);
        dev.findChild<QComboBox*>("variantList")->setCurrentIndex(row);
        emit dev.findChild<QComboBox*>("variantList")->activated(row);
    }
    // isHidden is used because isVisible stays false while the window itself is not shown.
    int VisibleWideTiles() {
        int shown = 0;
        for (WindowTile* t : Tiles("wideTile"))
            shown += !t->isHidden();
        return shown;
    }
};

} // namespace

// Normal tiles sit 8 to a row: tile n is at column (n-1)%8 and row (n-1)/8, so tile 32 is at x
// 29+60*7 and y 30+30*3. Wide tiles are 120 wide, 4 to a row, so tile 24 is at column 3, row 5.
TEST_F(SignallingPageTest, NewConfigurationShowsTheNormalFrontAllLime) {
    EXPECT_EQ(Bytes(107, 139), std::vector<int>(32, 1));
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->currentWidget(),
              page.findChild<QWidget*>("normalFront"));
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->height(), 160);
    EXPECT_EQ(page.findChild<QWidget*>("legendPanel")->y(), 160);
    for (WindowTile* t : Tiles("normalTile"))
        EXPECT_EQ(t->Colour(), Lime) << t->Tag();
    EXPECT_EQ(Tile(1)->geometry(), QRect(29, 30, 60, 28));
    EXPECT_EQ(Tile(32)->geometry(), QRect(29 + 60 * 7, 30 + 30 * 3, 60, 28));
    EXPECT_EQ(page.findChild<WindowTile*>("wideTile24")->geometry(),
              QRect(29 + 120 * 3, 30 + 30 * 5, 120, 28));
    EXPECT_EQ(page.findChild<QToolButton*>("kindsFillButton")->geometry(), QRect(229, 10, 40, 25));
    EXPECT_EQ(page.palette().color(QPalette::Window), QColor(242, 242, 242));
}

// Each press of the left button steps 1 → 2 → 3 → 0 → 1; from 4 on it goes to 0.
TEST_F(SignallingPageTest, LeftClicksCycleTheKinds) {
    // Tile 5 starts at kind 1 in byte 111, so four clicks run the cycle once and end where they
    // began.
    const std::pair<int, QColor> steps[] = {{2, Yellow}, {3, Red}, {0, Grey}, {1, Lime}};
    for (const auto& [value, colour] : steps) {
        QTest::mouseClick(Tile(5), Qt::LeftButton);
        EXPECT_EQ(im[111], value);
        EXPECT_EQ(Tile(5)->Colour(), colour) << value;
    }
    // A double click arrives as press, release, double click, release: two steps.
    QTest::mouseClick(Tile(5), Qt::LeftButton);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(5, 5),
                       Tile(5)->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(Tile(5), &second);
    QTest::mouseRelease(Tile(5), Qt::LeftButton);
    EXPECT_EQ(im[111], 3);
    QTest::mouseClick(Tile(5), Qt::RightButton);
    EXPECT_EQ(im[111], 3) << "only the left button steps";

    // Pressed follows the left button while it is held and clears on release.
    QTest::mousePress(Tile(6), Qt::LeftButton);
    EXPECT_TRUE(Tile(6)->Pressed()) << "looks pressed while held";
    QTest::mouseRelease(Tile(6), Qt::LeftButton);
    EXPECT_FALSE(Tile(6)->Pressed());
    // A right click while the left button is held opens the menu, which takes the release.
    QTest::mousePress(Tile(6), Qt::LeftButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                           Tile(6)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Tile(6), &menu);
    page.findChild<QMenu*>("windowKindMenu")->hide();
    EXPECT_FALSE(Tile(6)->Pressed());

    // Byte 112 holds 4 (orange) and byte 113 an unknown 9; the caption shows the value on both
    // fronts and the byte stays 9.
    im[112] = 4;
    im[113] = 9; // no kind: white with its value, kept until changed
    page.GetDispSettings();
    EXPECT_EQ(page.findChild<WindowTile*>("normalTile6")->Colour(), Orange);
    EXPECT_EQ(page.findChild<WindowTile*>("normalTile7")->Colour(), QColor(Qt::white));
    EXPECT_EQ(page.findChild<WindowTile*>("normalTile7")->Caption(), "7 (9)");
    EXPECT_EQ(page.findChild<WindowTile*>("wideTile7")->Caption(), "7 (9)");
    EXPECT_EQ(im[113], 9);
    // From 4 and from 9 a click stores 0, and the caption drops the value.
    QTest::mouseClick(page.findChild<WindowTile*>("normalTile6"), Qt::LeftButton);
    QTest::mouseClick(page.findChild<WindowTile*>("normalTile7"), Qt::LeftButton);
    EXPECT_EQ(im[112], 0);
    EXPECT_EQ(im[113], 0);
    EXPECT_EQ(page.findChild<WindowTile*>("normalTile7")->Caption(), "7");
}

TEST_F(SignallingPageTest, MenusListTheKindsInTheirOrder) {
    const std::vector<QString> windowItems{"Индикация",         "Предупред.", "Аварийная",
                                           "Отсутствует",       "—",          "Обратная предупред.",
                                           "Обратная аварийная"};
    const std::vector<QString> fillItems{
        "Индикация", "Предупредит.",        "Аварийная",         "Отсутствует",
        "—",         "Обратная предупред.", "Обратная аварийная"};
    // Separators are listed as "—". Both menus list the same kinds and differ only in one
    // abbreviation; every entry starting with "Обратная" must be disabled.
    for (auto [menu, expected] : {std::pair{page.findChild<QMenu*>("windowKindMenu"), windowItems},
                                  std::pair{page.findChild<QMenu*>("kindsFillMenu"), fillItems}}) {
        std::vector<QString> items;
        for (QAction* a : menu->actions()) {
            items.push_back(a->isSeparator() ? "—" : a->text());
            if (!a->isSeparator()) {
                EXPECT_EQ(a->isEnabled(), !a->text().startsWith("Обратная"))
                    << a->text().toStdString();
            }
        }
        EXPECT_EQ(items, expected);
    }
    // The choice changes the tile the menu was opened on, and only that tile.
    page.MenuTile = page.findChild<WindowTile*>("normalTile12");
    page.findChild<QMenu*>("windowKindMenu")->actions()[2]->trigger(); // "Аварийная"
    EXPECT_EQ(im[118], 3);
    EXPECT_EQ(page.findChild<WindowTile*>("normalTile12")->Colour(), Red);
    EXPECT_EQ(page.findChild<WindowTile*>("wideTile12")->Colour(), Lime)
        << "the other front follows at the next refresh";
    EXPECT_EQ(im[117], 1);
    page.MenuTile = page.findChild<WindowTile*>("normalTile1");
    page.findChild<QMenu*>("windowKindMenu")->actions()[3]->trigger(); // "Отсутствует" stores 0
    EXPECT_EQ(im[107], 0);

    // Unlike the tile menu, the fill menu writes all 32 bytes and recolours the wide front too.
    page.findChild<QMenu*>("kindsFillMenu")->actions()[3]->trigger(); // "Отсутствует" for all 32
    EXPECT_EQ(Bytes(107, 139), std::vector<int>(32, 0));
    for (WindowTile* t : Tiles("wideTile"))
        EXPECT_EQ(t->Colour(), Grey);
    page.findChild<QMenu*>("kindsFillMenu")->actions()[1]->trigger();
    EXPECT_EQ(Bytes(107, 139), std::vector<int>(32, 2));
}

// The variant's window count picks the front; the kinds of every window stay.
TEST_F(SignallingPageTest, TheVariantPicksTheFront) {
    // Window 29 is beyond the 24 tiles of the largest wide front, so its kind must survive
    // switching fronts and back.
    im[135] = 3; // window 29, which no wide front shows
    page.GetDispSettings();
    // "КЕВ-07-06" shows 24 wide tiles and makes the stack 218 high, with the legend moved right
    // below it.
    PickVariant("КЕВ-07-06");
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->currentWidget(),
              page.findChild<QWidget*>("wideFront"));
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->height(), 218);
    EXPECT_EQ(page.findChild<QWidget*>("legendPanel")->y(), 218);
    EXPECT_EQ(VisibleWideTiles(), 24);
    // "КЕВ-07-02" keeps the wide front but shows 16 tiles in a 160-high stack.
    PickVariant("КЕВ-07-02");
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->currentWidget(),
              page.findChild<QWidget*>("wideFront"));
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->height(), 160);
    EXPECT_EQ(VisibleWideTiles(), 16);
    PickVariant("КЕВ-07");
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->currentWidget(),
              page.findChild<QWidget*>("normalFront"));
    EXPECT_EQ(im[135], 3);
    EXPECT_EQ(page.findChild<WindowTile*>("normalTile29")->Colour(), Red);

    // Byte 2 is written again after the pick, so GetDispSettings sees 20 whatever the pick stored;
    // the front and height from the last pick must stay.
    im[2] = 20; // a count no front has: the front stays as it is
    PickVariant("КЕВ-07-06");
    im[2] = 20;
    page.GetDispSettings();
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->currentWidget(),
              page.findChild<QWidget*>("wideFront"));
    EXPECT_EQ(page.findChild<QStackedWidget*>("frontStack")->height(), 218);
}
