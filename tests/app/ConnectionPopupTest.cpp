// The connection pop-up: its controls, how it opens and closes, what it connects to.

#include "app/ConnectionPopup.h"
#include "app/MainWindow.h"
#include "base/UserError.h"
#include "link/PortAnnouncements.h"
#include "pages/SystemPage.h"
#include "support/MainWindowFixture.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

using namespace kev;

namespace {

// Collects the shown texts of the items. The port tests read itemData instead, which holds the
// bare port name without the simulator suffix.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The pop-up is made with the window; the simulators it lists must run before.
struct ConnectionPopupTest : ::testing::Test {
    // The announcements member is built before this body runs, so its path exists when KEV_SIM_DIR
    // is pointed at it.
    ConnectionPopupTest() { ::setenv("KEV_SIM_DIR", announcements.path.c_str(), 1); }
    // The variable is unset so that a later test cannot pick up a directory that TempDir has
    // removed.
    ~ConnectionPopupTest() override { ::unsetenv("KEV_SIM_DIR"); }

    // The window is built here, after any simulators the test has announced, because the pop-up
    // fills its port list when it is made. The window is also shown and exposed before the test
    // clicks on it.
    std::unique_ptr<MainWindow> MakeWindow() {
        auto w = std::make_unique<MainWindow>(doc, dialogs, link);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Opens the pop-up with a click on linkButton, as a user would. The tests that send keys
    // depend on the pop-up being the active window, so this waits for that too.
    void Open(MainWindow& w) {
        QTest::mouseClick(w.findChild<QToolButton*>("linkButton"), Qt::LeftButton);
        ASSERT_TRUE(w.findChild<ConnectionPopup*>()->isVisible());
        // Not qWaitForWindowActive: a tool window may count as active with its parent.
        ASSERT_TRUE(QTest::qWaitFor(
            [&w] { return QApplication::activeWindow() == w.findChild<ConnectionPopup*>(); }));
    }

    // Members are initialised in declaration order. ws must come before doc, which is built from
    // it, and announcements must exist before the constructor body reads its path.
    TempDir announcements;
    Workspace ws;
    Document doc{ws};
    ScriptedDialogs dialogs;
    TModbus link;
};

} // namespace

TEST_F(ConnectionPopupTest, ControlsAndInitialChoices) {
    const auto w = MakeWindow();
    ConnectionPopup& p = *w->findChild<ConnectionPopup*>();
    // The size is checked exactly, so any change in layout fails this test.
    EXPECT_EQ(p.size(), QSize(175, 226));
    EXPECT_EQ(p.findChild<QLabel*>("portLabel")->text(), "COM-порт");
    EXPECT_EQ(p.findChild<QLabel*>("speedLabel")->text(), "Скорость");
    EXPECT_TRUE(p.findChild<QLabel*>("portLabel")->font().bold());
    EXPECT_EQ(p.findChild<QGroupBox*>("stopBitsGroup")->title(), " Стоп-биты");
    EXPECT_EQ(p.findChild<QGroupBox*>("parityGroup")->title(), " Паритет ");
    // The spaces inside the item texts are part of what is compared, so the widths of the speed
    // labels are fixed.
    EXPECT_EQ(Items(p.findChild<QComboBox*>("speedList")),
              (QStringList{"9600     бод", "14400   бод", "19200   бод", "28800   бод",
                           "38400   бод", "57600   бод", "115200 бод"}));
    // Index 0, the first item, is the speed the pop-up starts with.
    EXPECT_EQ(p.findChild<QComboBox*>("speedList")->currentIndex(), 0);
    EXPECT_TRUE(p.findChild<QComboBox*>("portList")->isEditable()) << "a device path can be typed";
    // Each tuple holds a radio button, its expected label and whether it starts checked. Two stop
    // bits and no parity are the defaults.
    for (auto [radio, text, checked] :
         {std::tuple{p.findChild<QRadioButton*>("twoStopBitsButton"), "Два", true},
          {p.findChild<QRadioButton*>("oneStopBitButton"), "Один", false},
          {p.findChild<QRadioButton*>("noParityButton"), "Отсутствует", true},
          {p.findChild<QRadioButton*>("evenParityButton"), "Четный", false},
          {p.findChild<QRadioButton*>("oddParityButton"), "Нечетный", false}}) {
        EXPECT_EQ(radio->text(), text);
        EXPECT_EQ(radio->isChecked(), checked) << text;
    }
    // The defaults map to 9600 baud, two stop bits and no parity.
    const LinkSettings s = p.Settings();
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.stopBits, TwoStopBits);
    EXPECT_EQ(s.parity, Parity::None);
    // The pop-up is created together with the window but stays hidden until it is opened.
    EXPECT_FALSE(p.isVisible());
}

