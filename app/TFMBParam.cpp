/*
 * A frameless pop-up that holds the connection settings: the port list, the speed list and the
 * line-format groups. Settings reads the controls into a LinkSettings, and Connect passes it,
 * together with the address field's text, to kev::Connect on the shared link. ShowBelow places the
 * pop-up under a toolbar button and remembers that button; the show and hide events draw it raised
 * and then flat again. Losing activation, Enter or Escape closes the pop-up. FormCreate must run
 * after every control has been built, because only the children that exist at that moment get the
 * key filter.
 */
#include "app/TFMBParam.h"

#include "base/LineSpeeds.h"
#include "base/Numbers.h"
#include "ports/PortList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QLabel* BoldLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(left, top);
    // Only the position is set, so the label's size is fitted to its bold text.
    label->adjustSize();
    return label;
}

} // namespace

TFMBParam::TFMBParam(kev::TModbus& link, QLineEdit* address, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), link_(link), address_(address) {
    setObjectName("FMBParam");
    setFixedSize(ClientWidth, ClientHeight);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // Opacity 240/255, about 94 percent.
    setWindowOpacity(240.0 / 255.0);

    // An 8-pixel margin on each side: every control is ClientWidth − 16 wide.
    const int left = 8, width = ClientWidth - 2 * left;
    Label1 = BoldLabel("COM-порт", this, left, 6);
    CBCOMPort = new QComboBox(this);
    CBCOMPort->setObjectName("CBCOMPort");
    CBCOMPort->setGeometry(left, 22, width, 22);
    Label2 = BoldLabel("Скорость", this, left, 50);
    CBBaudRate = new QComboBox(this);
    CBBaudRate->setObjectName("CBBaudRate");
    CBBaudRate->setGeometry(left, 66, width, 22);
    for (const kev::LineSpeed& speed : kev::LineSpeeds)
        CBBaudRate->addItem(speed.item);

    // The line-format groups take the two rectangles below the speed list.
    BuildLineFormatGroups(
        this, {" Стоп-биты", QRect(left, 94, width, 44), QRect(left, 142, width, 78), true, true});

    FormCreate();
}

void TFMBParam::FormCreate() {
    // The pop-up sees Enter and Escape before the control that has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    FillPortList(CBCOMPort);
    // The first port is chosen, or none (−1) when there are no ports.
    CBCOMPort->setCurrentIndex(CBCOMPort->count() > 0 ? 0 : -1);
    CBBaudRate->setCurrentIndex(0);
}

void TFMBParam::FillPortList(QComboBox* box) {
    // Clearing first means a refill never leaves duplicate entries.
    box->clear();
    // The name opens the port; the description beside it says which one it is.
    for (const kev::PortEntry& port : kev::SerialPorts())
        box->addItem(QString::fromStdString(kev::PortItemText(port)),
                     QString::fromStdString(port.name));
    // The open list is as wide as its longest item, wider than the pop-up if need be.
    box->view()->setTextElideMode(Qt::ElideNone);
    // The list is set to the widest item plus 24 pixels.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
}

bool TFMBParam::SelectPort(const std::string& name) {
    // The search uses the item data, which is the bare port name, not the shown text; an unknown
    // name leaves the current choice as it is and returns false.
    const int item = CBCOMPort->findData(QString::fromStdString(name));
    if (item >= 0)
        CBCOMPort->setCurrentIndex(item);
    return item >= 0;
}

kev::LinkSettings TFMBParam::Settings() const {
    kev::LinkSettings s;
    s.port = PortName();
    // The speed is the number at the start of the chosen item's text.
    s.baudRate = kev::LeadingInteger(CBBaudRate->currentText().toStdString());
    s.stopBits = TwoStopBitsChosen() ? kev::TwoStopBits : kev::OneStopBit;
    // Any parity other than even or odd is sent as no parity.
    switch (ParityChosen()) {
    case kev::slave::Parity::Even:
        s.parity = kev::EvenParity;
        break;
    case kev::slave::Parity::Odd:
        s.parity = kev::OddParity;
        break;
    default:
        s.parity = kev::NoParity;
    }
    return s;
}

int TFMBParam::Connect(bool checkVersion) {
    // The address goes as raw text, and the result of kev::Connect is returned unchanged.
    return kev::Connect(link_, Settings(), address_->text().toStdString(), checkVersion);
}

std::string TFMBParam::PortName() const {
    return CBCOMPort->currentData().toString().toStdString();
}

bool TFMBParam::Disconnect() {
    link_.Close();
    // This always reports success.
    return true;
}

void TFMBParam::ShowBelow(QToolButton* button) {
    anchor_ = button;
    // One pixel up, so the pop-up overlaps the button's bottom row.
    move(button->mapToGlobal(QPoint(0, button->height() - 1)));
    show();
}

void TFMBParam::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    FormShow();
}

void TFMBParam::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    FormClose();
}

void TFMBParam::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Activation moving to another window while the pop-up is shown closes it.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        FormDeactivate();
}

bool TFMBParam::eventFilter(QObject* watched, QEvent* event) {
    // Only keys that FormKeyDown handles are swallowed; all other keys reach the focused control.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QFrame::eventFilter(watched, event);
}

void TFMBParam::FormShow() {
    if (anchor_)
        anchor_->setAutoRaise(false); // drawn raised while the pop-up is open
    CBCOMPort->setFocus();
}

void TFMBParam::FormDeactivate() {
    close();
}

void TFMBParam::FormClose() {
    if (anchor_) {
        anchor_->setAutoRaise(true);
        // An immediate repaint, so the button loses its raised look at once.
        anchor_->repaint();
    }
}

bool TFMBParam::FormKeyDown(int key) {
    // Enter and Escape only close: the choices stay as they are, there is no cancel.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    close();
    return true;
}
