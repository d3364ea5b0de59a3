// The main window's commands that talk to a panel. Each runs in the device
// exchange frame: the link is closed, the cursor restored and the idle flag set
// again before any message is shown.

#include "app/Dialogs.h"
#include "app/SidePager.h"
#include "app/TFMBParam.h"
#include "app/TFMain.h"
#include "base/Numbers.h"
#include "config/BoardVariants.h"
#include "config/DeviceTransfer.h"
#include "config/Product.h"
#include "config/ServiceCommands.h"
#include "pages/DevicePage.h"
#include "pages/SlavePage.h"
#include "pages/SystemPage.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using Guard = DeviceExchange::Guard;
using Cursor = DeviceExchange::Cursor;

// A toolbar button and its menu item run the same command. AdvOfficePage1 is read here and its
// buttons are captured, so the system page must already exist when this runs.
void TFMain::ConnectDeviceCommands() {
    connect(SBReadConfig, &QToolButton::clicked, this,
            [this] { ReadDataFromDevice(SBReadConfig); });
    connect(N8, &QAction::triggered, this, [this] { ReadDataFromDevice(N8); });
    connect(SBWriteConfig, &QToolButton::clicked, this,
            [this] { WriteDataToDevice(SBWriteConfig); });
    connect(N9, &QAction::triggered, this, [this] { WriteDataToDevice(N9); });
    connect(SBApplyConfig, &QToolButton::clicked, this,
            [this] { SBApplyConfigClick(SBApplyConfig); });
    connect(N10, &QAction::triggered, this, [this] { SBApplyConfigClick(N10); });
    connect(N20, &QAction::triggered, this, [this] { N20Click(N20); });
    SystemPage* system = AdvOfficePage1;
    connect(system->Button2, &QPushButton::clicked, this,
            [this, system] { Button2Click(system->Button2); });
    connect(system->BReadNamur, &QPushButton::clicked, this,
            [this, system] { BReadNamurClick(system->BReadNamur); });
    connect(system->BWriteNamur, &QPushButton::clicked, this,
            [this, system] { BWriteNamurClick(system->BWriteNamur); });
}

// The status line goes back to its earlier text only while it still shows the last progress text,
// so a result text set by the command stays. When no progress was shown, lastProgress_ is empty
// and nothing is restored. Clearing it keeps a later command from matching a stale text.
void TFMain::FinishExchange(const QString& statusBefore) {
    FMBParam->Disconnect();
    if (!lastProgress_.isEmpty() && StatusText() == lastProgress_)
        SetStatusText(statusBefore);
    lastProgress_.clear();
}

namespace {

// For example, "Активация" at Stage::Applying gives "Активация: применение". A value outside the
// three cases returns the command name alone.
QString ServiceStageText(const QString& command, kev::service::Stage stage) {
    switch (stage) {
    case kev::service::Stage::Writing:
        return command + ": запись";
    case kev::service::Stage::WaitingReady:
        return command + ": ожидание готовности";
    case kev::service::Stage::Applying:
        return command + ": применение";
    }
    return command;
}

} // namespace

int TFMain::SlaveAddress() const {
    return kev::LeadingInteger(EDeviceAddr->text().toStdString());
}

// Stops while a read is already running, or when the user cancels over unsaved changes. The
// address and the status text to restore are taken before the exchange starts.
void TFMain::ReadDataFromDevice(QObject*) {
    if (!Exchange.ReadIdle || !SaveChangesFirst())
        return;
    const int address = SlaveAddress();
    const QString before = StatusText();
    Exchange.Run(
        Guard::Read,
        [this, address] {
            kev::transfer::ReadResult read;
            try {
                read = kev::transfer::ReadConfiguration(
                    *FMBParam, address, doc_.NamurMode(), doc_.Image(),
                    [this](int at, int count, int) {
                        ShowProgress(QString("Чтение: блок %1 из %2").arg(at).arg(count));
                    });
            } catch (const kev::transfer::UndefinedBoard&) {
                // The board type must be set first, on the service page.
                AdvOfficePager->SetTabVisible(AdvOfficePage1, true);
                AdvOfficePager->SetActivePage(AdvOfficePage1);
                // Rethrown, so the exchange frame still closes the link and reports the failure
                // after the page is shown.
                throw;
            }
            // The read image and family replace the document's under the command name "Считать".
            // After the read, the configuration belongs to no file.
            doc_.Replace("Считать", read.image, read.family);
            doc_.MarkSaved(); // the panel holds it
            SetStatusText(kev::VersionText);
            // "[Readed]" in the title marks a configuration taken from a panel rather than from a
            // file.
            SetTitle(QString("[Readed] - ") + kev::AppTitle);
            doc_.ForgetFileName();
        },
        [this, before] { FinishExchange(before); });
}

