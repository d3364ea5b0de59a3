#include "pages/SlavePage.h"

#include "base/LineSpeeds.h"
#include "config/SlaveSettings.h"
#include "pages/AddressField.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace kev::slave;

namespace {

QRadioButton* Radio(QGroupBox* box, const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption, box);
    radio->setObjectName(name);
    box->layout()->addWidget(radio);
    return radio;
}

QGroupBox* Group(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 6, 8, 6);
    return box;
}

} // namespace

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

    AGBStopBits = Group(this, " Стоп-биты ", QRect(20, 95, 130, 75));
    RBTwoStopBits = Radio(AGBStopBits, "RBTwoStopBits", "Два");
    RBOneStopBits = Radio(AGBStopBits, "RBOneStopBits", "Один");
    RBTwoStopBits->setChecked(true);

    AGBParity = Group(this, " Паритет ", QRect(170, 95, 130, 95));
    RBNoParity = Radio(AGBParity, "RBNoParity", "Отсутствует");
    RBEvenParity = Radio(AGBParity, "RBEvenParity", "Четный");
    RBOddParity = Radio(AGBParity, "RBOddParity", "Нечетный");
    RBNoParity->setChecked(true);
}

void SlavePage::GetMBusSettings() {
    const SlaveSettings s = ReadSlaveSettings(ws_.image);
    // Filled without a blocker: the address field's change handler corrects a 0.
    ENetAddress->setText(QString::number(s.address));
    if (s.speedItem >= 0) {
        const QSignalBlocker quiet(CBBaudRate);
        CBBaudRate->setCurrentIndex(s.speedItem);
    }
    (s.twoStopBits ? RBTwoStopBits : RBOneStopBits)->setChecked(true);
    switch (s.parity) {
    case Parity::None:
        RBNoParity->setChecked(true);
        break;
    case Parity::Even:
        RBEvenParity->setChecked(true);
        break;
    case Parity::Odd:
        RBOddParity->setChecked(true);
        break;
    case Parity::Unknown: // the selection stays as it was
        break;
    }
}

void SlavePage::SetMBusSettings() {
    SlaveSettings s;
    s.address = static_cast<std::uint8_t>(SlaveAddressOf(ENetAddress) & 0xFF);
    s.speedItem = CBBaudRate->currentIndex();
    s.twoStopBits = RBTwoStopBits->isChecked();
    s.parity = RBEvenParity->isChecked()  ? Parity::Even
               : RBOddParity->isChecked() ? Parity::Odd
                                          : Parity::None;
    StoreSlaveSettings(ws_.image, s);
}

void SlavePage::DefaultMBSettings() {
    DefaultSlaveSettings(ws_.image);
    GetMBusSettings();
}
