// A device server's line typed into the connection pop-up's port list: the
// window connects through it as through a port of this machine.

#include "app/ConnectionPopup.h"
#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/Ser2net.h"
#include "support/SimulatedPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kev;

// The typed rfc2217:// port is the port, the chosen speed reaches the panel's
// line, and the exchange log shows the network's round trip.
TEST(NetworkPortPopup, ATypedDeviceServerPortConnects) {
    sim::PanelState state;
    state.family = 1;
    SimulatedPanel panel(state);
    Ser2net server(panel.server.Path(), Ser2net::ComPortControl);
    Workspace ws;
    Document doc{ws};
    ScriptedDialogs dialogs;
    TModbus link;
    MainWindow w(doc, dialogs, link);
    ConnectionPopup& p = *w.findChild<ConnectionPopup*>();
    QComboBox* ports = p.findChild<QComboBox*>("portList");
    ports->lineEdit()->clear();
    QTest::keyClicks(ports->lineEdit(), QString::fromStdString(server.Url()));
    EXPECT_EQ(p.PortName(), server.Url());
    p.findChild<QComboBox*>("speedList")->setCurrentIndex(2); // 19200
    EXPECT_EQ(p.Connect(true).family, 1);
    EXPECT_EQ(p.Settings().baudRate, 19200);
    EXPECT_EQ(panel.server.Line().baud, 19200);
    EXPECT_TRUE(w.Log.Text().contains("время обхода сети")) << w.Log.Text().toStdString();
    p.Disconnect();
}
