/*
 * Tests for the inputs page, which shows 32 discrete inputs as type buttons and number panels, and
 * the hidden-inputs page, which edits the same type bits for inputs up to 64. A type button click
 * flips one bit in the bytes from 31 on, and the type menu's fill actions set whole ranges. In
 * NAMUR mode, double clicks and the NAMUR fills set marks in the bytes from 482 on. The mode is a
 * workspace flag, not image data, and switching it changes captions, menu items, panel
 * highlighting and the device page's auto receipt box. Widgets are found by object name, so a
 * renamed widget fails these tests.
 */
#include "pages/InputsPage.h"
#include "pages/BottomCaptionBox.h"
#include "pages/DevicePage.h"
#include "pages/HiddenInputsPage.h"
#include "pages/ImageList.h"
#include "support/InputsPageProbe.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Holds both input pages found in the window and a reference to the workspace image they edit.
struct InputsPageTest : MainWindowFixture {
    InputsPage& page = *window.findChild<InputsPage*>();
    HiddenInputsPage& hidden = *window.findChild<HiddenInputsPage*>();
    kev::ConfigImage& im = ws.image;

    // The input rows of the visible page, by their type buttons.
    qsizetype Rows() {
        // The anchored pattern counts numbered type buttons only, leaving out typeFillButton.
        return page.findChildren<QToolButton*>(QRegularExpression("^typeButton\\d+$")).size();
    }
    QToolButton* TypeButton(int input) {
        return page.findChild<QToolButton*>(QString("typeButton%1").arg(input));
    }
    QLabel* Panel(int input) {
        return page.findChild<QLabel*>(QString("numberPanel%1").arg(input));
    }
    bool Marked(int input) {
        // An input is marked when its marker label is not hidden.
        return !page.findChild<QLabel*>(QString("marker%1").arg(input))->isHidden();
    }
    std::vector<int> Bytes(std::size_t from, std::size_t to) {
        // Copies bytes [from, to) as ints, so a failed comparison prints numbers rather than raw
        // characters.
        return std::vector<int>(im.begin() + from, im.begin() + to);
    }
    // Clicks only when the switch differs from on, so asking for the current mode changes nothing.
    void SetNamurMode(bool on) {
        if (window.findChild<QCheckBox*>("namurSwitch")->isChecked() != on)
            window.findChild<QCheckBox*>("namurSwitch")->click();
    }
    void MoveOver(QWidget* w) {
        // A synthetic move with no button pressed, sent straight to w at (3, 3), so hover tracking
        // needs no real cursor.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    bool Highlighted(int input) {
        // A panel counts as highlighted when its Window palette colour is the page's highlight
        // colour.
        return Panel(input)->palette().color(QPalette::Window) == InputsPage::HighlightColour;
    }
    // Lists the visible actions in menu order, with "—" for a separator, so tests compare what the
    // menu offers in each mode.
    std::vector<QString> VisibleMenuItems() {
        std::vector<QString> items;
        for (QAction* a : page.findChild<QMenu*>("typeFillMenu")->actions())
            if (a->isVisible())
                items.push_back(a->isSeparator() ? "—" : a->text());
        return items;
    }
};

} // namespace

// Input 1's button sits at x 28 and its panel at 61; inputs 17 to 32 form a second column at 115
// and 148. Input 16 is at y 331, fifteen 21-pixel rows below input 1 at 16.
TEST_F(InputsPageTest, RowsStandWhereThePageDrawsThem) {
    ASSERT_EQ(Rows(), 32);
    EXPECT_EQ(page.findChild<BottomCaptionBox*>("discreteBox")->geometry(),
              QRect(20, 20, 190, 380));
    EXPECT_EQ(page.findChild<QToolButton*>("typeFillButton")->geometry(), QRect(230, 20, 40, 25));
    EXPECT_EQ(page.findChild<QLabel*>("marker1")->pos(), QPoint(19, 20));
    EXPECT_EQ(TypeButton(1)->geometry(), QRect(28, 16, 32, 22));
    EXPECT_EQ(Panel(1)->geometry(), QRect(61, 16, 26, 21));
    EXPECT_EQ(page.findChild<QLabel*>("marker17")->pos(), QPoint(106, 20));
    EXPECT_EQ(TypeButton(17)->pos(), QPoint(115, 16));
    EXPECT_EQ(Panel(17)->pos(), QPoint(148, 16));
    EXPECT_EQ(TypeButton(16)->pos(), QPoint(28, 331));
    EXPECT_EQ(Panel(32)->text(), "32");
    EXPECT_EQ(page.findChild<BottomCaptionBox*>("discreteBox")->Caption(), " Дискретные ");
    // The caption sits in the middle of the bottom edge.
    const QRect caption = page.findChild<BottomCaptionBox*>("discreteBox")->CaptionRect();
    EXPECT_EQ(caption.bottom(), 379);
    EXPECT_NEAR(caption.center().x(), 95, 1);

    // A second build must delete the old rows, or the counts would double to 64.
    page.CreateInputRows(); // a second build replaces the rows
    EXPECT_EQ(Rows(), 32);
    EXPECT_EQ(page.findChild<BottomCaptionBox*>("discreteBox")->findChildren<QToolButton*>().size(),
              32u);
}

