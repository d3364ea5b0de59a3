/*
 * Builds a dialog that scans a serial bus for panels over the chosen port, speeds, parities, stop
 * bits and address range, using a worker thread with its own TModbus link. The worker runs ScanBus
 * and posts each progress report and each found panel back to the dialog. There ShowProgress and
 * AddPanel update the bar and the table, and Finished joins the thread and restores the buttons.
 * stop_ is the only dialog field the worker reads, once per progress report. Choosing a row needs
 * the scan to have ended; it sets the connection pop-up's port and line, writes the address into
 * the toolbar field and accepts.
 */
#include "app/ScanDialog.h"

#include "app/ConnectionPopup.h"
#include "base/Families.h"
#include "base/LineSpeeds.h"
#include "base/UserError.h"
#include "config/ServiceCommands.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

QString FamilyText(const kev::FoundPanel& p) {
    // A negative family marks a responder of no known family, which gets a fixed text instead of a
    // family name.
    return p.family < 0 ? QString("не панель КЕВ")
                        : QString::fromStdString(kev::FamilyName(p.family));
}

} // namespace

ScanDialog::ScanDialog(ConnectionPopup& connection, QLineEdit& address, QWidget* parent)
    : QDialog(parent), connection_(connection), address_(address) {
    setObjectName("ScanDialog");
    setWindowTitle("Поиск панелей");
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel("COM-порт"), 0, 0);
    scanPortList = new QComboBox;
    scanPortList->setObjectName("scanPortList");
    ConnectionPopup::FillPortList(scanPortList);
    // When the pop-up's current port is not in the list (-1), the first entry is selected.
    const int current = scanPortList->findData(QString::fromStdString(connection_.PortName()));
    scanPortList->setCurrentIndex(current >= 0 ? current : 0);
    grid->addWidget(scanPortList, 0, 1, 1, 3);

    grid->addWidget(new QLabel("Скорости"), 1, 0, Qt::AlignTop);
    speedsList = new QListWidget;
    speedsList->setObjectName("speedsList");
    for (const kev::LineSpeed& speed : kev::LineSpeeds) {
        auto* item = new QListWidgetItem(speed.item, speedsList);
        item->setData(Qt::UserRole, speed.baud);
        // Only 9600 baud starts checked; the user adds other speeds.
        item->setCheckState(speed.baud == 9600 ? Qt::Checked : Qt::Unchecked);
    }
    speedsList->setMaximumHeight(130);
    grid->addWidget(speedsList, 1, 1, 3, 1);

    auto* parity = new QGroupBox(" Паритет ");
    auto* parityColumn = new QVBoxLayout(parity);
    noParityBox = new QCheckBox("Отсутствует");
    noParityBox->setObjectName("noParityBox");
    evenParityBox = new QCheckBox("Четный");
    evenParityBox->setObjectName("evenParityBox");
    oddParityBox = new QCheckBox("Нечетный");
    oddParityBox->setObjectName("oddParityBox");
    noParityBox->setChecked(true);
    for (QCheckBox* box : {noParityBox, evenParityBox, oddParityBox})
        parityColumn->addWidget(box);
    grid->addWidget(parity, 1, 2, 2, 2);
    oneStopBitBox = new QCheckBox("Один стоп-бит");
    oneStopBitBox->setObjectName("oneStopBitBox");
    grid->addWidget(oneStopBitBox, 3, 2, 1, 2);

    grid->addWidget(new QLabel("Адреса"), 4, 0);
    fromField = new QSpinBox;
    fromField->setObjectName("fromField");
    // Both bounds are limited to 1..247, the Modbus slave address range; StartClick also rejects a
    // start above the end.
    fromField->setRange(1, 247);
    fromField->setValue(1);
    toField = new QSpinBox;
    toField->setObjectName("toField");
    toField->setRange(1, 247);
    toField->setValue(247);
    auto* range = new QHBoxLayout;
    range->addWidget(fromField);
    range->addWidget(new QLabel("–"));
    range->addWidget(toField);
    range->addStretch();
    grid->addLayout(range, 4, 1, 1, 3);

    startButton = new QPushButton("Начать");
    startButton->setObjectName("startButton");
    stopButton = new QPushButton("Стоп");
    stopButton->setObjectName("stopButton");
    // Stop becomes usable only while a scan runs, and Choose only once a row is current.
    stopButton->setEnabled(false);
    chooseButton = new QPushButton("Выбрать");
    chooseButton->setObjectName("chooseButton");
    chooseButton->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(stopButton);
    buttons->addStretch();
    buttons->addWidget(chooseButton);
    grid->addLayout(buttons, 5, 0, 1, 4);

    progressBar = new QProgressBar;
    progressBar->setObjectName("progressBar");
    probeLabel = new QLabel;
    probeLabel->setObjectName("probeLabel");
    grid->addWidget(progressBar, 6, 0, 1, 4);
    grid->addWidget(probeLabel, 7, 0, 1, 4);

    panelsTable = new QTableWidget(0, 7);
    panelsTable->setObjectName("panelsTable");
    panelsTable->setHorizontalHeaderLabels(
        {"Адрес", "Скорость", "Паритет", "Стоп-биты", "Тип прибора", "ПО", "Плата"});
    panelsTable->verticalHeader()->hide();
    panelsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    panelsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    panelsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panelsTable->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(panelsTable, 8, 0, 1, 4);
    resize(560, 480);

    connect(startButton, &QPushButton::clicked, this, [this] { StartClick(); });
    connect(stopButton, &QPushButton::clicked, this, [this] { StopClick(); });
    connect(chooseButton, &QPushButton::clicked, this,
            [this] { Choose(panelsTable->currentRow()); });
    connect(panelsTable, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Choose(row); });
    connect(panelsTable, &QTableWidget::currentCellChanged, this,
            [this](int row) { chooseButton->setEnabled(row >= 0); });
}

