#include "app/ConnectionPopup.h"

#include "base/LineSpeeds.h"
#include "base/Numbers.h"
#include "config/SlaveSettings.h"
#include "ports/PortList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QToolButton>

namespace {

QLabel* BoldLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

ConnectionPopup::ConnectionPopup(kev::TModbus& link, QLineEdit* address, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint), link_(link), address_(address) {
    setObjectName("connectionPopup");
    setFixedSize(ClientWidth, ClientHeight);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setWindowOpacity(240.0 / 255.0);

    const int left = 8, width = ClientWidth - 2 * left;
    portLabel = BoldLabel("COM-порт", this, left, 6);
    portLabel->setObjectName("portLabel");
    portList = new QComboBox(this);
    portList->setObjectName("portList");
    portList->setGeometry(left, 22, width, 22);
    // A port the list lacks (an adapter's full device path) can be typed.
    portList->setEditable(true);
    portList->setInsertPolicy(QComboBox::NoInsert);
    speedLabel = BoldLabel("Скорость", this, left, 50);
    speedLabel->setObjectName("speedLabel");
    speedList = new QComboBox(this);
    speedList->setObjectName("speedList");
    speedList->setGeometry(left, 66, width, 22);
    for (const kev::LineSpeed& speed : kev::LineSpeeds)
        speedList->addItem(speed.item);

    BuildLineFormatGroups(
        this, {" Стоп-биты", QRect(left, 94, width, 44), QRect(left, 142, width, 78), true, true});

    FormCreate();
}

void ConnectionPopup::FormCreate() {
    // The pop-up sees Enter and Escape before the control that has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    RefreshPortList();
    speedList->setCurrentIndex(0);
    Restore();
}

ConnectionPopup::~ConnectionPopup() {
    Remember();
}

void ConnectionPopup::Restore() {
    const QSettings settings;
    if (const QString port = settings.value("connection/port").toString(); !port.isEmpty())
        ChoosePort(port.toStdString());
    if (const int item = kev::SpeedIndex(settings.value("connection/baud").toInt()); item >= 0)
        speedList->setCurrentIndex(item);
    const auto parity =
        kev::ParityNamed(settings.value("connection/parity").toString().toStdString());
    ShowLineFormat(settings.value("connection/twoStopBits", TwoStopBitsChosen()).toBool(),
                   parity ? parity : std::optional(ParityChosen()));
}

void ConnectionPopup::Remember() const {
    const kev::LinkSettings chosen = Settings();
    QSettings settings;
    // A port named at start (make run's simulator) is this run's, not the user's choice.
    if (chosen.port != portNamedAtStart_)
        settings.setValue("connection/port", QString::fromStdString(chosen.port));
    settings.setValue("connection/baud", chosen.baudRate);
    settings.setValue("connection/twoStopBits", chosen.stopBits == kev::TwoStopBits);
    settings.setValue("connection/parity", QString::fromStdString(kev::ParityName(chosen.parity)));
}

void ConnectionPopup::ChoosePortForThisRun(const std::string& name) {
    portNamedAtStart_ = name;
    ChoosePort(name);
}

void ConnectionPopup::ChoosePort(const std::string& name) {
    if (!SelectPort(name))
        portList->setEditText(QString::fromStdString(name));
}

void ConnectionPopup::RefreshPortList() {
    const std::string chosen = PortName();
    FillPortList(portList);
    if (chosen.empty())
        portList->setCurrentIndex(portList->count() > 0 ? 0 : -1);
    else
        ChoosePort(chosen);
}

void ConnectionPopup::FillPortList(QComboBox* box) {
    box->clear();
    // The name opens the port; the description beside it says which one it is.
    for (const kev::PortEntry& port : kev::SerialPorts())
        box->addItem(QString::fromStdString(kev::PortItemText(port)),
                     QString::fromStdString(port.name));
    // The open list is as wide as its longest item, wider than the pop-up if need be.
    box->view()->setTextElideMode(Qt::ElideNone);
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
}

bool ConnectionPopup::SelectPort(const std::string& name) {
    const int item = portList->findData(QString::fromStdString(name));
    if (item >= 0)
        portList->setCurrentIndex(item);
    return item >= 0;
}

void ConnectionPopup::ChooseLine(int baud, int stopBits, kev::Parity parity) {
    speedList->setCurrentIndex(kev::SpeedIndex(baud));
    ShowLineFormat(stopBits != kev::OneStopBit, parity);
}

kev::LinkSettings ConnectionPopup::Settings() const {
    kev::LinkSettings s;
    s.port = PortName();
    s.baudRate = kev::LeadingInteger(speedList->currentText().toStdString());
    s.stopBits = TwoStopBitsChosen() ? kev::TwoStopBits : kev::OneStopBit;
    s.parity = ParityChosen();
    return s;
}

kev::ConnectedPanel ConnectionPopup::Connect(bool checkVersion) {
    const kev::LinkSettings settings = Settings();
    Remember();
    Opening(QString("Порт %1, %2 бод, паритет: %3, стоп-биты: %4, адрес %5")
                .arg(QString::fromStdString(settings.port))
                .arg(settings.baudRate)
                .arg(QString::fromStdString(kev::ParityCaption(settings.parity)))
                .arg(kev::slave::StopBitsCaption(settings.stopBits == kev::TwoStopBits))
                .arg(address_->text()));
    return kev::Connect(link_, settings, address_->text().toStdString(), checkVersion);
}

std::string ConnectionPopup::PortName() const {
    // An item shows its description beside the name; a typed name is taken as it is.
    const QString text = portList->currentText();
    const int item = portList->findText(text);
    if (item >= 0)
        return portList->itemData(item).toString().toStdString();
    return text.trimmed().toStdString();
}

bool ConnectionPopup::Disconnect() {
    link_.Close();
    return true;
}

void ConnectionPopup::ShowBelow(QToolButton* button) {
    anchor_ = button;
    move(button->mapToGlobal(QPoint(0, button->height() - 1)));
    show();
    activateWindow();
}

void ConnectionPopup::ToggleBelow(QToolButton* button) {
    // The window system takes activation away before the press reaches the button.
    const bool closedByThisClick = closedUnderPointer_ && lostActivation_.isValid() &&
                                   lostActivation_.elapsed() < QApplication::doubleClickInterval();
    closedUnderPointer_ = false;
    if (isVisible())
        close();
    else if (!closedByThisClick)
        ShowBelow(button);
}

void ConnectionPopup::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    FormShow();
}

void ConnectionPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    FormClose();
}

void ConnectionPopup::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // isHidden, not isVisible: hiding itself takes activation away before it ends.
    if (event->type() != QEvent::ActivationChange || isHidden())
        return;
    // Not isActiveWindow: some styles count a tool window active with its parent.
    // A change before the pop-up ever was active (as it is shown) is no loss.
    const bool active = QApplication::activeWindow() == this;
    if (active)
        wasActive_ = true;
    else if (wasActive_)
        FormDeactivate();
}

bool ConnectionPopup::eventFilter(QObject* watched, QEvent* event) {
    // An open drop-down list is a window of its own: its Enter and Escape close only the list.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this &&
        FormKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QFrame::eventFilter(watched, event);
}

void ConnectionPopup::FormShow() {
    // A port plugged in or a simulator started since the last time is listed.
    RefreshPortList();
    if (anchor_)
        anchor_->setAutoRaise(false); // drawn raised while the pop-up is open
    portList->setFocus();
}

void ConnectionPopup::FormDeactivate() {
    closedUnderPointer_ =
        anchor_ && anchor_->rect().contains(anchor_->mapFromGlobal(QCursor::pos()));
    lostActivation_.start();
    close();
}

void ConnectionPopup::FormClose() {
    wasActive_ = false;
    if (anchor_) {
        anchor_->setAutoRaise(true);
        anchor_->repaint();
    }
}

bool ConnectionPopup::FormKeyDown(int key) {
    // Enter and Escape only close: the choices stay as they are, there is no cancel.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    close();
    // The keyboard goes back to the main window, as it would from a popup.
    if (parentWidget())
        parentWidget()->window()->activateWindow();
    return true;
}