// Input n is bit n - 1 of the bytes from 31 on; a second click restores it.
TEST_F(InputsPageTest, AClickFlipsOneInputsType) {
    // Input n is bit (n - 1) % 8 of byte 31 + (n - 1) / 8: input 9 is bit 0 of byte 32, and input
    // 32 is bit 7 of byte 34, hence 0x80.
    const struct {
        int input;
        std::size_t byte;
        int value;
    } cases[] = {{1, 31, 0x01}, {9, 32, 0x01}, {32, 34, 0x80}};
    for (const auto& c : cases) {
        const kev::ConfigImage before = im;
        TypeButton(c.input)->click();
        EXPECT_EQ(im[c.byte], c.value) << c.input;
        EXPECT_TRUE(ShowsContact(TypeButton(c.input), true)) << c.input;
        TypeButton(c.input)->click();
        EXPECT_EQ(im, before) << c.input;
        EXPECT_TRUE(ShowsContact(TypeButton(c.input), false)) << c.input;
    }
    // Hidden input 41 is bit 0 of byte 31 + 40 / 8 = 36.
    hidden.findChild<QToolButton*>("hiddenTypeButton41")
        ->click(); // the hidden page edits the same bits
    EXPECT_EQ(im[36], 0x01);
}

// " Н.З." covers inputs 1..32, or 1..64 with the Modbus master option, which
// also shows the hidden page's Modbus group and moves its fill button.
TEST_F(InputsPageTest, TypeFillFollowsTheModbusMasterOption) {
    // Bytes 35 to 38 hold inputs 33 to 64; the 0x5A pattern shows whether a fill reaches past
    // input 32.
    std::fill(im.begin() + 35, im.begin() + 39, 0x5A);
    page.findChild<QAction*>("normallyClosedAction")->trigger();
    EXPECT_EQ(Bytes(31, 39), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0x5A, 0x5A, 0x5A}));
    EXPECT_TRUE(ShowsContact(TypeButton(32), true));
    EXPECT_TRUE(hidden.findChild<QGroupBox*>("modbusGroup")->isHidden());
    // Without the Modbus group shown, the hidden page's fill button stands at x 225.
    EXPECT_EQ(hidden.findChild<QToolButton*>("hiddenTypeFillButton")->x(), 225);

    // Turning on the Modbus master option widens the fills to 64 inputs, so Н.Р. then clears all
    // eight bytes.
    window.findChild<DevicePage*>()->findChild<QCheckBox*>("modbusMasterBox")->click();
    EXPECT_FALSE(hidden.findChild<QGroupBox*>("modbusGroup")->isHidden());
    EXPECT_EQ(hidden.findChild<QToolButton*>("hiddenTypeFillButton")->x(), 435);
    page.findChild<QAction*>("normallyOpenAction")->trigger();
    EXPECT_EQ(Bytes(31, 39), std::vector<int>(8, 0));
    EXPECT_TRUE(ShowsContact(hidden.findChild<QToolButton*>("hiddenTypeButton64"), false));

    // A second click turns the option off, hiding the group and moving the button back.
    window.findChild<DevicePage*>()->findChild<QCheckBox*>("modbusMasterBox")->click();
    EXPECT_TRUE(hidden.findChild<QGroupBox*>("modbusGroup")->isHidden());
    EXPECT_EQ(hidden.findChild<QToolButton*>("hiddenTypeFillButton")->x(), 225);
}

