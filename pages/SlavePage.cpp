#include "pages/SlavePage.h"

#include "config/SlaveSettings.h"
#include "pages/AddressField.h"
#include "pages/PageEdits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace kev::slave;

SlavePage::SlavePage(kev::Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), following_(doc, [this](const kev::DocumentChange& change) {
          if (change.origin != this && Touches(change, {1}))
              GetMBusSettings();
      }) {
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
    ShowSpeedList(SpeedListOf(SlaveSettings{}));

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
    const SlaveSettings s = ReadSlaveSettings(doc_.Image());
    // Filled without a blocker: the address field's change handler corrects a 0.
    ENetAddress->setText(QString::number(s.address));
    ShowSpeedList(SpeedListOf(s));
    ShowLineFormat(s.twoStopBits, s.parity); // an unknown parity keeps the choice
}

void SlavePage::SetMBusSettings() {
    SlaveSettings s;
    s.address = static_cast<std::uint8_t>(SlaveAddressOf(ENetAddress) & 0xFF);
    s.speedItem = SpeedItemOf(CBBaudRate->currentIndex());
    s.twoStopBits = TwoStopBitsChosen();
    s.parity = ParityChosen();
    EditImage(doc_, "ModBus: параметры", this,
              [&s](kev::ConfigImage& image) { StoreSlaveSettings(image, s); });
}

void SlavePage::ShowSpeedList(const SpeedList& list) {
    const QSignalBlocker quiet(CBBaudRate);
    CBBaudRate->clear();
    for (const std::string& item : list.items)
        CBBaudRate->addItem(QString::fromStdString(item));
    CBBaudRate->setCurrentIndex(list.selected);
}

void SlavePage::DefaultMBSettings() {
    FillImage(doc_, "ModBus", [](kev::ConfigImage& image) { DefaultSlaveSettings(image); });
}
