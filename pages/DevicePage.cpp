#include "pages/DevicePage.h"

#include "config/DeviceOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

DevicePage::DevicePage(kev::Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    CBMBusTimeout = new QComboBox(this);
    CBMBusTimeout->setObjectName("CBMBusTimeout");
    CBMBusTimeout->setMaxVisibleItems(10);
    CBMBusTimeout->setGeometry(100, 110, 75, 21);

    CBAutoReceiptTimeout = new QComboBox(this);
    CBAutoReceiptTimeout->setObjectName("CBAutoReceiptTimeout");
    CBAutoReceiptTimeout->setGeometry(100, 165, 75, 21);

    CBNamurMode = new QCheckBox("NAMUR", this);
    CBNamurMode->setObjectName("CBNamurMode");
    QFont bold = CBNamurMode->font();
    bold.setBold(true);
    CBNamurMode->setFont(bold);
}

static void Fill(QComboBox* list, const std::vector<std::string>& items, int selected) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& item : items)
        list->addItem(QString::fromStdString(item));
    list->setCurrentIndex(selected);
}

void DevicePage::FillTimeoutLists() {
    Fill(CBMBusTimeout, kev::device::LineTimeoutItems(), kev::device::DefaultLineTimeoutItem);
    Fill(CBAutoReceiptTimeout, kev::device::ReceiptTimeoutItems(),
         kev::device::DefaultReceiptTimeoutItem);
}

void DevicePage::DefaultDevConfig() {
    kev::device::DefaultDeviceOptions(ws_);
    const QSignalBlocker quiet(CBMBusTimeout);
    CBMBusTimeout->setCurrentIndex(kev::device::DefaultLineTimeoutItem);
}