TEST_F(InputsPageTest, NamurModeShowsMarksAndWritesNoByte) {
    // Marks for inputs 1 and 32: bit 0 of byte 482 and bit 7 of byte 485.
    im[482] = 0x01;
    im[485] = 0x80;
    page.GetInputNamur2();
    const kev::ConfigImage before = im;
    EXPECT_FALSE(Marked(1)) << "no marker outside NAMUR mode";
    EXPECT_EQ(VisibleMenuItems(), (std::vector<QString>{" Н.Р.", " Н.З."}));
    QTest::mouseDClick(Panel(10), Qt::LeftButton);
    EXPECT_EQ(im, before) << "a double click outside NAMUR mode changes nothing";

    // Auto receipt is switched on before NAMUR mode, so the test can see that the mode disables
    // the box without clearing it.
    window.findChild<DevicePage*>()->findChild<QCheckBox*>("autoReceiptBox")->click();
    SetNamurMode(true);
    EXPECT_EQ(im, before) << "the mode is no data";
    EXPECT_TRUE(ws.NamurMode);
    EXPECT_TRUE(Marked(1));
    EXPECT_TRUE(Marked(32));
    EXPECT_FALSE(Marked(2));
    EXPECT_EQ(page.findChild<BottomCaptionBox*>("discreteBox")->Caption(), " Дискретные + NAMUR ");
    EXPECT_EQ(hidden.findChild<QGroupBox*>("discreteGroup")->title(), " Дискретные + NAMUR ");
    EXPECT_EQ(VisibleMenuItems(),
              (std::vector<QString>{" Н.Р.", " Н.З.", "—", "Сухой контакт", "NAMUR"}));
    DevicePage& dev = *window.findChild<DevicePage*>();
    EXPECT_FALSE(dev.findChild<QCheckBox*>("autoReceiptBox")->isEnabled());
    EXPECT_TRUE(dev.findChild<QCheckBox*>("autoReceiptBox")->isChecked())
        << "disabled, not cleared";
    // Index 2 of the receipt list stores 15 in byte 6, even while auto receipt is disabled.
    dev.findChild<QComboBox*>("receiptTimeoutList")->setCurrentIndex(2);
    dev.SetDevConfig();
    EXPECT_EQ(im[6], 15) << "its time-out is still stored";

    SetNamurMode(false);
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(dev.findChild<QCheckBox*>("autoReceiptBox")->isEnabled());
    EXPECT_EQ(page.findChild<BottomCaptionBox*>("discreteBox")->Caption(), " Дискретные ");
}

