// The main window's commands that talk to a panel. Each runs in the device
// exchange frame: the link is closed, the cursor restored and the idle flag set
// again before any message is shown.

#include "app/ConnectionPopup.h"
#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/SidePager.h"
#include "base/Numbers.h"
#include "config/BoardVariants.h"
#include "config/ConfigDiff.h"
#include "config/ConfigFile.h"
#include "config/DeviceTransfer.h"
#include "config/Product.h"
#include "config/ServiceCommands.h"
#include "pages/DevicePage.h"
#include "pages/SlavePage.h"
#include "pages/SystemPage.h"
#include "sheet/CommissioningSheet.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

using Guard = DeviceExchange::Guard;
using Cursor = DeviceExchange::Cursor;

// Wires the toolbar buttons, menu items and service-page signals to the panel commands, and
// implements those commands together with printing and PDF export of the commissioning sheet. Most
// device commands read the slave address and the current status text before starting. They then
// pass a body and a clean-up to Exchange.Run under a guard. FinishExchange, the usual clean-up,
// disconnects the pop-up and puts the earlier status back only while a progress text is still
// showing. Reads replace the document's image. Writes can preview differences through
// ReadAndCompare and verify afterwards, and a verify report is kept and shown only after Run
// returns. The sheet commands commit edits and run SetPages before drawing from SheetWorkspace and
// SheetSourceNow.
void MainWindow::ConnectDeviceCommands() {
    // A button and its menu item reach the same command; each lambda passes its own control as the
    // sender.
    connect(readButton, &QToolButton::clicked, this, [this] { ReadDataFromDevice(readButton); });
    connect(readAction, &QAction::triggered, this, [this] { ReadDataFromDevice(readAction); });
    connect(writeButton, &QToolButton::clicked, this, [this] { WriteDataToDevice(writeButton); });
    connect(writeAction, &QAction::triggered, this, [this] { WriteDataToDevice(writeAction); });
    connect(applyButton, &QToolButton::clicked, this, [this] { ApplyOnPanel(applyButton); });
    connect(applyAction, &QAction::triggered, this, [this] { ApplyOnPanel(applyAction); });
    connect(infoAction, &QAction::triggered, this, [this] { ShowPanelInfo(infoAction); });
    connect(systemPage, &SystemPage::ActivateClicked, this, [this] { ActivateBoard(systemPage); });
    connect(systemPage, &SystemPage::ReadNamurClicked, this,
            [this] { ReadNamurBlock(systemPage); });
    connect(systemPage, &SystemPage::WriteNamurClicked, this,
            [this] { WriteNamurBlock(systemPage); });
}

// Example: the status reads "Готово" and the last progress was "Чтение: блок 3 из 5"; if that text
// is still shown, "Готово" comes back. If the body set its own text afterwards, the texts differ
// and that text stays.
void MainWindow::FinishExchange(const QString& statusBefore) {
    connectionPopup->Disconnect();
    // With no progress recorded, the status line is left as the body left it.
    if (!lastProgress_.isEmpty() && StatusText() == lastProgress_)
        SetStatusText(statusBefore);
    // Cleared so a later exchange without progress cannot match a stale text.
    lastProgress_.clear();
}

