#include "app/DeviceExchange.h"

#include "app/Dialogs.h"
#include "base/UserError.h"

#include <QApplication>
#include <QCursor>

DeviceExchange::DeviceExchange(Dialogs& dialogs, std::function<QString()> errorCaption)
    : dialogs_(dialogs), errorCaption_(std::move(errorCaption)) {}

bool* DeviceExchange::FlagOf(Guard guard) {
    switch (guard) {
    case Guard::Read:
        return &ReadIdle;
    case Guard::Write:
        return &WriteIdle;
    case Guard::None:
        break;
    }
    return nullptr;
}

bool DeviceExchange::Run(Guard guard, const std::function<void()>& body,
                         const std::function<void()>& cleanup, Cursor cursor) {
    bool* idle = FlagOf(guard);
    if (idle && !*idle)
        return false; // the same command is already running: the click is dropped

    const bool busy = cursor == Cursor::Busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    }
    if (idle)
        *idle = false;

    CommandOutcome outcome = Attempt(body);
    if (cleanup) {
        const CommandOutcome closed = Attempt(cleanup);
        if (!closed.finished) {
            outcome.finished = false;
            if (!outcome.error)
                outcome.error = closed.error;
        }
    }

    if (busy)
        QApplication::restoreOverrideCursor();
    // Clicks made while the exchange blocked arrive here: one on the same command
    // still finds its flag false, one on another command runs now.
    QApplication::processEvents();
    if (idle)
        *idle = true;

    if (outcome.error) {
        Shown(QString::fromStdString(kev::WithFullStop(*outcome.error)));
        ShowError(dialogs_, errorCaption_(), *outcome.error);
    }
    return outcome.finished;
}
