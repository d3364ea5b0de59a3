/*
 * Shows an ExchangeLog in a read-only, unwrapped, monospaced text view inside a separate window
 * whose parent is the caller's widget. While the window is visible, each LineAdded signal appends
 * one line. Every show rebuilds the view from the log's whole Text, so lines that arrived while it
 * was hidden appear then. Clear goes through the log, and the log's Cleared signal empties the
 * view. Save writes the same text as UTF-8 through QSaveFile and Copy puts it on the clipboard.
 * The window's geometry is restored when it is built and stored in settings each time it hides.
 */
#include "app/ExchangeLogWindow.h"

#include "app/Dialogs.h"
#include "app/ExchangeLog.h"
#include "config/Product.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>

ExchangeLogWindow::ExchangeLogWindow(ExchangeLog& log, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(log), dialogs_(dialogs) {
    setObjectName("ExchangeLogWindow");
    setWindowTitle("Журнал обмена");
    resize(640, 420);
    // On a first start there is nothing stored, so restoreGeometry fails and the 640 × 420 size
    // set above stays.
    restoreGeometry(QSettings().value("log/geometry").toByteArray());
    logLines = new QPlainTextEdit(this);
    logLines->setObjectName("logLines");
    logLines->setReadOnly(true);
    // The view drops its oldest blocks once it holds more than the log's Capacity, so it keeps no
    // more lines than the log does.
    logLines->setMaximumBlockCount(static_cast<int>(ExchangeLog::Capacity));
    logLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono("DejaVu Sans Mono");
    mono.setStyleHint(QFont::Monospace);
    logLines->setFont(mono);
    clearLogButton = new QPushButton("Очистить", this);
    clearLogButton->setObjectName("clearLogButton");
    saveLogButton = new QPushButton("Сохранить...", this);
    saveLogButton->setObjectName("saveLogButton");
    copyLogButton = new QPushButton("Копировать", this);
    copyLogButton->setObjectName("copyLogButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clearLogButton);
    buttons->addWidget(saveLogButton);
    buttons->addWidget(copyLogButton);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(logLines);
    column->addLayout(buttons);

    connect(clearLogButton, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(saveLogButton, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(copyLogButton, &QPushButton::clicked, this, [this] { CopyClick(); });
    // Only a shown window follows the log; a hidden one catches up when shown.
    connect(&log_, &ExchangeLog::LineAdded, this, [this](const QString& line) {
        if (isVisible())
            logLines->appendPlainText(line);
    });
    // Cleared empties the view whether it is shown or hidden, so a hidden window has nothing stale
    // to show later.
    connect(&log_, &ExchangeLog::Cleared, logLines, &QPlainTextEdit::clear);
}

void ExchangeLogWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QString text = log_.Text();
    text.chop(1); // appendPlainText adds the line breaks itself
    logLines->setPlainText(text);
    // Scrolls to the newest line after the whole text is replaced.
    logLines->moveCursor(QTextCursor::End);
}

void ExchangeLogWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    RememberPlace();
}

void ExchangeLogWindow::RememberPlace() const {
    QSettings().setValue("log/geometry", saveGeometry());
}

void ExchangeLogWindow::ClearClick() {
    log_.Clear();
}

void ExchangeLogWindow::SaveClick() {
    const QString path = dialogs_.SaveLogFileName();
    // An empty path ends the command with nothing written.
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray bytes = log_.Text().toUtf8();
    // QSaveFile replaces the target only when commit succeeds, so a failed open, a short write or
    // a failed commit leaves any existing file as it was and reports the error.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        ShowError(
            dialogs_, kev::AppTitle,
            ("Не удается создать файл \"" + path + "\". " + file.errorString()).toStdString());
}

void ExchangeLogWindow::CopyClick() {
    QApplication::clipboard()->setText(log_.Text());
}
