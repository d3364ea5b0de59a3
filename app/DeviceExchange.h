#pragma once
// The frame every command that talks to a panel runs in: hourglass cursor, the
// idle flag of a read or a write against re-entry, clean-up in every case, and
// the error shown only after the clean-up.

#include <QString>
#include <functional>

class Dialogs;

class DeviceExchange {
public:
    // Read and Write have an idle flag each; the other device commands have none.
    enum class Guard { Read, Write, None };
    // Most commands show the hourglass while they run; "Инфо" and "Применить" do not.
    enum class Cursor { Busy, Normal };

    DeviceExchange(Dialogs& dialogs, std::function<QString()> errorCaption);

    // Runs body; cleanup (closing the link) runs afterwards whatever happened.
    // Returns true when body finished without an error or an abort.
    bool Run(Guard guard, const std::function<void()>& body, const std::function<void()>& cleanup,
             Cursor cursor = Cursor::Busy);

    bool ReadIdle = true;
    bool WriteIdle = true;
    // Sees every message the frame shows, for the exchange log.
    std::function<void(const QString&)> Shown = [](const QString&) {};

private:
    bool* FlagOf(Guard guard);

    Dialogs& dialogs_;
    std::function<QString()> errorCaption_;
};
