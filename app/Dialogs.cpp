#include "app/Dialogs.h"

#include "app/SystemFileNames.h"
#include "base/UserError.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>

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

QStyle::StandardPixmap StandardIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Dialogs::Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    case Dialogs::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case Dialogs::Icon::Information:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// A message box whose lines may be many: the text, then the lines in a
// scrolling field that can be selected and copied.
bool ListBox(QWidget* parent, const QString& caption, const QString& text, const QStringList& lines,
             Dialogs::Icon icon, QDialogButtonBox::StandardButtons buttons,
             QDialogButtonBox::StandardButton defaultButton) {
    QDialog box(parent);
    box.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&box);
    auto* head = new QHBoxLayout;
    auto* symbol = new QLabel;
    symbol->setPixmap(box.style()->standardIcon(StandardIcon(icon)).pixmap(32, 32));
    head->addWidget(symbol, 0, Qt::AlignTop);
    auto* message = new QLabel(text);
    message->setObjectName("listMessage");
    message->setWordWrap(true);
    head->addWidget(message, 1);
    layout->addLayout(head);
    auto* list = new QPlainTextEdit(lines.join('\n'));
    list->setObjectName("listLines");
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setMinimumSize(560, 200);
    layout->addWidget(list);
    auto* buttonBox = new QDialogButtonBox(buttons);
    layout->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    if (QPushButton* chosen = buttonBox->button(defaultButton)) {
        chosen->setDefault(true);
        chosen->setFocus();
    }
    return box.exec() == QDialog::Accepted;
}

} // namespace

bool QtDialogs::AskOverList(const QString& caption, const QString& text, const QStringList& lines,
                            Icon icon, Default button) {
    return ListBox(parent_, caption, text, lines, icon,
                   QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                   button == Default::Ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
}

void QtDialogs::TellOverList(const QString& caption, const QString& text, const QStringList& lines,
                             Icon icon) {
    ListBox(parent_, caption, text, lines, icon, QDialogButtonBox::Ok, QDialogButtonBox::Ok);
}

Dialogs::Answer QtDialogs::AskYesNoCancel(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.button(QMessageBox::Yes)->setText("Да");
    box.button(QMessageBox::No)->setText("Нет");
    box.button(QMessageBox::Cancel)->setText("Отмена");
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

namespace {

const QString AllFilesFilter = "Все файлы (*.*)";

// Qt's own file dialog, not the desktop's: there "Все файлы (*.*)" can list every
// file, with a dot in its name or not, and a name that exists as typed is taken
// as it is; only a name that does not exist gets the default ending.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& caption, AcceptMode mode, const QString& filter,
               const QString& suffix)
        : QFileDialog(parent, caption), suffix_(suffix) {
        setOption(DontUseNativeDialog); // before anything else is set
        setAcceptMode(mode);
        setFileMode(AnyFile); // an open checks the name itself, ending or not
        setNameFilters({filter, AllFilesFilter});
        selectNameFilter(filter);
        connect(this, &QFileDialog::filterSelected, this,
                [this](const QString& chosen) { FollowFilter(chosen); });
    }

    // What an accepted dialog chose.
    QString Chosen() const { return chosen_; }

    void accept() override {
        // Qt's own default ending would be added even to a name that exists as typed.
        const QFileInfo typed(selectedFiles().value(0));
        auto* name = findChild<QLineEdit*>("fileNameEdit");
        if (name && !typed.exists() && !typed.fileName().isEmpty() &&
            !typed.fileName().contains('.'))
            name->setText(name->text() + '.' + suffix_);
        const QString chosen = selectedFiles().value(0);
        // A name that is not UTF-8 is shown with replacement characters; its file is still there.
        std::error_code error;
        if (acceptMode() == AcceptOpen && !std::filesystem::exists(SystemPath(chosen), error)) {
            // Qt's own words for it, in the language of its loaded translation.
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                                 "correct file name was given.")
                                     .arg(QFileInfo(chosen).fileName()));
            return;
        }
        // Qt lists no name that is not UTF-8, so it cannot ask before replacing one.
        if (acceptMode() == AcceptSave && !QFileInfo::exists(chosen) &&
            std::filesystem::exists(SystemPath(chosen), error) &&
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(chosen).fileName()),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
        QFileDialog::accept();
        if (result() == Accepted)
            chosen_ = chosen;
    }

private:
    // Qt takes the pattern from the label, and "*.*" wants a dot: the label stays,
    // the list shows every name.
    void FollowFilter(const QString& chosen) {
        if (chosen != AllFilesFilter)
            return;
        if (auto* files = findChild<QFileSystemModel*>("qt_filesystem_model"))
            files->setNameFilters({"*"});
        // A save dialog swaps the typed ending for the label's "*".
        auto* name = findChild<QLineEdit*>("fileNameEdit");
        if (name && acceptMode() == AcceptSave && name->text().endsWith(".*"))
            name->setText(name->text().chopped(2));
    }

    QString suffix_;
    QString chosen_;
};

const QString ConfigFilter = "Файлы конфигурации (*.cfg)";

// Every file dialog opens in the folder the last one chose a file in, at this
// start or an earlier one; a suggested name with a folder of its own wins.
QString Run(FileDialog& dialog) {
    const QSettings settings;
    const QString folder = settings.value("files/folder").toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir() &&
        dialog.directory().absolutePath() == QDir::currentPath()) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        const QString suggested = name ? name->text() : QString();
        dialog.setDirectory(folder);
        if (!suggested.isEmpty())
            dialog.selectFile(suggested);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QSettings().setValue("files/folder", QFileInfo(dialog.Chosen()).absolutePath());
    return dialog.Chosen();
}

} // namespace

QString QtDialogs::OpenFileName() {
    FileDialog dialog(parent_, "Открыть", QFileDialog::AcceptOpen, ConfigFilter, "cfg");
    return Run(dialog);
}

QString QtDialogs::SaveFileName(const QString& suggestedName) {
    // Overwriting an existing file is confirmed by the dialog.
    FileDialog dialog(parent_, "Сохранить как", QFileDialog::AcceptSave, ConfigFilter, "cfg");
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    return Run(dialog);
}

QString QtDialogs::SavePdfFileName(const QString& suggestedName) {
    FileDialog dialog(parent_, "Экспорт в PDF", QFileDialog::AcceptSave, "Файлы PDF (*.pdf)",
                      "pdf");
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    return Run(dialog);
}

bool QtDialogs::ChoosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

QString QtDialogs::SaveLogFileName() {
    FileDialog dialog(parent_, "Сохранить журнал", QFileDialog::AcceptSave,
                      "Текстовые файлы (*.txt)", "txt");
    return Run(dialog);
}
