/*
 * Builds the configuration page at fixed positions and keeps it in step with block 0 of the
 * document's image. A subscription reloads the page through GetDevConfig when another party
 * changes block 0. The variant list and the option boxes edit the image at once. The two time-outs
 * live in lineList_ and receiptList_ together with their combo boxes, and reach the image only
 * through SetDevConfig. Each edit reads the stored DeviceOptions, changes one part and stores them
 * back, so other options survive.
 */
#include "pages/DevicePage.h"

#include "config/DeviceOptions.h"
#include "pages/PageEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace kev::device;

namespace {

// Read-only text in a plain panel frame, centred, bold and dark blue; it is used for the two texts
// that describe the chosen variant.
QLabel* FramedText(QWidget* parent, const QRect& geometry) {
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

// adjustSize fits the box to its caption, since only the position is given.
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
              ShowTimeoutList(lineTimeoutList, lineList_ = LineTimeoutList(0));
          // ChooseVariant passes this page as the origin, so its own change does not reload the
          // page over the choice it has just shown. Touches limits reloading to changes of block
          // 0.
          if (change.origin != this && Touches(change, {0}))
              GetDevConfig();
      }) {
    variantList = new QComboBox(this);
    variantList->setObjectName("variantList");
    variantList->setGeometry(20, 20, 120, 21);
    // Items follow ModelVariants in order, so a row is an index into that table. Any item past the
    // table's size is the unlisted-variant item that ShowVariant adds.
    for (const ModelVariant& v : ModelVariants)
        variantList->addItem(v.name);
    compositionText = FramedText(this, QRect(145, 21, 150, 18));
    compositionText->setObjectName("compositionText");
    windowCountText = FramedText(this, QRect(302, 21, 80, 18));
    windowCountText->setObjectName("windowCountText");

    fixConfigBox = CheckBox(this, "fixConfigBox", " Зафиксировать конфигурацию", {20, 55});
    // This is only the starting state: GetDevConfig sets every box from the image.
    fixConfigBox->setChecked(true);
    lineControlBox = CheckBox(this, "lineControlBox", " Контроль линии связи", {20, 85});
    lineTimeoutLabel = new QLabel("Таймаут:", this);
    lineTimeoutLabel->setObjectName("lineTimeoutLabel");
    lineTimeoutLabel->move(45, 114);
    lineTimeoutList = new QComboBox(this);
    lineTimeoutList->setObjectName("lineTimeoutList");
    lineTimeoutList->setMaxVisibleItems(10);
    // Styles that drop a menu-like list ignore the count; a plain list keeps it.
    lineTimeoutList->setStyleSheet("QComboBox { combobox-popup: 0; }");
    lineTimeoutList->setGeometry(100, 110, 75, 21);

    autoReceiptBox = CheckBox(this, "autoReceiptBox",
                              " Дезактивация звука предупредительной сигнализации", {20, 140});
    receiptTimeoutLabel = new QLabel("Таймаут:", this);
    receiptTimeoutLabel->setObjectName("receiptTimeoutLabel");
    receiptTimeoutLabel->move(45, 169);
    receiptTimeoutList = new QComboBox(this);
    receiptTimeoutList->setObjectName("receiptTimeoutList");
    receiptTimeoutList->setGeometry(100, 165, 75, 21);

    extUnsetOnlyBox =
        CheckBox(this, "extUnsetOnlyBox", " По внешней кнопке - только «СБРОС»", {20, 203});
    autoUnsetBox = CheckBox(this, "autoUnsetBox",
                            " Автосброс предупредительной / аварийной сигнализации", {20, 233});
    modbusMasterBox =
        CheckBox(this, "modbusMasterBox", " Режим Modbus Master  < Beta >", {20, 330});
    QPalette red = modbusMasterBox->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    modbusMasterBox->setPalette(red);
    // Although hidden, the box is still set by GetDevConfig and still connected to SetOption.
    modbusMasterBox->hide();

    // Only a user's choice runs the change handler: Get selects under a blocker.
    connect(variantList, &QComboBox::activated, this, [this](int row) { ChooseVariant(row); });
    // Each box writes only its own member of DeviceOptions. clicked comes only from the user, not
    // from setChecked, so GetDevConfig's updates write nothing back.
    auto optionBox = [this](QCheckBox* box, bool DeviceOptions::*option) {
        connect(box, &QCheckBox::clicked, this, [this, option](bool on) { SetOption(option, on); });
    };
    optionBox(fixConfigBox, &DeviceOptions::fixConfig);
    optionBox(extUnsetOnlyBox, &DeviceOptions::extUnsetOnly);
    optionBox(autoUnsetBox, &DeviceOptions::autoUnset);
    connect(modbusMasterBox, &QCheckBox::clicked, this,
            [this](bool on) { SetOption(&DeviceOptions::mbusMaster, on); });
    // These two boxes only enable their lists; the stored time-out changes when SetDevConfig runs.
    connect(lineControlBox, &QCheckBox::clicked, this, [this](bool on) { EnableLineTimeout(on); });
    connect(autoReceiptBox, &QCheckBox::clicked, this,
            [this](bool on) { EnableReceiptTimeout(on); });
    // Both lists start disabled; GetDevConfig enables one when its stored time-out is not 0.
    EnableLineTimeout(false);
    EnableReceiptTimeout(false);
    FillTimeoutLists();
}

void DevicePage::FollowNamurMode(bool on) {
    // The sound deactivation is the panel's own business in NAMUR mode.
    autoReceiptBox->setEnabled(!on);
}

