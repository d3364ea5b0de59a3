// "Поиск панелей" against a simulated panel on a real pseudo-terminal.

#include "app/ScanDialog.h"
#include "app/ConnectionPopup.h"
#include "app/MainWindow.h"
#include "link/PortAnnouncements.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace std::chrono_literals;

namespace {

struct ScanDialogTest : ::testing::Test {
    ScanDialogTest() { ::setenv("KEV_SIM_DIR", announcements.path.c_str(), 1); }
    ~ScanDialogTest() override { ::unsetenv("KEV_SIM_DIR"); }

    // Opens the dialog from the menu and hands it to body instead of a user.
    void WithDialog(const std::function<void(ScanDialog&)>& body) {
        window->ShowScan = body;
        window->findChild<QAction*>("scanAction")->trigger();
    }

    TempDir announcements;
    kev::Workspace ws;
    kev::Document doc{ws};
    ScriptedDialogs dialogs;
    kev::TModbus link;
    std::unique_ptr<SimulatedPanel> panel;
    std::unique_ptr<MainWindow> window;

    void Start(int address, kev::sim::FaultPlan plan = {}) {
        kev::sim::PanelState state;
        state.address = address;
        state.family = 1;
        panel = std::make_unique<SimulatedPanel>(state, std::move(plan));
        kev::AnnouncePort(panel->server.PortName());
        window = std::make_unique<MainWindow>(doc, dialogs, link);
    }
};

} // namespace

// The panel is found, shown, and chosen into the pop-up and the address field.
TEST_F(ScanDialogTest, FindsThePanelAndChoosesIt) {
    Start(3);
    WithDialog([this](ScanDialog& d) {
        EXPECT_EQ(d.findChild<QComboBox*>("scanPortList")->currentData().toString().toStdString(),
                  panel->server.PortName());
        d.Wait = 60ms;
        d.findChild<QSpinBox*>("fromField")->setValue(1);
        d.findChild<QSpinBox*>("toField")->setValue(5);
        d.findChild<QListWidget*>("speedsList")
            ->item(6)
            ->setCheckState(Qt::Checked); // 115200 as well
        d.StartClick();
        QTRY_VERIFY_WITH_TIMEOUT(
            !d.Running() && d.findChild<QLabel*>("probeLabel")->text().startsWith("Готово"), 10000);
        ASSERT_EQ(d.Found().size(), 2u) << "at both speeds asked";
        EXPECT_EQ(d.Found()[0].address, 3);
        EXPECT_EQ(d.Found()[0].family, 1);
        EXPECT_TRUE(d.Found()[0].deviceInfo);
        EXPECT_EQ(d.findChild<QTableWidget*>("panelsTable")->rowCount(), 2);
        d.Choose(1);
    });
    EXPECT_EQ(window->findChild<QLineEdit*>("deviceAddressField")->text(), "3");
    EXPECT_EQ(window->findChild<ConnectionPopup*>()->PortName(), panel->server.PortName());
    EXPECT_EQ(window->findChild<ConnectionPopup*>()->Settings().baudRate, 115200);
    // Nothing else was asked than the identification at addresses 1..5 and the
    // device information of the panel found.
    for (const kev::sim::Frame& f : panel->Received())
        EXPECT_TRUE(f[1] == 0x11 || (f[0] == 3 && f[1] == 0x46)) << int(f[0]) << "/" << int(f[1]);
}

// "Стоп" ends the scan within one probe.
TEST_F(ScanDialogTest, StopEndsTheScanWithinOneProbe) {
    Start(200);
    WithDialog([this](ScanDialog& d) {
        d.Wait = 80ms;
        d.StartClick();
        QTRY_VERIFY_WITH_TIMEOUT(panel->Count(0x11) >= 3, 10000);
        d.StopClick();
        const int askedAtStop = panel->Count(0x11);
        QTRY_VERIFY_WITH_TIMEOUT(
            !d.Running() && d.findChild<QLabel*>("probeLabel")->text().startsWith("Остановлено"),
            10000);
        EXPECT_LE(panel->Count(0x11), askedAtStop + 1);
        EXPECT_TRUE(d.Found().empty());
    });
}

// Guards against a scan whose line goes away looking finished: the dialog says
// it was cut short and why.
TEST_F(ScanDialogTest, ALostLineIsShownWithItsCause) {
    Start(4, kev::sim::FaultPlan{{kev::sim::FaultRule{kev::sim::Fault::HangUp,
                                                      kev::sim::RequestKind::ReportSlaveId}}});
    WithDialog([](ScanDialog& d) {
        d.Wait = 60ms;
        d.findChild<QSpinBox*>("fromField")->setValue(1);
        d.findChild<QSpinBox*>("toField")->setValue(9);
        d.StartClick();
        QTRY_VERIFY_WITH_TIMEOUT(!d.Running(), 10000);
        EXPECT_EQ(d.findChild<QLabel*>("probeLabel")->text(),
                  "Поиск панелей прерван: адаптер отключён");
        EXPECT_TRUE(d.Found().empty());
    });
}
