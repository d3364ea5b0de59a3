// What the program remembers from one start to the next: the connection
// choices, the device address, where the window and the exchange log stood.

#include "app/ConnectionPopup.h"
#include "app/ExchangeLogWindow.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Start : ProgramStart {
    ConnectionPopup& Popup() { return *window.findChild<ConnectionPopup*>(); }
    template <typename T> T* In(const char* name) { return Popup().findChild<T*>(name); }
};

} // namespace

// Guards against choices that are lost at the end of a run, and against a
// remembered port that is gone being swapped for whatever the list offers.
TEST(RememberedSettings, ComeBackAtTheNextStart) {
    QSettings().clear();
    QPoint place;
    QSize logSize;
    {
        Start first;
        first.In<QComboBox>("portList")->setEditText("/dev/ttyUSB-gone");
        first.In<QComboBox>("speedList")->setCurrentIndex(5); // 57600
        first.In<QRadioButton>("oneStopBitButton")->click();
        first.In<QRadioButton>("oddParityButton")->click();
        first.window.findChild<QLineEdit*>("deviceAddressField")->setText("42");
        first.window.show();
        first.window.move(140, 90);
        place = first.window.pos();
        first.window.findChild<QAction*>("logAction")->trigger();
        auto* log = first.window.findChild<ExchangeLogWindow*>();
        log->resize(520, 310);
        logSize = log->size(); // left open, as "Выход" leaves it
    }
    Start next;
    const kev::LinkSettings chosen = next.Popup().Settings();
    EXPECT_EQ(chosen.port, "/dev/ttyUSB-gone");
    EXPECT_EQ(next.In<QComboBox>("portList")->currentText(), "/dev/ttyUSB-gone");
    EXPECT_EQ(next.In<QComboBox>("speedList")->currentText(), "57600   бод");
    EXPECT_TRUE(next.In<QRadioButton>("oneStopBitButton")->isChecked());
    EXPECT_TRUE(next.In<QRadioButton>("oddParityButton")->isChecked());
    EXPECT_EQ(next.window.findChild<QLineEdit*>("deviceAddressField")->text(), "42");
    next.window.show();
    EXPECT_EQ(next.window.pos(), place);
    next.window.findChild<QAction*>("logAction")->trigger();
    EXPECT_EQ(next.window.findChild<ExchangeLogWindow*>()->size(), logSize);
}

// Guards against --port losing to the remembered port (make run names its own
// simulator's port), and against it taking the place of the user's own port.
TEST(RememberedSettings, APortNamedAtStartIsForThatRunOnly) {
    QSettings().setValue("connection/port", "/dev/ttyUSB7");
    {
        Start start;
        start.window.ChoosePort("/dev/pts/99");
        EXPECT_EQ(start.Popup().Settings().port, "/dev/pts/99");
    }
    Start next;
    EXPECT_EQ(next.Popup().Settings().port, "/dev/ttyUSB7");
}
