#include "pages/SlavePage.h"

#include "base/LineSpeeds.h"
#include "config/SlaveSettings.h"
#include "pages/AddressField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace kev::slave;

SlavePage::SlavePage(kev::Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    Label2 = new QLabel("Сетевой адрес", this);
    Label2->move(20, 24);
    ENetAddress = new QLineEdit("1", this);
    ENetAddress->setObjectName("ENetAddress");
    ENetAddress->setGeometry(120, 20, 40, 21);
    AttachSlaveAddressHandlers(ENetAddress);

    Label3 = new QLabel("Скорость", this);
    Label3->move(20, 59);
    CBBaudRate = new QComboBox(this);
    CBBaudRate->setObjectName("CBBaudRate");
    CBBaudRate->setGeometry(120, 55, 120, 21);
    for (const kev::LineSpeed& speed : kev::LineSpeeds)
        CBBaudRate->addItem(speed.item);
    CBBaudRate->setCurrentIndex(0);

    BuildLineFormatGroups(
        this, {" Стоп-биты ", QRect(20, 95, 130, 75), QRect(170, 95, 130, 95), false, false});
    // Only the page's choices go by name: the pop-up offers the same ones.
    RBTwoStopBits->setObjectName("RBTwoStopBits");
    RBOneStopBits->setObjectName("RBOneStopBits");
    RBNoParity->setObjectName("RBNoParity");
    RBEvenParity->setObjectName("RBEvenParity");
    RBOddParity->setObjectName("RBOddParity");
}

void SlavePage::GetMBusSettings() {
    const SlaveSettings s = ReadSlaveSettings(ws_.image);
    // Filled without a blocker: the address field's change handler corrects a 0.
    ENetAddress->setText(QString::number(s.address));
    if (s.speedItem >= 0) {
        const QSignalBlocker quiet(CBBaudRate);
        CBBaudRate->setCurrentIndex(s.speedItem);
    }
    ShowLineFormat(s.twoStopBits, s.parity); // an unknown parity keeps the choice
}

void SlavePage::SetMBusSettings() {
    SlaveSettings s;
    s.address = static_cast<std::uint8_t>(SlaveAddressOf(ENetAddress) & 0xFF);
    s.speedItem = CBBaudRate->currentIndex();
    s.twoStopBits = TwoStopBitsChosen();
    s.parity = ParityChosen();
    StoreSlaveSettings(ws_.image, s);
}

void SlavePage::DefaultMBSettings() {
    DefaultSlaveSettings(ws_.image);
    GetMBusSettings();
}
