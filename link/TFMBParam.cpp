/*
 * A frameless pop-up where the user picks the serial line settings: port, speed, stop bits and
 * parity. Settings() reads the controls into LinkSettings, and Connect hands them, with the text
 * of the address field, to kev::Connect on the shared link. ShowBelow places it under a tool
 * button. The show, hide and activation events then raise that button, restore it, and close the
 * pop-up once it loses activation.
 */
#include "link/TFMBParam.h"

#include "base/LineSpeeds.h"
#include "base/Numbers.h"
#include "link/PortList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Places a bold label at a fixed position with no layout; adjustSize fits it to its text.
QLabel* BoldLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The style sheet bolds the caption but sets the radio buttons inside back to normal weight. The
// top margin leaves room for the caption over the rounded border.
QGroupBox* RoundedGroup(const QString& caption, QWidget* parent, const QRect& geometry) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    box->setStyleSheet("QGroupBox { font-weight: bold; border: 1px solid palette(mid);"
                       " border-radius: 6px; margin-top: 7px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 6px; }"
                       "QRadioButton { font-weight: normal; }");
    return box;
}

// A radio button at a fixed spot inside its group; buttons in one group are exclusive by Qt's
// default.
QRadioButton* Radio(const QString& text, QGroupBox* box, int left, int top) {
    auto* radio = new QRadioButton(text, box);
    radio->move(left, top);
    radio->adjustSize();
    return radio;
}

} // namespace

// As a Qt::Popup it closes on a click outside it. All children sit at fixed coordinates inside the
// fixed client size.
TFMBParam::TFMBParam(kev::TModbus& link, QLineEdit* address, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), link_(link), address_(address) {
    setObjectName("FMBParam");
    setFixedSize(ClientWidth, ClientHeight);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // 240 of 255: slightly see-through.
    setWindowOpacity(240.0 / 255.0);

    const int left = 8, width = ClientWidth - 2 * left;
    Label1 = BoldLabel("COM-порт", this, left, 6);
    CBCOMPort = new QComboBox(this);
    CBCOMPort->setObjectName("CBCOMPort");
    CBCOMPort->setGeometry(left, 22, width, 22);
    Label2 = BoldLabel("Скорость", this, left, 50);
    CBBaudRate = new QComboBox(this);
    CBBaudRate->setObjectName("CBBaudRate");
    CBBaudRate->setGeometry(left, 66, width, 22);
    // The speeds keep the order of LineSpeeds; FormCreate selects the first one.
    for (const kev::LineSpeed& speed : kev::LineSpeeds)
        CBBaudRate->addItem(speed.item);

    AGBStopBits = RoundedGroup(" Стоп-биты", this, QRect(left, 94, width, 44));
    RBTwoStopBits = Radio("Два", AGBStopBits, 10, 18);
    RBOneStopBits = Radio("Один", AGBStopBits, 84, 18);
    AGBParity = RoundedGroup(" Паритет ", this, QRect(left, 142, width, 78));
    RBNoParity = Radio("Отсутствует", AGBParity, 10, 18);
    RBEvenParity = Radio("Четный", AGBParity, 10, 36);
    RBOddParity = Radio("Нечетный", AGBParity, 10, 54);

    // Runs only after every child exists, so that the event filter reaches them all.
    FormCreate();
}

void TFMBParam::FormCreate() {
    // The pop-up sees Enter and Escape before the control that has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    FillPortList(CBCOMPort);
    // With no ports found the index is -1, so PortName() returns an empty name.
    CBCOMPort->setCurrentIndex(CBCOMPort->count() > 0 ? 0 : -1);
    CBBaudRate->setCurrentIndex(0);
    RBTwoStopBits->setChecked(true);
    RBNoParity->setChecked(true);
}

void TFMBParam::FillPortList(QComboBox* box) {
    box->clear();
    for (const std::string& name : kev::SerialPortNames())
        box->addItem(QString::fromStdString(name));
}

// The speed is the leading integer of the shown item. Two stop bits are chosen unless One is
// checked. Odd parity wins over even, and even over none.
kev::LinkSettings TFMBParam::Settings() const {
    kev::LinkSettings s;
    s.port = PortName();
    s.baudRate = kev::LeadingInteger(CBBaudRate->currentText().toStdString());
    s.stopBits = RBOneStopBits->isChecked() ? kev::OneStopBit : kev::TwoStopBits;
    s.parity = RBOddParity->isChecked()    ? kev::OddParity
               : RBEvenParity->isChecked() ? kev::EvenParity
                                           : kev::NoParity;
    return s;
}

// address_ is dereferenced here, so the address field must still exist when Connect is called.
int TFMBParam::Connect(bool checkVersion) {
    return kev::Connect(link_, Settings(), address_->text().toStdString(), checkVersion);
}

std::string TFMBParam::PortName() const {
    return CBCOMPort->currentText().toStdString();
}

// Always succeeds; it only closes the link.
bool TFMBParam::Disconnect() {
    link_.Close();
    return true;
}

// The pop-up's top-left corner lands one pixel above the button's bottom edge, at its left side.
void TFMBParam::ShowBelow(QToolButton* button) {
    anchor_ = button;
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
    // Leaving the pop-up for another window closes it, as a menu would.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        FormDeactivate();
}

bool TFMBParam::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows Enter and Escape, so the focused combo box or button never sees
    // them.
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
