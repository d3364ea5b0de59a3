/*
 * Shows and stores block 1: the panel's own slave address, speed and line format. GetMBusSettings
 * fills the controls from the image, on Get and whenever another origin changes block 1.
 * SetMBusSettings gathers the controls into one SlaveSettings and writes it as a single edit.
 */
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
    addressLabel = new QLabel("Сетевой адрес", this);
    addressLabel->setObjectName("addressLabel");
    addressLabel->move(20, 24);
    addressField = new QLineEdit("1", this);
    addressField->setObjectName("addressField");
    addressField->setGeometry(120, 20, 40, 21);
    AttachSlaveAddressHandlers(addressField);

    speedLabel = new QLabel("Скорость", this);
    speedLabel->setObjectName("speedLabel");
    speedLabel->move(20, 59);
    speedList = new QComboBox(this);
    speedList->setObjectName("speedList");
    speedList->setGeometry(120, 55, 120, 21);
    // The list is built from a default SlaveSettings, so it has items before any image is read.
    ShowSpeedList(SpeedListOf(SlaveSettings{}));

    BuildLineFormatGroups(
        this, {" Стоп-биты ", QRect(20, 95, 130, 75), QRect(170, 95, 130, 95), false, false});
}

void SlavePage::GetMBusSettings() {
    const SlaveSettings s = ReadSlaveSettings(doc_.Image());
    // Filled without a blocker: the address field's change handler corrects a 0.
    addressField->setText(QString::number(s.address));
    // The list is rebuilt each time because its items depend on the stored code, not only the
    // selection.
    ShowSpeedList(SpeedListOf(s));
    ShowLineFormat(s.twoStopBits, s.parity); // an unknown parity keeps the choice
}

void SlavePage::SetMBusSettings() {
    SlaveSettings s;
    // Only the low byte is kept: an address of 300 is stored as 44.
    s.address = static_cast<std::uint8_t>(SlaveAddressOf(addressField) & 0xFF);
    s.speedItem = SpeedItemOf(speedList->currentIndex());
    s.twoStopBits = TwoStopBitsChosen();
    s.parity = ParityChosen();
    EditImage(doc_, "ModBus: параметры", this,
              [&s](kev::ConfigImage& image) { StoreSlaveSettings(image, s); });
}

void SlavePage::ShowSpeedList(const SpeedList& list) {
    // The blocker stops clear and the refill from firing speedList's change signals with passing
    // indexes.
    const QSignalBlocker quiet(speedList);
    speedList->clear();
    for (const std::string& item : list.items)
        speedList->addItem(QString::fromStdString(item));
    speedList->setCurrentIndex(list.selected);
}

void SlavePage::DefaultMBSettings() {
    FillImage(doc_, "ModBus", [](kev::ConfigImage& image) { DefaultSlaveSettings(image); });
}