void DevicePage::SetOption(bool DeviceOptions::*option, bool on) {
    EditImage(doc_, "Конфигурация: параметры", this, [&](kev::ConfigImage& image) {
        // The options are read back from the image inside the edit, so every other option keeps
        // its stored value.
        DeviceOptions o = ReadDeviceOptions(image);
        o.*option = on;
        StoreDeviceOptions(image, o);
    });
}

void DevicePage::FillTimeoutLists() {
    // Assigning inside the call keeps the member list and the list shown in the box the same.
    ShowTimeoutList(lineTimeoutList, lineList_ = LineTimeoutList(0));
    ShowTimeoutList(receiptTimeoutList, receiptList_ = ReceiptTimeoutList(0));
}

void DevicePage::ShowTimeoutList(QComboBox* box, const TimeoutList& list) {
    // The box's signals stay silent while it is cleared and refilled.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& item : list.items)
        box->addItem(QString::fromStdString(item));
    box->setCurrentIndex(list.selected);
}

void DevicePage::EnableLineTimeout(bool on) {
    lineTimeoutList->setEnabled(on);
    lineTimeoutLabel->setEnabled(on);
}

void DevicePage::EnableReceiptTimeout(bool on) {
    receiptTimeoutList->setEnabled(on);
    receiptTimeoutLabel->setEnabled(on);
}

void DevicePage::ShowVariant(int row) {
    const QSignalBlocker quiet(variantList);
    const int rows = static_cast<int>(ModelVariants.size());
    // This removes any earlier unlisted item, so there is never more than one. For example, with 5
    // variants and 6 items, item 5 goes.
    while (variantList->count() > rows)
        variantList->removeItem(rows);
    if (row < 0) {
        // No row describes the image (a КЕВ-09 panel): an item of its own says what it is.
        variantList->addItem(QString::fromStdString(
            UnlistedVariantText(ReadDeviceOptions(doc_.Image()), doc_.Family())));
        // rows is the index of the item just added.
        row = rows;
    }
    variantList->setCurrentIndex(row);
}

void DevicePage::ShowVariantTexts(int row) {
    // row comes from FindVariantRow; a negative row means no table variant matches the image.
    if (row >= 0) {
        compositionText->setText(ModelVariants[row].composition);
        windowCountText->setText(
            QString::fromStdString(WindowText(ModelVariants[row].windowCount)));
    } else {
        // No variant of the table: say what the image itself holds.
        const DeviceOptions o = ReadDeviceOptions(doc_.Image());
        compositionText->setText(QString::fromStdString(ModuleCountText(o)));
        windowCountText->setText(QString::fromStdString(WindowText(o.windowCount)));
    }
}

void DevicePage::GetDevConfig() {
    const DeviceOptions o = ReadDeviceOptions(doc_.Image());
    const int row = FindVariantRow(o, doc_.Family());
    ShowVariant(row);
    ShowVariantTexts(row);

    // A stored time-out of 0 means the control is off: the box is cleared and its list disabled.
    lineControlBox->setChecked(o.lineTimeout != 0);
    EnableLineTimeout(o.lineTimeout != 0);
    // SecondsAt must read the old lineList_ before it is replaced, because the box's current index
    // still refers to the old list.
    lineList_ =
        LineTimeoutList(o.lineTimeout, lineList_.SecondsAt(lineTimeoutList->currentIndex()));
    ShowTimeoutList(lineTimeoutList, lineList_);
    autoReceiptBox->setChecked(o.receiptTimeout != 0);
    EnableReceiptTimeout(o.receiptTimeout != 0);
    // This follows the same order as the line list: the old receipt list is read before it is
    // replaced.
    receiptList_ = ReceiptTimeoutList(o.receiptTimeout,
                                      receiptList_.SecondsAt(receiptTimeoutList->currentIndex()));
    ShowTimeoutList(receiptTimeoutList, receiptList_);

    fixConfigBox->setChecked(o.fixConfig);
    modbusMasterBox->setChecked(o.mbusMaster);
    extUnsetOnlyBox->setChecked(o.extUnsetOnly);
    autoUnsetBox->setChecked(o.autoUnset);
}

void DevicePage::SetDevConfig() {
    EditImage(doc_, "Конфигурация: таймауты", this, [this](kev::ConfigImage& image) {
        DeviceOptions o = ReadDeviceOptions(image);
        // The stored value depends on the box, the list and the chosen index together.
        // TimeoutToStore turns the three into one stored time-out.
        o.lineTimeout =
            TimeoutToStore(lineControlBox->isChecked(), lineList_, lineTimeoutList->currentIndex());
        o.receiptTimeout = TimeoutToStore(autoReceiptBox->isChecked(), receiptList_,
                                          receiptTimeoutList->currentIndex());
        StoreDeviceOptions(image, o);
    });
}

void DevicePage::DefaultDevConfig() {
    // Only the line list goes back to its defaults here; the receipt list keeps its items.
    ShowTimeoutList(lineTimeoutList, lineList_ = LineTimeoutList(0));
    doc_.Change(
        "Конфигурация", [](kev::Workspace& ws) { DefaultDeviceOptions(ws); },
        kev::ChangeKind::Fill);
}

void DevicePage::ChooseVariant(int row) {
    // The family's own item stands for what the image holds: choosing it changes nothing.
    if (row < 0 || row >= static_cast<int>(ModelVariants.size()))
        return;
    // This page is given as the origin, so the subscription skips this change and the page is
    // updated directly below.
    doc_.Change(
        "Конфигурация: вариант", [row](kev::Workspace& ws) { ApplyVariant(ws, row); },
        kev::ChangeKind::Edit, this);
    // Choosing a table row also removes the unlisted item, if one was shown.
    ShowVariant(row);
    ShowVariantTexts(row);
}
