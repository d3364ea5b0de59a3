#include "app/Dialogs.h"

#include "config/UserError.h"

#include <QMessageBox>

namespace {
QMessageBox::Icon ToBoxIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

void ShowError(Dialogs& dialogs, const QString& caption, const std::string& message) {
    dialogs.Tell(caption, QString::fromStdString(kev::WithFullStop(message)), Dialogs::Icon::Error);
}

bool QtDialogs::Ask(const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(ToBoxIcon(icon), caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void QtDialogs::Tell(const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(ToBoxIcon(icon), caption, text, QMessageBox::Ok, parent_);
    box.exec();
}