// Input 10 is bit 1 of byte 483; the fills cover all 32 discrete inputs.
TEST_F(InputsPageTest, MarksFromDoubleClicksAndFills) {
    SetNamurMode(true);
    // Input 10 is bit 1 of byte 483, so one double click sets 0x02 there and a second clears it.
    QTest::mouseDClick(Panel(10), Qt::LeftButton);
    EXPECT_EQ(Bytes(482, 486), (std::vector<int>{0, 0x02, 0, 0}));
    EXPECT_TRUE(Marked(10));
    QTest::mouseDClick(Panel(10), Qt::LeftButton);
    EXPECT_EQ(Bytes(482, 486), std::vector<int>(4, 0));
    EXPECT_FALSE(Marked(10));

    // The NAMUR fill sets bytes 482 to 485 and leaves 486 and 487 at zero.
    page.findChild<QAction*>("namurAction")->trigger();
    EXPECT_EQ(Bytes(482, 488), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    for (int input = 1; input <= 32; ++input)
        EXPECT_TRUE(Marked(input)) << input;
    // The hidden page's panel shows the mark as " N" and widens from 26 to 35 pixels; the
    // dry-contact fill restores both.
    EXPECT_EQ(hidden.findChild<QLabel*>("hiddenNumberPanel5")->text(), "5 N");
    EXPECT_EQ(hidden.findChild<QLabel*>("hiddenNumberPanel5")->width(), 35);
    page.findChild<QAction*>("dryContactAction")->trigger();
    EXPECT_EQ(Bytes(482, 486), std::vector<int>(4, 0));
    EXPECT_FALSE(Marked(5));
    EXPECT_EQ(hidden.findChild<QLabel*>("hiddenNumberPanel5")->text(), "5");
    EXPECT_EQ(hidden.findChild<QLabel*>("hiddenNumberPanel5")->width(), 26);
}

// "Новая" resets the marks only in NAMUR mode, where block 10 travels.
TEST_F(InputsPageTest, NewConfigurationClearsMarksOnlyInNamurMode) {
    // Outside NAMUR mode the new configuration clears the type bits in byte 31 but keeps the marks
    // in byte 482.
    im[31] = 0xFF;
    im[482] = 0x0F;
    // Queued answers for any save prompts the two new-configuration clicks raise, so neither
    // blocks.
    dialogs.saveAnswers = {Dialogs::Answer::No, Dialogs::Answer::No};
    window.findChild<QToolButton*>("newButton")->click();
    EXPECT_EQ(im[31], 0);
    EXPECT_EQ(im[482], 0x0F);
    EXPECT_TRUE(ShowsContact(TypeButton(1), false));
    SetNamurMode(true);
    window.findChild<QToolButton*>("newButton")->click();
    EXPECT_EQ(im[482], 0);
    EXPECT_FALSE(Marked(1));
}

// Highlighting only happens in NAMUR mode, and HoveredPanel follows the hovered panel.
TEST_F(InputsPageTest, HighlightFollowsTheMouseInNamurMode) {
    MoveOver(Panel(3));
    EXPECT_FALSE(Highlighted(3)) << "no highlight outside NAMUR mode";

    SetNamurMode(true);
    MoveOver(Panel(3));
    EXPECT_TRUE(Highlighted(3));
    MoveOver(Panel(4));
    EXPECT_FALSE(Highlighted(3));
    EXPECT_TRUE(Highlighted(4));
    // A panel losing the highlight returns to the page's Button colour.
    EXPECT_EQ(Panel(3)->palette().color(QPalette::Window), page.palette().color(QPalette::Button));

    // A Leave on the box keeps the highlight; only moving onto another widget in the box, here a
    // type button, clears it and resets HoveredPanel.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page.findChild<BottomCaptionBox*>("discreteBox"), &leave);
    EXPECT_TRUE(Highlighted(4)) << "leaving the box keeps it";
    MoveOver(TypeButton(4));
    EXPECT_FALSE(Highlighted(4));
    EXPECT_EQ(page.HoveredPanel, nullptr);

    // Moving onto the box itself, off any panel, also clears the highlight.
    MoveOver(Panel(7));
    MoveOver(page.findChild<BottomCaptionBox*>("discreteBox"));
    EXPECT_FALSE(Highlighted(7));

    MoveOver(Panel(8));
    // Turning the mode off clears the highlight on the panel under the mouse.
    SetNamurMode(false);
    EXPECT_FALSE(Highlighted(8)) << "no panel stays highlighted once the mode is off";

    SetNamurMode(true);
    MoveOver(Panel(9));
    // Deleting the rows while a panel is hovered must reset HoveredPanel, since that panel is
    // gone; the rows are rebuilt afterwards so the page is whole again.
    page.DeleteInputRows();
    EXPECT_EQ(page.HoveredPanel, nullptr);
    page.CreateInputRows();
}

// The page must be shown and active for the menu to open at the button's real position.
TEST_F(InputsPageTest, BothFillButtonsDropTheMenuBelowThemselves) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.findChild<SidePager*>()->SetActivePage(&page);
    QApplication::processEvents();
    // A left click and a context-menu request must both drop the menu at the button's bottom-left
    // corner.
    for (bool right : {false, true}) {
        if (right)
            emit page.findChild<QToolButton*>("typeFillButton")->customContextMenuRequested({5, 5});
        else
            page.findChild<QToolButton*>("typeFillButton")->click();
        EXPECT_TRUE(page.findChild<QMenu*>("typeFillMenu")->isVisible()) << right;
        EXPECT_EQ(page.findChild<QMenu*>("typeFillMenu")->pos(),
                  page.findChild<QToolButton*>("typeFillButton")->mapToGlobal(QPoint(0, 25)));
        page.findChild<QMenu*>("typeFillMenu")->hide();
    }
}

// An opened file shows its types on both pages and, in NAMUR mode, its marks.
TEST_F(InputsPageTest, AnOpenedFileIsShown) {
    QTemporaryDir dir;
    kev::ConfigImage file = im;
    // 0x05 sets bits 0 and 2, so inputs 1 and 3 are normally closed; bytes 482 and 485 mark inputs
    // 1 and 32.
    file[31] = 0x05;
    file[482] = 0x01;
    file[485] = 0x80;
    SaveImage(file, dir.filePath("t.cfg"));
    SetNamurMode(true);
    dialogs.fileNames = {dir.filePath("t.cfg")};
    window.findChild<QToolButton*>("openButton")->click();
    // Opening must raise no dialog; if one appears, its text is printed with the failure.
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
    EXPECT_TRUE(ws.NamurMode) << "opening a file keeps the mode";
    // Each of the first eight inputs must show its type on both pages: closed for 1 and 3, open
    // for the rest.
    for (int input = 1; input <= 8; ++input) {
        const bool closed = input == 1 || input == 3;
        EXPECT_EQ(ShowsContact(TypeButton(input), closed), true) << input;
        EXPECT_EQ(
            ShowsContact(hidden.findChild<QToolButton*>(QString("hiddenTypeButton%1").arg(input)),
                         closed),
            true)
            << input;
    }
    EXPECT_TRUE(Marked(1));
    EXPECT_TRUE(Marked(32));
    EXPECT_FALSE(Marked(2));
}