TEST_F(ConnectionPopupTest, ChoicesMapToTheLineSettings) {
    const auto w = MakeWindow();
    ConnectionPopup& p = *w->findChild<ConnectionPopup*>();
    // The speeds are listed in the same order as speedList, so index i must give bauds[i]. For
    // example, index 6 gives 115200.
    const int bauds[] = {9600, 14400, 19200, 28800, 38400, 57600, 115200};
    for (int i = 0; i < 7; ++i) {
        p.findChild<QComboBox*>("speedList")->setCurrentIndex(i);
        EXPECT_EQ(p.Settings().baudRate, bauds[i]);
    }
    // The stop-bit and parity buttons are each exclusive within their group. Checking even parity
    // after odd must leave only Even.
    p.findChild<QRadioButton*>("oneStopBitButton")->setChecked(true);
    EXPECT_EQ(p.Settings().stopBits, OneStopBit);
    p.findChild<QRadioButton*>("oddParityButton")->setChecked(true);
    EXPECT_EQ(p.Settings().parity, Parity::Odd);
    p.findChild<QRadioButton*>("evenParityButton")->setChecked(true);
    EXPECT_EQ(p.Settings().parity, Parity::Even);
}

// Simulators running when the program starts are listed with the machine's ports, sorted.
TEST_F(ConnectionPopupTest, RunningSimulatorsAreListedFirstComeSorted) {
    // The simulators are announced in reverse order (second, then first), so a sorted list cannot
    // simply come from the order of announcement.
    SimulatedPanel first, second;
    AnnouncePort(second.server.PortName());
    AnnouncePort(first.server.PortName());
    const auto w = MakeWindow();
    QStringList ports;
    // itemData holds the bare port name for each entry, including the machine's own ports.
    for (int i = 0;
         i < w->findChild<ConnectionPopup*>()->findChild<QComboBox*>("portList")->count(); ++i)
        ports << w->findChild<ConnectionPopup*>()
                     ->findChild<QComboBox*>("portList")
                     ->itemData(i)
                     .toString();
    EXPECT_TRUE(ports.contains(QString::fromStdString(first.server.PortName())));
    EXPECT_TRUE(ports.contains(QString::fromStdString(second.server.PortName())));
    // A simulator says what it is beside its name.
    const QStringList texts =
        Items(w->findChild<ConnectionPopup*>()->findChild<QComboBox*>("portList"));
    EXPECT_TRUE(texts.contains(QString::fromStdString(first.server.PortName()) + "  —  симулятор"))
        << texts.join(" | ").toStdString();
    // The order checked is the byte order of the std::string forms of the names.
    QStringList sorted = ports;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toStdString() < b.toStdString(); });
    EXPECT_EQ(ports, sorted);
    // The first entry of the sorted list is the one chosen at start.
    EXPECT_EQ(w->findChild<ConnectionPopup*>()->findChild<QComboBox*>("portList")->currentIndex(),
              0);
}

