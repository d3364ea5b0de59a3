#include "app/Dialogs.h"

#include "base/UserError.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
QMessageBox::Icon ToBoxIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

void ShowError(Dialogs& dialogs, const QString& caption, const std::string& message) {
    dialogs.Tell(caption, QString::fromStdString(kev::WithFullStop(message)), Dialogs::Icon::Error);
}

CommandOutcome Attempt(const std::function<void()>& body) {
    CommandOutcome outcome;
    try {
        body();
        outcome.finished = true;
    } catch (const kev::SilentAbort&) {
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    return outcome;
}

bool QtDialogs::Ask(const QString& caption, const QString& text, Icon icon, Default button) {
    QMessageBox box(ToBoxIcon(icon), caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(button == Default::Ok ? QMessageBox::Ok : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void QtDialogs::Tell(const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(ToBoxIcon(icon), caption, text, QMessageBox::Ok, parent_);
    box.exec();
}

namespace {
const QStringList ConfigFileFilters{"Файлы конфигурации (*.cfg)", "Все файлы (*.*)"};

QString RunFileDialog(QFileDialog& dialog) {
    dialog.setNameFilters(ConfigFileFilters);
    dialog.selectNameFilter(ConfigFileFilters.front());
    dialog.setDefaultSuffix("cfg");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}
} // namespace

QString QtDialogs::OpenFileName() {
    QFileDialog dialog(parent_, "Открыть");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
}

QString QtDialogs::SaveFileName(const QString& suggestedName) {
    QFileDialog dialog(parent_, "Сохранить как");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile); // overwriting is confirmed by the dialog
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    return RunFileDialog(dialog);
}

QString QtDialogs::SaveLogFileName() {
    QFileDialog dialog(parent_, "Сохранить журнал");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"Текстовые файлы (*.txt)", "Все файлы (*.*)"});
    dialog.setDefaultSuffix("txt");
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
