#include "pages/DevicePage.h"

#include "config/DeviceOptions.h"
#include "pages/PageEdits.h"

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

} // namespace

DevicePage::DevicePage(kev::Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), following_(doc, [this](const kev::DocumentChange& change) {
          if (change.kind == kev::ChangeKind::New) // the line list starts afresh
              ShowTimeoutList(CBMBusTimeout, lineList_ = LineTimeoutList(0));
          if (change.origin != this && Touches(change, {0}))
              GetDevConfig();
      }) {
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
    // Styles that drop a menu-like list ignore the count; a plain list keeps it.
    CBMBusTimeout->setStyleSheet("QComboBox { combobox-popup: 0; }");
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
    connect(CBMBusMaster, &QCheckBox::clicked, this,
            [this](bool on) { SetOption(&DeviceOptions::mbusMaster, on); });
    connect(CBLineControl, &QCheckBox::clicked, this, [this](bool on) { EnableLineTimeout(on); });
    connect(CBAutoReceipt, &QCheckBox::clicked, this,
            [this](bool on) { EnableReceiptTimeout(on); });
    EnableLineTimeout(false);
    EnableReceiptTimeout(false);
    FillTimeoutLists();
}

void DevicePage::SetOption(bool DeviceOptions::*option, bool on) {
    EditImage(doc_, "Конфигурация: параметры", this, [&](kev::ConfigImage& image) {
        DeviceOptions o = ReadDeviceOptions(image);
        o.*option = on;
        StoreDeviceOptions(image, o);
    });
}

void DevicePage::FillTimeoutLists() {
    ShowTimeoutList(CBMBusTimeout, lineList_ = LineTimeoutList(0));
    ShowTimeoutList(CBAutoReceiptTimeout, receiptList_ = ReceiptTimeoutList(0));
}

void DevicePage::ShowTimeoutList(QComboBox* box, const TimeoutList& list) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& item : list.items)
        box->addItem(QString::fromStdString(item));
    box->setCurrentIndex(list.selected);
}

void DevicePage::EnableLineTimeout(bool on) {
    CBMBusTimeout->setEnabled(on);
    Label11->setEnabled(on);
}

void DevicePage::EnableReceiptTimeout(bool on) {
    CBAutoReceiptTimeout->setEnabled(on);
    Label9->setEnabled(on);
}

void DevicePage::ShowVariant(int row) {
    const QSignalBlocker quiet(CBConfig);
    const int rows = static_cast<int>(ModelVariants.size());
    while (CBConfig->count() > rows)
        CBConfig->removeItem(rows);
    if (row < 0) {
        // No row describes the image (a КЕВ-09 panel): an item of its own says what it is.
        CBConfig->addItem(QString::fromStdString(
            UnlistedVariantText(ReadDeviceOptions(doc_.Image()), doc_.Family())));
        row = rows;
    }
    CBConfig->setCurrentIndex(row);
}

void DevicePage::ShowVariantTexts(int row) {
    if (row >= 0) {
        STConfig->setText(ModelVariants[row].composition);
        STWindow->setText(QString::fromStdString(WindowText(ModelVariants[row].windowCount)));
    } else {
        // No variant of the table: say what the image itself holds.
        const DeviceOptions o = ReadDeviceOptions(doc_.Image());
        STConfig->setText(QString::fromStdString(ModuleCountText(o)));
        STWindow->setText(QString::fromStdString(WindowText(o.windowCount)));
    }
}

void DevicePage::GetDevConfig() {
    const DeviceOptions o = ReadDeviceOptions(doc_.Image());
    const int row = FindVariantRow(o, doc_.Family());
    ShowVariant(row);
    ShowVariantTexts(row);

    CBLineControl->setChecked(o.lineTimeout != 0);
    EnableLineTimeout(o.lineTimeout != 0);
    lineList_ = LineTimeoutList(o.lineTimeout, lineList_.SecondsAt(CBMBusTimeout->currentIndex()));
    ShowTimeoutList(CBMBusTimeout, lineList_);
    CBAutoReceipt->setChecked(o.receiptTimeout != 0);
    EnableReceiptTimeout(o.receiptTimeout != 0);
    receiptList_ = ReceiptTimeoutList(o.receiptTimeout,
                                      receiptList_.SecondsAt(CBAutoReceiptTimeout->currentIndex()));
    ShowTimeoutList(CBAutoReceiptTimeout, receiptList_);

    CBFixConfig->setChecked(o.fixConfig);
    CBMBusMaster->setChecked(o.mbusMaster);
    CBExtUnsetOnly->setChecked(o.extUnsetOnly);
    CBAutoUnset->setChecked(o.autoUnset);
}

void DevicePage::SetDevConfig() {
    EditImage(doc_, "Конфигурация: таймауты", this, [this](kev::ConfigImage& image) {
        DeviceOptions o = ReadDeviceOptions(image);
        o.lineTimeout =
            TimeoutToStore(CBLineControl->isChecked(), lineList_, CBMBusTimeout->currentIndex());
        o.receiptTimeout = TimeoutToStore(CBAutoReceipt->isChecked(), receiptList_,
                                          CBAutoReceiptTimeout->currentIndex());
        StoreDeviceOptions(image, o);
    });
}

void DevicePage::DefaultDevConfig() {
    ShowTimeoutList(CBMBusTimeout, lineList_ = LineTimeoutList(0));
    doc_.Change(
        "Конфигурация", [](kev::Workspace& ws) { DefaultDeviceOptions(ws); },
        kev::ChangeKind::Fill);
}

void DevicePage::CBConfigChange(int row) {
    // The family's own item stands for what the image holds: choosing it changes nothing.
    if (row < 0 || row >= static_cast<int>(ModelVariants.size()))
        return;
    doc_.Change(
        "Конфигурация: вариант", [row](kev::Workspace& ws) { ApplyVariant(ws, row); },
        kev::ChangeKind::Edit, this);
    ShowVariant(row);
    ShowVariantTexts(row);
}
