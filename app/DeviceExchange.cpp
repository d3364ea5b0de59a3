#include "app/DeviceExchange.h"

#include "app/Dialogs.h"
#include "config/UserError.h"

#include <QApplication>
#include <QCursor>
#include <optional>
#include <string>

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
                         const std::function<void()>& cleanup) {
    bool* idle = FlagOf(guard);
    if (idle && !*idle)
        return false; // the same command is already running: the click is dropped

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    if (idle)
        *idle = false;

    std::optional<std::string> error;
    bool finished = false;
    try {
        body();
        finished = true;
    } catch (const kev::SilentAbort&) {
    } catch (const std::exception& e) {
        // Unknown failures keep their text: an engineer must see what went wrong.
        error = e.what();
    }
    try {
        if (cleanup)
            cleanup();
    } catch (const std::exception& e) {
        if (!error)
            error = e.what();
        finished = false;
    }

    QApplication::restoreOverrideCursor();
    // Clicks made while the exchange blocked arrive here: one on the same command
    // still finds its flag false, one on another command runs now.
    QApplication::processEvents();
    if (idle)
        *idle = true;

    if (error)
        ShowError(dialogs_, errorCaption_(), *error);
    return finished;
}
