#include "pages/DevicePage.h"

#include "config/DeviceOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace kev::device;

namespace {

QLabel* StaticText(QWidget* parent, const QRect& geometry) {
    auto* text = new QLabel(parent);
    text->setGeometry(geometry);
    text->setFrameStyle(QFrame::Panel | QFrame::Plain);
    text->setAlignment(Qt::AlignCenter);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    text->setPalette(pal);
    return text;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->move(at);
    box->adjustSize();
    return box;
}

void Fill(QComboBox* list, const std::vector<std::string>& items, int selected) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& item : items)
        list->addItem(QString::fromStdString(item));
    list->setCurrentIndex(selected);
}

} // namespace

DevicePage::DevicePage(kev::Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    CBConfig = new QComboBox(this);
    CBConfig->setObjectName("CBConfig");
    CBConfig->setGeometry(20, 20, 120, 21);
    for (const ModelVariant& v : ModelVariants)
        CBConfig->addItem(v.name);
    STConfig = StaticText(this, QRect(145, 21, 150, 18));
    STWindow = StaticText(this, QRect(302, 21, 80, 18));

    CBFixConfig = CheckBox(this, "CBFixConfig", " Зафиксировать конфигурацию", {20, 55});
    CBFixConfig->setChecked(true);
    CBLineControl = CheckBox(this, "CBLineControl", " Контроль линии связи", {20, 85});
    Label11 = new QLabel("Таймаут:", this);
    Label11->move(45, 114);
    CBMBusTimeout = new QComboBox(this);
    CBMBusTimeout->setObjectName("CBMBusTimeout");
    CBMBusTimeout->setMaxVisibleItems(10);
    CBMBusTimeout->setGeometry(100, 110, 75, 21);

    CBAutoReceipt = CheckBox(this, "CBAutoReceipt",
                             " Дезактивация звука предупредительной сигнализации", {20, 140});
    Label9 = new QLabel("Таймаут:", this);
    Label9->move(45, 169);
    CBAutoReceiptTimeout = new QComboBox(this);
    CBAutoReceiptTimeout->setObjectName("CBAutoReceiptTimeout");
    CBAutoReceiptTimeout->setGeometry(100, 165, 75, 21);

    CBExtUnsetOnly =
        CheckBox(this, "CBExtUnsetOnly", " По внешней кнопке - только «СБРОС»", {20, 203});
    CBAutoUnset = CheckBox(this, "CBAutoUnset",
                           " Автосброс предупредительной / аварийной сигнализации", {20, 233});
    CBMBusMaster = CheckBox(this, "CBMBusMaster", " Режим Modbus Master  < Beta >", {20, 330});
    QPalette red = CBMBusMaster->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    CBMBusMaster->setPalette(red);
    CBMBusMaster->hide();

    CBNamurMode = new QCheckBox("NAMUR", this);
    CBNamurMode->setObjectName("CBNamurMode");
    QFont bold = CBNamurMode->font();
    bold.setBold(true);
    CBNamurMode->setFont(bold);

    // Only a user's choice runs the change handler: Get selects under a blocker.
    connect(CBConfig, &QComboBox::activated, this, [this](int row) { CBConfigChange(row); });
    auto optionBox = [this](QCheckBox* box, bool DeviceOptions::*option) {
        connect(box, &QCheckBox::clicked, this, [this, option](bool on) { SetOption(option, on); });
    };
    optionBox(CBFixConfig, &DeviceOptions::fixConfig);
    optionBox(CBExtUnsetOnly, &DeviceOptions::extUnsetOnly);
    optionBox(CBAutoUnset, &DeviceOptions::autoUnset);
    connect(CBMBusMaster, &QCheckBox::clicked, this, [this](bool on) {
        SetOption(&DeviceOptions::mbusMaster, on);
        GetInputType();
    });
    connect(CBLineControl, &QCheckBox::clicked, this, [this](bool on) { EnableLineTimeout(on); });
    connect(CBAutoReceipt, &QCheckBox::clicked, this,
            [this](bool on) { EnableReceiptTimeout(on); });
    EnableLineTimeout(false);
    EnableReceiptTimeout(false);
}

