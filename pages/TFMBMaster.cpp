/*
 * Shows one ModBus master request of an external net in a small tool window whose controls display
 * but do not edit: the fields are read-only, and the function list and check boxes ignore the
 * mouse and take no focus. EditRequest looks up the request by index and finds the receipt and
 * unset records of the same device. It hands all three to ShowRequest to fill the controls, then
 * runs the dialog modally. OK and Cancel only close it, accepting or rejecting.
 */
#include "pages/TFMBMaster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kev::externalnet;

namespace {

// Places a caption and, 16 pixels below its top, a read-only line edit of the given width; only
// the edit is returned, and the label stays owned by the parent.
QLineEdit* Field(QWidget* parent, const QString& caption, const QString& text, int left, int top,
                 int width) {
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    label->adjustSize();
    auto* field = new QLineEdit(text, parent);
    field->setGeometry(left, top + 16, width, 21);
    field->setReadOnly(true);
    return field;
}

// A heading check box that shows a state the user cannot change.
QCheckBox* Heading(QGroupBox* group) {
    auto* box = new QCheckBox(group);
    box->move(10, 0);
    box->adjustSize();
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TFMBMaster::TFMBMaster(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName("FMBMaster");
    setWindowTitle("FMBMaster");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowOpacity(0.95);
    setFixedSize(ClientWidth, ClientHeight);

    ENetAddress = Field(this, "Сетевой адрес устройства", "1", 8, 6, 150);
    auto* functionLabel = new QLabel("Функция ModBus", this);
    functionLabel->move(8, 50);
    functionLabel->adjustSize();
    CBFunction = new QComboBox(this);
    CBFunction->setGeometry(8, 66, 150, 21);
    for (const char* item : FunctionItems)
        CBFunction->addItem(item);
    // Row 1 is shown until ShowRequest sets the request's own function; the two lines after it
    // keep the user from choosing another.
    CBFunction->setCurrentIndex(1);
    CBFunction->setAttribute(Qt::WA_TransparentForMouseEvents);
    CBFunction->setFocusPolicy(Qt::NoFocus);
    EDataAdress = Field(this, "Начальный адрес данных", "0x0000", 170, 6, 140);
    EDataValue = Field(this, "Количество данных", "32", 170, 50, 140);

    // The blanks ahead of each group's caption leave room for its check box.
    const char* const groupLook = "QGroupBox::title { subcontrol-origin: margin; left: 12px; }"
                                  "QGroupBox { margin-top: 7px; }";
    ReceiptGroup = new QGroupBox("     Квитирование ", this);
    ReceiptGroup->setStyleSheet(groupLook);
    ReceiptGroup->setGeometry(322, 2, 122, 85);
    CBReceipt = Heading(ReceiptGroup);
    EReceiptAddr = Field(ReceiptGroup, "Адрес", "0x0000", 10, 26, 102);
    UnsetGroup = new QGroupBox("     Сброс ", this);
    UnsetGroup->setStyleSheet(groupLook);
    UnsetGroup->setGeometry(452, 2, 122, 85);
    CBUnset = Heading(UnsetGroup);
    EUnsetAddr = Field(UnsetGroup, "Адрес", "0x0001", 10, 26, 102);

    Button1 = new QPushButton("OK", this);
    // Both buttons are 76 pixels wide on an 84-pixel pitch, so Cancel ends 8 pixels short of the
    // right edge and OK stands 8 pixels to its left.
    Button1->setGeometry(ClientWidth - 2 * 84, 94, 76, 24);
    Button2 = new QPushButton("Отмена", this);
    Button2->setGeometry(ClientWidth - 84, 94, 76, 24);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFMBMaster::ShowRequest(const MasterRequest& request,
                             std::optional<MasterAddressRecord> receipt,
                             std::optional<MasterAddressRecord> unset) {
    ENetAddress->setText(QString::number(request.device));
    EDataAdress->setText(Text(AddressText(request.address)));
    EDataValue->setText(QString::number(request.count));
    // Functions 1 and 2 map to rows 0 and 1; any other code, say 5, clears the selection and shows
    // FunctionText(5) as placeholder text instead.
    if (request.function == 1 || request.function == 2) {
        CBFunction->setCurrentIndex(request.function - 1);
    } else {
        CBFunction->setCurrentIndex(-1);
        CBFunction->setPlaceholderText(Text(FunctionText(request.function)));
    }
    // With no record for the device, the check box is cleared and the address field is disabled
    // while it shows the constructor's default address.
    CBReceipt->setChecked(receipt.has_value());
    EReceiptAddr->setText(receipt ? Text(AddressText(receipt->address)) : "0x0000");
    EReceiptAddr->setEnabled(receipt.has_value());
    CBUnset->setChecked(unset.has_value());
    EUnsetAddr->setText(unset ? Text(AddressText(unset->address)) : "0x0001");
    EUnsetAddr->setEnabled(unset.has_value());
}

bool TFMBMaster::EditRequest(int k, const ExternalNet& net) {
    // at() throws std::out_of_range for an index outside the records rather than reading past
    // them.
    const MasterRequest& request = net.requests.records.at(static_cast<std::size_t>(k));
    ShowRequest(request, RecordFor(net.receipts, request.device),
                RecordFor(net.unsets, request.device));
    ShowModal(*this);
    return true;
}