// Guards against a port list frozen at start: a simulator started later is listed
// when the pop-up opens, the choice is kept, and a typed name or path is the port.
TEST_F(ConnectionPopupTest, ThePortListIsFreshAtEveryOpenAndTakesATypedPort) {
    SimulatedPanel first, later;
    AnnouncePort(first.server.PortName());
    const auto w = MakeWindow();
    ConnectionPopup& p = *w->findChild<ConnectionPopup*>();
    const QString laterPort = QString::fromStdString(later.server.PortName());
    // later has not been announced when the window is built, so findData returns -1.
    EXPECT_EQ(p.findChild<QComboBox*>("portList")->findData(laterPort), -1);
    // SelectPort returns false when the port is not in the list, so the test stops if the chosen
    // port is missing.
    ASSERT_TRUE(p.SelectPort(first.server.PortName()));
    AnnouncePort(later.server.PortName());
    Open(*w);
    EXPECT_GE(p.findChild<QComboBox*>("portList")->findData(laterPort), 0);
    EXPECT_EQ(p.PortName(), first.server.PortName()) << "the choice survives the refresh";
    // The pop-up is closed, so the next Open shows it again rather than toggling it shut.
    p.close();

    // Each pair holds the typed text and the port it must yield. The path is kept as typed,
    // surrounding spaces are trimmed, and a pasted simulator entry loses its "  —  симулятор"
    // suffix.
    const std::pair<QString, std::string> typed[] = {
        {"/dev/ttyUSB7", "/dev/ttyUSB7"},
        {" ttyACM3 ", "ttyACM3"},
        {laterPort + "  —  симулятор", later.server.PortName()},
    };
    for (const auto& [text, port] : typed) {
        p.findChild<QComboBox*>("portList")->setEditText(text);
        EXPECT_EQ(p.PortName(), port) << text.toStdString();
        Open(*w);
        EXPECT_EQ(p.PortName(), port) << "kept when the list is refreshed";
        p.close();
    }
}

TEST_F(ConnectionPopupTest, HangsUnderItsButtonAndClosesKeepingTheChoices) {
    const auto w = MakeWindow();
    ConnectionPopup& p = *w->findChild<ConnectionPopup*>();
    // The keys are cast to int so that the initializer list has one element type. Return, Escape
    // and Enter must each close the pop-up.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(key);
        Open(*w);
        // The pop-up's top-left corner sits at the button's bottom-left corner, mapped to global
        // coordinates. The -1 makes the two share the button's last row of pixels.
        EXPECT_EQ(p.pos(), w->findChild<QToolButton*>("linkButton")
                               ->mapToGlobal(QPoint(
                                   0, w->findChild<QToolButton*>("linkButton")->height() - 1)));
        EXPECT_FALSE(w->findChild<QToolButton*>("linkButton")->autoRaise())
            << "drawn raised while open";
        // On opening, focus goes to portList, so the key below reaches the pop-up through that
        // widget.
        EXPECT_EQ(QApplication::focusWidget(), p.findChild<QComboBox*>("portList"));
        p.findChild<QComboBox*>("speedList")->setCurrentIndex(4);
        p.findChild<QRadioButton*>("oddParityButton")->setChecked(true);
        // The key is sent to whichever widget has focus. Escape closes the pop-up the same way
        // Return does, with the changed choices kept.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        EXPECT_FALSE(p.isVisible());
        EXPECT_TRUE(w->findChild<QToolButton*>("linkButton")->autoRaise());
        EXPECT_EQ(p.findChild<QComboBox*>("speedList")->currentIndex(), 4) << "no cancel";
        EXPECT_TRUE(p.findChild<QRadioButton*>("oddParityButton")->isChecked());
    }
}