void DevicePage::SetOption(bool DeviceOptions::*option, bool on) {
    DeviceOptions o = ReadDeviceOptions(ws_.image);
    o.*option = on;
    StoreDeviceOptions(ws_.image, o);
}

void DevicePage::FillTimeoutLists() {
    Fill(CBMBusTimeout, LineTimeoutItems(), DefaultLineTimeoutItem);
    Fill(CBAutoReceiptTimeout, ReceiptTimeoutItems(), DefaultReceiptTimeoutItem);
}

void DevicePage::EnableLineTimeout(bool on) {
    CBMBusTimeout->setEnabled(on);
    Label11->setEnabled(on);
}

void DevicePage::EnableReceiptTimeout(bool on) {
    CBAutoReceiptTimeout->setEnabled(on);
    Label9->setEnabled(on);
}

void DevicePage::ShowVariantTexts(int row) {
    if (row >= 0) {
        STConfig->setText(ModelVariants[row].composition);
        STWindow->setText(QString::fromStdString(WindowText(ModelVariants[row].windowCount)));
    } else {
        // No variant of the table (a КЕВ-09 panel): say what the image itself holds.
        STConfig->clear();
        const int windows = ReadDeviceOptions(ws_.image).windowCount;
        STWindow->setText(QString::fromStdString(WindowText(windows)));
    }
}

void DevicePage::GetDevConfig() {
    const DeviceOptions o = ReadDeviceOptions(ws_.image);
    const int row = FindVariantRow(o, ws_.DeviceFamily);
    {
        const QSignalBlocker quiet(CBConfig);
        CBConfig->setCurrentIndex(row);
    }
    ShowVariantTexts(row);

    const std::uint8_t line = o.lineTimeout;
    CBLineControl->setChecked(line != 0);
    EnableLineTimeout(line != 0);
    if (line != 0) {
        const QSignalBlocker quiet(CBMBusTimeout);
        CBMBusTimeout->setCurrentIndex(LineTimeoutItem(line));
    }
    const std::uint8_t receipt = o.receiptTimeout;
    CBAutoReceipt->setChecked(receipt != 0);
    EnableReceiptTimeout(receipt != 0);
    if (receipt != 0) {
        const QSignalBlocker quiet(CBAutoReceiptTimeout);
        CBAutoReceiptTimeout->setCurrentIndex(ReceiptTimeoutItem(receipt));
    }

    CBFixConfig->setChecked(o.fixConfig);
    CBMBusMaster->setChecked(o.mbusMaster);
    CBExtUnsetOnly->setChecked(o.extUnsetOnly);
    CBAutoUnset->setChecked(o.autoUnset);
    GetDispSettings();
}

void DevicePage::SetDevConfig() {
    DeviceOptions o = ReadDeviceOptions(ws_.image);
    o.lineTimeout = LineTimeoutToStore(CBLineControl->isChecked(), CBMBusTimeout->currentIndex());
    o.receiptTimeout = ReceiptTimeoutToStore(CBAutoReceipt->isChecked(),
                                             CBAutoReceiptTimeout->currentText().toStdString());
    StoreDeviceOptions(ws_.image, o);
}

void DevicePage::DefaultDevConfig() {
    DefaultDeviceOptions(ws_);
    {
        const QSignalBlocker quiet(CBMBusTimeout);
        CBMBusTimeout->setCurrentIndex(DefaultLineTimeoutItem);
    }
    GetDevConfig();
}

void DevicePage::CBConfigChange(int row) {
    if (row < 0)
        return;
    ApplyVariant(ws_, row);
    ShowVariantTexts(row);
    GetDispSettings();
}