ScanDialog::~ScanDialog() {
    // Stops and joins so the worker, which captures this, is never left running past the dialog.
    StopAndJoin();
}

kev::ScanSettings ScanDialog::Settings() const {
    kev::ScanSettings s;
    s.port = scanPortList->currentData().toString().toStdString();
    s.firstAddress = fromField->value();
    s.lastAddress = toField->value();
    // Cleared first so the list holds exactly the checked speeds, in list order.
    s.bauds.clear();
    for (int i = 0; i < speedsList->count(); ++i)
        if (speedsList->item(i)->checkState() == Qt::Checked)
            s.bauds.push_back(speedsList->item(i)->data(Qt::UserRole).toInt());
    s.parities.clear();
    if (noParityBox->isChecked())
        s.parities.push_back(kev::Parity::None);
    if (evenParityBox->isChecked())
        s.parities.push_back(kev::Parity::Even);
    if (oddParityBox->isChecked())
        s.parities.push_back(kev::Parity::Odd);
    // An unchecked box means two stop bits.
    s.stopBits = oneStopBitBox->isChecked() ? kev::OneStopBit : kev::TwoStopBits;
    s.wait = Wait;
    return s;
}

void ScanDialog::StartClick() {
    if (Running())
        return;
    const kev::ScanSettings settings = Settings();
    // Example: a range of 200 to 10, or no checked speed, only sets the hint text, and no thread
    // starts.
    if (settings.port.empty() || settings.bauds.empty() || settings.parities.empty() ||
        settings.firstAddress > settings.lastAddress) {
        probeLabel->setText(
            "Выберите порт, хотя бы одну скорость и паритет и верный диапазон адресов");
        return;
    }
    // found_ and the table are emptied together so table rows keep matching found_ indices, which
    // Choose relies on.
    found_.clear();
    panelsTable->setRowCount(0);
    // Reset before the thread starts so an earlier Stop does not end the new scan at its first
    // report.
    stop_ = false;
    startButton->setEnabled(false);
    stopButton->setEnabled(true);
    progressBar->setValue(0);
    // The worker only posts to the dialog; everything visible changes on the window's thread.
    worker_ = std::thread([this, settings] {
        QString error;
        try {
            // The link is local to the thread, so the scan opens its own port access rather than
            // the main window's link.
            kev::TModbus link;
            kev::ScanBus(
                link, settings,
                [this](const kev::ScanProgress& p) {
                    QMetaObject::invokeMethod(this, [this, p] { ShowProgress(p); });
                    // Returns false once stop_ is set; this is how Stop reaches ScanBus.
                    return !stop_.load();
                },
                [this](const kev::FoundPanel& p) {
                    QMetaObject::invokeMethod(this, [this, p] { AddPanel(p); });
                });
        } catch (const kev::UserError& e) {
            error = QString::fromStdString(e.what());
            if (!e.Detail().empty())
                error += ": " + QString::fromStdString(e.Detail());
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
        // Posted after success and after failure alike, so the buttons are always restored.
        QMetaObject::invokeMethod(this, [this, error] { Finished(error); });
    });
}

void ScanDialog::StopClick() {
    // Only sets the flag; the worker notices at its next progress report and then posts Finished.
    stop_ = true;
}

void ScanDialog::StopAndJoin() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

void ScanDialog::ShowProgress(const kev::ScanProgress& p) {
    // The maximum is kept at least 1, because a QProgressBar with 0 as both minimum and maximum
    // shows a busy indicator instead of a value.
    progressBar->setMaximum(std::max(p.total, 1));
    progressBar->setValue(p.done);
    // When done reaches total the label keeps the last probe text until Finished replaces it.
    if (p.done < p.total)
        probeLabel->setText(QString("адрес %1, %2 бод, паритет %3")
                                .arg(p.address)
                                .arg(p.baud)
                                .arg(QString::fromStdString(kev::ParityName(p.parity))));
}

void ScanDialog::AddPanel(const kev::FoundPanel& p) {
    found_.push_back(p);
    // New rows go at the end, matching the index of the panel just pushed to found_.
    const int row = panelsTable->rowCount();
    panelsTable->insertRow(row);
    const QString firmware =
        p.deviceInfo
            ? QString::fromStdString(kev::service::FirmwareText(p.firmwareMajor, p.firmwareMinor))
            : QString();
    const QString board =
        p.deviceInfo ? QString::fromStdString(kev::service::BoardText(p.board)) : QString();
    const QStringList cells{QString::number(p.address),
                            QString::number(p.baud),
                            QString::fromStdString(kev::ParityName(p.parity)),
                            p.stopBits == kev::OneStopBit ? "1" : "2",
                            FamilyText(p),
                            firmware,
                            board};
    for (int column = 0; column < cells.size(); ++column)
        panelsTable->setItem(row, column, new QTableWidgetItem(cells[column]));
}

void ScanDialog::Finished(const QString& error) {
    // Finished is the worker's last post, so this join waits only for the thread to return.
    if (worker_.joinable())
        worker_.join();
    startButton->setEnabled(true);
    stopButton->setEnabled(false);
    if (!error.isEmpty())
        probeLabel->setText(error);
    else
        probeLabel->setText(stop_ ? QString("Остановлено, найдено: %1").arg(found_.size())
                                  : QString("Готово, найдено: %1").arg(found_.size()));
}

void ScanDialog::Choose(int row) {
    // Ignores rows outside found_ and any choice while a scan runs.
    if (row < 0 || row >= static_cast<int>(found_.size()) || Running())
        return;
    const kev::FoundPanel& p = found_[static_cast<std::size_t>(row)];
    // The port comes from the dialog's list, the one the scan used, since the panel record carries
    // only the line settings and address.
    connection_.SelectPort(scanPortList->currentData().toString().toStdString());
    connection_.ChooseLine(p.baud, p.stopBits, p.parity);
    address_.setText(QString::number(p.address));
    accept();
}

void ScanDialog::closeEvent(QCloseEvent* event) {
    // Closing by the window button ends and joins the worker before the dialog closes.
    StopAndJoin();
    QDialog::closeEvent(event);
}

void ScanDialog::reject() {
    // Escape or a reject ends the worker the same way before the dialog is dismissed.
    StopAndJoin();
    QDialog::reject();
}