void TFMain::WriteDataToDevice(QObject*) {
    // CommitEdits runs first, so a value a page refused stops the write before the user is even
    // asked. SetPages then runs over the pages only after the user confirms.
    if (!Exchange.WriteIdle || !CommitEdits())
        return;
    if (!dialogs_.Ask(kev::AppTitle, "Передать данные программирования?", Dialogs::Icon::Question,
                      Dialogs::Default::Cancel))
        return;
    SetPages();
    const int address = SlaveAddress();
    const QString before = StatusText();
    Exchange.Run(
        Guard::Write,
        [this, address] {
            // Holds the latest block text so the ready-wait callback can extend it, e.g. "Запись:
            // блок 3 из 5, ожидание готовности". It lives on this stack frame, which outlasts both
            // callbacks.
            QString block;
            kev::transfer::WriteConfiguration(
                *FMBParam, address, doc_.NamurMode(), doc_.Image(),
                [this, &block](int at, int count, int) {
                    block = QString("Запись: блок %1 из %2").arg(at).arg(count);
                    ShowProgress(block);
                },
                [this, &block] { ShowProgress(block + ", ожидание готовности"); });
            doc_.MarkSaved(); // the panel holds it
            SetTitle(kev::AppTitle);
        },
        [this, before] { FinishExchange(before); });
}

// No idle check and no question; the address is read inside the body, when the exchange runs. The
// clean-up only closes the link, so the result text stays on the status line.
void TFMain::SBApplyConfigClick(QObject*) {
    Exchange.Run(
        Guard::None,
        [this] {
            kev::transfer::ApplyConfiguration(*FMBParam, SlaveAddress());
            SetStatusText("Конфигурация применена");
        },
        [this] { FMBParam->Disconnect(); }, Cursor::Normal);
}

void TFMain::N20Click(QObject*) {
    const int address = SlaveAddress();
    Exchange.Run(
        Guard::None,
        [this, address] {
            const auto info = kev::service::ReadDeviceInformation(*FMBParam, address);
            dialogs_.Tell(
                QString::fromStdString(kev::service::InfoCaption(address, FMBParam->PortName())),
                QString::fromStdString(kev::service::InfoText(info)), Dialogs::Icon::Information);
        },
        [this] { FMBParam->Disconnect(); }, Cursor::Normal);
}

void TFMain::Button2Click(QObject*) {
    const auto& variants = kev::board::BoardVariantCodes;
    // With no row chosen (-1) or an index past the table, the first variant is used.
    const int row = AdvOfficePage1->CBPCBVariant->currentIndex();
    const kev::board::BoardVariant& variant = row >= 0 && row < static_cast<int>(variants.size())
                                                  ? variants[static_cast<std::size_t>(row)]
                                                  : variants.front();
    // The panel takes the variant for good: asked first, as a write is.
    const QString name = QString::fromUtf8(variant.name.data(), qsizetype(variant.name.size()));
    if (!dialogs_.Ask(kev::AppTitle, "Установить вариант платы " + name + "?",
                      Dialogs::Icon::Question, Dialogs::Default::Cancel))
        return;
    // The variant code is captured by value, so changing the combo box during the exchange does
    // not change what is sent.
    const int address = SlaveAddress();
    const QString before = StatusText();
    Exchange.Run(
        Guard::None,
        [this, address, code = variant.code] {
            kev::service::ActivateBoard(*FMBParam, address, code, [this](kev::service::Stage s) {
                ShowProgress(ServiceStageText("Активация", s));
            });
            SetStatusText("Вариант платы активирован");
        },
        [this, before] { FinishExchange(before); });
}

// The marks read are written into the system page's field as text. No progress is shown, so the
// clean-up only closes the link.
void TFMain::BReadNamurClick(QObject*) {
    const int address = SlaveAddress();
    Exchange.Run(
        Guard::None,
        [this, address] {
            const std::uint32_t marks = kev::service::ReadNamurMarks(*FMBParam, address);
            AdvOfficePage1->ENamurInputs->setText(
                QString::fromStdString(kev::service::NamurText(marks)));
        },
        [this] { FMBParam->Disconnect(); });
}

void TFMain::BWriteNamurClick(QObject*) {
    const int address = SlaveAddress();
    // The field's text is taken before the exchange and captured by value. Progress then reads
    // e.g. "Запись NAMUR: ожидание готовности".
    const std::string text = AdvOfficePage1->ENamurInputs->text().toStdString();
    const QString before = StatusText();
    Exchange.Run(
        Guard::None,
        [this, address, text] {
            kev::service::WriteNamurMarks(*FMBParam, address, text, [this](kev::service::Stage s) {
                ShowProgress(ServiceStageText("Запись NAMUR", s));
            });
        },
        [this, before] { FinishExchange(before); }, Cursor::Normal);
}