namespace {

// Prefixes the stage with the command name, e.g. "Активация: запись"; a stage outside the three
// cases gives the bare command name.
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

int MainWindow::SlaveAddress() const {
    return kev::LeadingInteger(deviceAddressField->text().toStdString());
}

void MainWindow::ReadDataFromDevice(QObject*) {
    // Short-circuit order matters: when the read path is busy, the command returns before asking
    // about unsaved changes, so no question appears during an exchange.
    if (!Exchange.ReadIdle || !SaveChangesFirst())
        return;
    const int address = SlaveAddress();
    // Captured now so the clean-up can put it back once the progress texts are gone.
    const QString before = StatusText();
    Exchange.Run(
        Guard::Read,
        [this, address] {
            kev::transfer::ReadResult read;
            try {
                // The read is given the current NAMUR mode and image; the progress callback
                // ignores its third argument.
                read = kev::transfer::ReadConfiguration(
                    *connectionPopup, address, doc_.NamurMode(), doc_.Image(),
                    [this](int at, int count, int) {
                        ShowProgress(QString("Чтение: блок %1 из %2").arg(at).arg(count));
                    });
            } catch (const kev::transfer::UndefinedBoard&) {
                // The board type must be set first, on the service page.
                pager->SetTabVisible(systemPage, true);
                pager->SetActivePage(systemPage);
                // Rethrown, so the failure still leaves the body; switching to the service page is
                // the only extra step.
                throw;
            }
            doc_.Replace("Считать", read.image, read.family);
            // origin_ is what SheetSourceNow hands to the sheet header for a configuration that
            // came from a panel.
            origin_ = QString("панель: порт %1, адрес %2, ПО %3, плата %4")
                          .arg(QString::fromStdString(connectionPopup->PortName()))
                          .arg(address)
                          .arg(QString::fromStdString(kev::service::FirmwareText(
                              read.info.firmwareMajor, read.info.firmwareMinor)))
                          .arg(QString::fromStdString(kev::service::BoardText(read.info.board)));
            doc_.MarkSaved(); // the panel holds it
            // This text differs from any progress text, so FinishExchange leaves it on the status
            // line.
            SetStatusText(kev::VersionText);
            // The "[Readed] - " prefix marks a read configuration until a successful write resets
            // the title.
            SetTitle(QString("[Readed] - ") + kev::AppTitle);
            doc_.ForgetFileName();
        },
        [this, before] { FinishExchange(before); });
}

// What reading the panel for a comparison gives: the differences, or why the
// panel could not be read.
struct MainWindow::PanelComparison {
    // Unset when the comparison did not run. Callers treat unset differences with an empty failure
    // as nothing to show.
    std::optional<std::vector<kev::Difference>> differences;
    QString failure;
};

// The body fills result through a reference capture, and result is returned after Run, so it holds
// whatever the body set.
MainWindow::PanelComparison MainWindow::ReadAndCompare(Guard guard) {
    PanelComparison result;
    const int address = SlaveAddress();
    const QString before = StatusText();
    Exchange.Run(
        guard,
        [&] {
            try {
                const auto panel = kev::transfer::ReadConfiguration(
                    *connectionPopup, address, doc_.NamurMode(), doc_.Image(),
                    [this](int at, int count, int) {
                        ShowProgress(QString("Сравнение: блок %1 из %2").arg(at).arg(count));
                    });
                // A write never changes what the panel is: both read as its family.
                result.differences = kev::CompareConfigurations(panel.image, panel.family,
                                                                doc_.Image(), panel.family);
            } catch (const kev::UserError& e) {
                // Only a UserError is turned into a failure text here, which callers show as a
                // question or an error box. A detail is appended in parentheses, as "A (B)".
                result.failure = QString::fromStdString(e.what());
                if (!e.Detail().empty())
                    result.failure += " (" + QString::fromStdString(e.Detail()) + ")";
            }
        },
        [this, before] { FinishExchange(before); });
    return result;
}

namespace {

// Shown as the only line when the comparison finds no difference, so the list dialog is never
// empty.
const char* const AlreadyHeld = "Панель уже хранит эту конфигурацию";

QStringList LinesOf(const std::vector<kev::Difference>& differences) {
    QStringList lines;
    for (const kev::Difference& d : differences)
        lines << QString::fromStdString(kev::DifferenceText(d));
    if (lines.isEmpty())
        lines << AlreadyHeld;
    return lines;
}

} // namespace

void MainWindow::WriteDataToDevice(QObject*) {
    // A refused typed value stops the write before any question is asked.
    if (!Exchange.WriteIdle || !CommitEdits())
        return;
    const QString question = "Передать данные программирования?";
    bool confirmed = false;
    if (compareBeforeWriteAction->isChecked()) {
        // Runs before the preview and again after the question, so both the comparison and the
        // write see the pages as they stand at that moment.
        SetPages();
        const PanelComparison preview = ReadAndCompare(Guard::Write);
        // There are three outcomes. A list of differences gives a question defaulting to Cancel. A
        // read failure gives a warning offering to write without comparing. Neither leaves
        // confirmed false, and the write is dropped.
        if (preview.differences)
            confirmed = dialogs_.AskOverList(kev::AppTitle, question, LinesOf(*preview.differences),
                                             Dialogs::Icon::Question, Dialogs::Default::Cancel);
        else if (!preview.failure.isEmpty())
            confirmed =
                dialogs_.Ask(kev::AppTitle,
                             "Не удалось прочитать панель для сравнения: " + preview.failure +
                                 (preview.failure.endsWith('.') ? "" : ".") +
                                 "\nПередать данные программирования без сравнения?",
                             Dialogs::Icon::Warning, Dialogs::Default::Cancel);
    } else {
        confirmed = dialogs_.Ask(kev::AppTitle, question, Dialogs::Icon::Question,
                                 Dialogs::Default::Cancel);
    }
    if (!confirmed)
        return;
    SetPages();
    const int address = SlaveAddress();
    const QString before = StatusText();
    // Stays empty unless the verify switch is on; only then does it carry a progress callback for
    // the read-back.
    std::optional<kev::transfer::Progress> verify;
    if (verifyAfterWriteAction->isChecked())
        verify = [this](int at, int count, int) {
            ShowProgress(QString("Проверка: блок %1 из %2").arg(at).arg(count));
        };
    // Declared outside Run so the differences outlive the body and can be listed after the
    // clean-up has closed the link.
    std::optional<std::vector<kev::Difference>> notHeld;
    Exchange.Run(
        Guard::Write,
        [this, address, &verify, &notHeld] {
            // Keeps the last block text so the ready-wait callback can extend it, e.g. "Запись:
            // блок 3 из 5, ожидание готовности".
            QString block;
            try {
                kev::transfer::WriteConfiguration(
                    *connectionPopup, address, doc_.NamurMode(), doc_.Image(),
                    [this, &block](int at, int count, int) {
                        block = QString("Запись: блок %1 из %2").arg(at).arg(count);
                        ShowProgress(block);
                    },
                    [this, &block] { ShowProgress(block + ", ожидание готовности"); }, verify);
            } catch (const kev::transfer::NotHeld& e) {
                notHeld = e.Differences(); // shown once the link is closed
                // Thrown in place of NotHeld, so the body stops before MarkSaved; the report
                // travels in notHeld instead.
                throw kev::SilentAbort();
            }
            doc_.MarkSaved(); // the panel holds it
            // Drops the "[Readed] - " prefix a read puts on the title.
            SetTitle(kev::AppTitle);
        },
        [this, before] { FinishExchange(before); });
    if (notHeld) {
        const QString message = "Панель хранит не то, что записано.";
        Exchange.Shown(message);
        dialogs_.TellOverList(kev::AppTitle, message, LinesOf(*notHeld), Dialogs::Icon::Error);
    }
}

void MainWindow::CompareWithPanel() {
    // Uses the read idle flag and the read guard, unlike the write preview, which shares both with
    // the write.
    if (!Exchange.ReadIdle || !CommitEdits())
        return;
    SetPages();
    const PanelComparison comparison = ReadAndCompare(Guard::Read);
    // ReadAndCompare passes the panel first and the program second, matching the heading's
    // direction.
    if (comparison.differences)
        dialogs_.TellOverList(kev::AppTitle, "Сравнение с панелью (в панели → в программе):",
                              LinesOf(*comparison.differences), Dialogs::Icon::Information);
    else if (!comparison.failure.isEmpty())
        ShowError(dialogs_, kev::AppTitle, comparison.failure.toStdString());
}

void MainWindow::ApplyOnPanel(QObject*) {
    // The address is read inside the body, and the clean-up only disconnects, so "Конфигурация
    // применена" stays on the status line.
    Exchange.Run(
        Guard::None,
        [this] {
            kev::transfer::ApplyConfiguration(*connectionPopup, SlaveAddress());
            SetStatusText("Конфигурация применена");
        },
        [this] { connectionPopup->Disconnect(); }, Cursor::Normal);
}

void MainWindow::ShowPanelInfo(QObject*) {
    const int address = SlaveAddress();
    Exchange.Run(
        Guard::None,
        [this, address] {
            // The caption is built from the address captured at the start and the pop-up's port
            // name.
            const auto info = kev::service::ReadDeviceInformation(*connectionPopup, address);
            dialogs_.Tell(QString::fromStdString(
                              kev::service::InfoCaption(address, connectionPopup->PortName())),
                          QString::fromStdString(kev::service::InfoText(info)),
                          Dialogs::Icon::Information);
        },
        [this] { connectionPopup->Disconnect(); }, Cursor::Normal);
}

void MainWindow::ActivateBoard(QObject*) {
    const auto& variants = kev::board::BoardVariantCodes;
    const int row = systemPage->ChosenBoardVariant();
    // A row out of range, such as -1 with nothing chosen, falls back to the first variant.
    const kev::board::BoardVariant& variant = row >= 0 && row < static_cast<int>(variants.size())
                                                  ? variants[static_cast<std::size_t>(row)]
                                                  : variants.front();
    // The panel takes the variant for good: asked first, as a write is.
    const QString name = QString::fromUtf8(variant.name.data(), qsizetype(variant.name.size()));
    if (!dialogs_.Ask(kev::AppTitle, "Установить вариант платы " + name + "?",
                      Dialogs::Icon::Question, Dialogs::Default::Cancel))
        return;
    const int address = SlaveAddress();
    const QString before = StatusText();
    Exchange.Run(
        Guard::None,
        [this, address, code = variant.code] {
            kev::service::ActivateBoard(
                *connectionPopup, address, code,
                [this](kev::service::Stage s) { ShowProgress(ServiceStageText("Активация", s)); });
            // This differs from the last progress text, so FinishExchange keeps it.
            SetStatusText("Вариант платы активирован");
        },
        [this, before] { FinishExchange(before); });
}

void MainWindow::ReadNamurBlock(QObject*) {
    const int address = SlaveAddress();
    Exchange.Run(
        Guard::None,
        [this, address] {
            // No progress or status text here; the clean-up only disconnects, and the marks appear
            // on the system page as text.
            const std::uint32_t marks = kev::service::ReadNamurMarks(*connectionPopup, address);
            systemPage->ShowNamurMarks(QString::fromStdString(kev::service::NamurText(marks)));
        },
        [this] { connectionPopup->Disconnect(); });
}

void MainWindow::WriteNamurBlock(QObject*) {
    const int address = SlaveAddress();
    // The text is taken from the page before Run, so the body reads only its own copy.
    const std::string text = systemPage->NamurMarksText().toStdString();
    const QString before = StatusText();
    Exchange.Run(
        Guard::None,
        [this, address, text] {
            kev::service::WriteNamurMarks(*connectionPopup, address, text,
                                          [this](kev::service::Stage s) {
                                              ShowProgress(ServiceStageText("Запись NAMUR", s));
                                          });
        },
        [this, before] { FinishExchange(before); }, Cursor::Normal);
}

// The commissioning sheet: printed, or exported as PDF. What waits in the
// controls counts, as for a save.
kev::Workspace MainWindow::SheetWorkspace() const {
    // Only the image and the device family are filled in for the sheet.
    kev::Workspace ws;
    ws.image = doc_.Image();
    ws.DeviceFamily = doc_.Family();
    return ws;
}

kev::sheet::SheetSource MainWindow::SheetSourceNow() {
    // With no known file name the sheet gets an empty name, and origin_ and the current time
    // complete its header.
    return {doc_.FileNameKnown() ? QString::fromStdString(doc_.FileName()) : QString(), origin_,
            QDateTime::currentDateTime()};
}

void MainWindow::PrintSheet() {
    if (!CommitEdits())
        return;
    SetPages();
    QPrinter printer(QPrinter::HighResolution);
    // A4, with 15 mm side margins and 12 mm top and bottom margins; a cancelled printer dialog
    // ends the command with nothing drawn.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    printer.setDocName("Лист конфигурации панели");
    if (!dialogs_.ChoosePrinter(printer))
        return;
    RunCommand(
        [this, &printer] { kev::sheet::DrawSheet(printer, SheetWorkspace(), SheetSourceNow()); });
}

void MainWindow::ExportSheet() {
    if (!CommitEdits())
        return;
    SetPages();
    // completeBaseName drops only the last suffix: "a.b.kev" suggests "a.b.pdf". Without a file
    // name the suggestion is "лист.pdf".
    const QString suggested =
        doc_.FileNameKnown()
            ? QFileInfo(QString::fromStdString(doc_.FileName())).completeBaseName() + ".pdf"
            : QString("лист.pdf");
    const QString path = dialogs_.SavePdfFileName(suggested);
    if (path.isEmpty())
        return;
    RunCommand([this, &path] {
        // The PDF is built in memory first, so nothing is written to path until the whole sheet
        // has been produced.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        kev::sheet::WriteSheetPdf(buffer, SheetWorkspace(), SheetSourceNow());
        kev::file::WriteFileAtomically(
            path.toStdString(), reinterpret_cast<const std::uint8_t*>(buffer.data().constData()),
            static_cast<std::size_t>(buffer.data().size()));
    });
}