// Guards against a pop-up that outlives the focus: activating the main window, as
// the window system does on a click there, closes it with the choices kept; its
// button closes it again, and the menu item opens it too.
TEST_F(ConnectionPopupTest, LosingActivationClosesIt) {
    const auto w = MakeWindow();
    Open(*w);
    w->findChild<ConnectionPopup*>()
        ->findChild<QRadioButton*>("oneStopBitButton")
        ->setChecked(true);
    // Activation is asynchronous, so the test waits for the pop-up to hide rather than checking at
    // once.
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->findChild<ConnectionPopup*>()->isVisible(); }));
    EXPECT_TRUE(w->findChild<ConnectionPopup*>()
                    ->findChild<QRadioButton*>("oneStopBitButton")
                    ->isChecked());
    EXPECT_TRUE(w->findChild<QToolButton*>("linkButton")->autoRaise());

    // In the false case, a click on the button while the pop-up is open must close it. In the true
    // case, the activation has already closed the pop-up, and the click that follows it must not
    // open it again.
    for (bool activationFirst : {false, true}) {
        SCOPED_TRACE(activationFirst);
        Open(*w);
        QToolButton* button = w->findChild<QToolButton*>("linkButton");
        if (activationFirst) { // as a window system does when the pointer presses the button
            // The pointer is placed over the button, as it would be during a real press, before
            // the main window is activated.
            QCursor::setPos(button->mapToGlobal(button->rect().center()));
            w->activateWindow();
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !w->findChild<ConnectionPopup*>()->isVisible(); }));
        }
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(w->findChild<ConnectionPopup*>()->isVisible()) << "the button toggles it";
        // The pointer is moved away, so the next round starts with it off the button.
        QCursor::setPos(0, 0);
    }

    // The menu action opens the same pop-up, with the stop-bit choice made earlier still in place.
    w->findChild<QAction*>("linkAction")->trigger();
    EXPECT_TRUE(w->findChild<ConnectionPopup*>()->isVisible());
    EXPECT_TRUE(
        w->findChild<ConnectionPopup*>()->findChild<QRadioButton*>("oneStopBitButton")->isChecked())
        << "shown again as left";
    w->findChild<ConnectionPopup*>()->close();
}

// Connect takes the chosen port and the toolbar's address; the link reports to linkStatus.
TEST_F(ConnectionPopupTest, ConnectsWithTheChosenSettings) {
    // The simulated panel is of family 1 and answers at address 12. Typing 12 in the toolbar below
    // matches it.
    sim::PanelState state;
    state.family = 1;
    state.address = 12;
    SimulatedPanel panel(state);
    AnnouncePort(panel.server.PortName());
    const auto w = MakeWindow();
    ConnectionPopup& p = *w->findChild<ConnectionPopup*>();
    ASSERT_TRUE(p.SelectPort(panel.server.PortName()));
    // Index 6 is 115200 baud, the last of the speeds.
    p.findChild<QComboBox*>("speedList")->setCurrentIndex(6);
    w->findChild<QLineEdit*>("deviceAddressField")->setText("12");
    // The family the panel reports comes back through the result of Connect.
    EXPECT_EQ(p.Connect(true).family, 1);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(w->findChild<SystemPage*>()->findChild<QLabel*>("linkStatus")->text(), "10")
        << "bytes of the device information";
    EXPECT_TRUE(p.Disconnect());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(p.Disconnect()) << "harmless when closed";

    // No panel answers at address 13, so Connect raises UserError and linkStatus shows the receive
    // failure.
    w->findChild<QLineEdit*>("deviceAddressField")->setText("13");
    EXPECT_THROW(p.Connect(true), UserError);
    EXPECT_EQ(w->findChild<SystemPage*>()->findChild<QLabel*>("linkStatus")->text(), "Сбой приема");
    // The line is closed, so the fixture tears down with no open port.
    p.Disconnect();
}

// Guards against Enter or Escape in an open drop-down list closing the whole
// pop-up: the list closes (Enter picks its item), the pop-up stays.
TEST_F(ConnectionPopupTest, KeysInAnOpenListCloseOnlyTheList) {
    // Two simulators make sure portList holds at least two items, so Key_Down has a second entry
    // to move to.
    SimulatedPanel one, two;
    AnnouncePort(one.server.PortName());
    AnnouncePort(two.server.PortName());
    const auto w = MakeWindow();
    ConnectionPopup& p = *w->findChild<ConnectionPopup*>();
    for (QComboBox* box :
         {p.findChild<QComboBox*>("portList"), p.findChild<QComboBox*>("speedList")}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + std::to_string(key));
            Open(*w);
            // Each round starts at index 0, so Key_Down always moves to index 1.
            box->setCurrentIndex(0);
            box->showPopup();
            QWidget* list = box->view();
            ASSERT_TRUE(list->isVisible());
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, key);
            EXPECT_FALSE(list->isVisible());
            // Return takes the highlighted item (index 1). Escape leaves the index at 0.
            EXPECT_EQ(box->currentIndex(), key == Qt::Key_Return ? 1 : 0);
            EXPECT_TRUE(p.isVisible());
            p.close();
        }
    }
}
