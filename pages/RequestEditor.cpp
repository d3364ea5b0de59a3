/*
 * Shows one master request in a small read-only tool dialog: device address, Modbus function,
 * start address, count and the receipt and unset addresses kept for the same device. EditRequest
 * looks up request k and the matching records, fills the controls through ShowRequest, then runs
 * the dialog modally. None of the shown fields or check boxes take input; OK and Cancel only close
 * the dialog.
 */
#include "pages/RequestEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kev::externalnet;

namespace {

QLineEdit* Field(QWidget* parent, const QString& caption, const QString& text, int left, int top,
                 int width) {
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    label->adjustSize();
    auto* field = new QLineEdit(text, parent);
    // The field sits 16 pixels under its caption label and is read-only, so it only displays
    // values.
    field->setGeometry(left, top + 16, width, 21);
    field->setReadOnly(true);
    return field;
}

// A heading check box that shows a state the user cannot change.
QCheckBox* Heading(QGroupBox* group) {
    auto* box = new QCheckBox(group);
    box->move(10, 0);
    box->adjustSize();
    // The check box ignores the mouse and never takes focus, so its state changes only through
    // setChecked.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

RequestEditor::RequestEditor(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName("requestEditor");
    setWindowTitle("requestEditor");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowOpacity(0.95);
    setFixedSize(ClientWidth, ClientHeight);

    addressField = Field(this, "Сетевой адрес устройства", "1", 8, 6, 150);
    addressField->setObjectName("addressField");
    auto* functionLabel = new QLabel("Функция ModBus", this);
    functionLabel->move(8, 50);
    functionLabel->adjustSize();
    functionList = new QComboBox(this);
    functionList->setObjectName("functionList");
    functionList->setGeometry(8, 66, 150, 21);
    for (const char* item : FunctionItems)
        functionList->addItem(item);
    // Shows the second function until ShowRequest sets the real one.
    functionList->setCurrentIndex(1);
    // The list ignores clicks and focus, so it works as a display rather than a choice.
    functionList->setAttribute(Qt::WA_TransparentForMouseEvents);
    functionList->setFocusPolicy(Qt::NoFocus);
    dataAddressField = Field(this, "Начальный адрес данных", "0x0000", 170, 6, 140);
    dataAddressField->setObjectName("dataAddressField");
    dataCountField = Field(this, "Количество данных", "32", 170, 50, 140);
    dataCountField->setObjectName("dataCountField");

    // The blanks ahead of each group's caption leave room for its check box.
    const char* const groupLook = "QGroupBox::title { subcontrol-origin: margin; left: 12px; }"
                                  "QGroupBox { margin-top: 7px; }";
    receiptGroup = new QGroupBox("     Квитирование ", this);
    receiptGroup->setObjectName("receiptGroup");
    receiptGroup->setStyleSheet(groupLook);
    receiptGroup->setGeometry(322, 2, 122, 85);
    receiptBox = Heading(receiptGroup);
    receiptBox->setObjectName("receiptBox");
    receiptAddressField = Field(receiptGroup, "Адрес", "0x0000", 10, 26, 102);
    receiptAddressField->setObjectName("receiptAddressField");
    unsetGroup = new QGroupBox("     Сброс ", this);
    unsetGroup->setObjectName("unsetGroup");
    unsetGroup->setStyleSheet(groupLook);
    unsetGroup->setGeometry(452, 2, 122, 85);
    unsetBox = Heading(unsetGroup);
    unsetBox->setObjectName("unsetBox");
    unsetAddressField = Field(unsetGroup, "Адрес", "0x0001", 10, 26, 102);
    unsetAddressField->setObjectName("unsetAddressField");

    okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    // Two 76-pixel buttons in 84-pixel slots at the right edge leave 8 pixels between and after
    // them.
    okButton->setGeometry(ClientWidth - 2 * 84, 94, 76, 24);
    cancelButton = new QPushButton("Отмена", this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(ClientWidth - 84, 94, 76, 24);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void RequestEditor::ShowRequest(const MasterRequest& request,
                                std::optional<MasterAddressRecord> receipt,
                                std::optional<MasterAddressRecord> unset) {
    addressField->setText(QString::number(request.device));
    dataAddressField->setText(Text(AddressText(request.address)));
    dataCountField->setText(QString::number(request.count));
    // Functions 1 and 2 map to list positions 0 and 1; any other code clears the selection and
    // shows its text as the placeholder.
    if (request.function == 1 || request.function == 2) {
        functionList->setCurrentIndex(request.function - 1);
    } else {
        functionList->setCurrentIndex(-1);
        functionList->setPlaceholderText(Text(FunctionText(request.function)));
    }
    receiptBox->setChecked(receipt.has_value());
    // With no record the check box is cleared and the field is disabled, showing the default
    // address 0x0000 for receipt and 0x0001 for unset.
    receiptAddressField->setText(receipt ? Text(AddressText(receipt->address)) : "0x0000");
    receiptAddressField->setEnabled(receipt.has_value());
    unsetBox->setChecked(unset.has_value());
    unsetAddressField->setText(unset ? Text(AddressText(unset->address)) : "0x0001");
    unsetAddressField->setEnabled(unset.has_value());
}

bool RequestEditor::EditRequest(int k, const ExternalNet& net) {
    // k must index an existing request, since at() throws otherwise; the receipt and unset records
    // are found by the request's device address.
    const MasterRequest& request = net.requests.records.at(static_cast<std::size_t>(k));
    ShowRequest(request, RecordFor(net.receipts, request.device),
                RecordFor(net.unsets, request.device));
    ShowModal(*this);
    // Returns true whether the dialog was closed with OK or with Cancel.
    return true;
}
