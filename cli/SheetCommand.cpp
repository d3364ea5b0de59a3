/*
 * Renders the commissioning sheet of a configuration file as PDF bytes and writes them to a file
 * or to standard output. SheetCommand checks that the output target is writable before it reads
 * the input. It then opens the input into a Workspace and makes sure a Qt Gui application exists.
 * The sheet is drawn into an in-memory buffer, so a file target is written in one atomic step and
 * is never left half-written.
 */
#include "cli/SheetCommand.h"

#include "cli/FileCommands.h"
#include "config/ConfigFile.h"
#include "sheet/CommissioningSheet.h"

#include <QBuffer>
#include <QGuiApplication>

#include <optional>
#include <ostream>

namespace kev::cli {

namespace {

// Qt Gui draws the sheet; without a screen it runs on the offscreen platform.
// The application lives as long as the command, unless one runs already.
class GuiForTheCommand {
public:
    // Reuses an application that already exists, so the command can run inside a process that has
    // one.
    GuiForTheCommand() {
        if (QCoreApplication::instance())
            return;
        // A platform the user set is kept; offscreen is only the fallback.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_.emplace(argc_, argv_);
    }

private:
    // QGuiApplication keeps argc by reference and keeps argv, so both are members declared before
    // app_. They are built before it and destroyed after it.
    int argc_ = 1;
    char name_[7] = "kevcfg";
    char* argv_[2] = {name_, nullptr};
    std::optional<QGuiApplication> app_;
};

} // namespace

int SheetCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o) {
    Need(a, 1);
    const std::string pdf = a.Value("--pdf");
    if (pdf.empty())
        throw UsageError("нужен параметр --pdf OUT.pdf", a.command);
    const std::string& path = a.positional[0];
    // Checked before any reading or drawing, so a bad output path fails early.
    if (!IsStandardStream(pdf))
        file::WritableTarget(pdf);
    const file::OpenedFile opened = OpenForReading(path, o);
    Workspace ws;
    ws.image = opened.image;
    ws.DeviceFamily = opened.family;

    // Must exist before WriteSheetPdf draws, and lives until the command returns.
    const GuiForTheCommand gui;
    const QString name = IsStandardStream(path) ? QString() : QString::fromStdString(path);
    sheet::SheetSource source{name, IsStandardStream(path) ? "стандартный ввод" : "файл " + name,
                              QDateTime::currentDateTime()};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    sheet::WriteSheetPdf(buffer, ws, source);
    const QByteArray& bytes = buffer.data();
    if (IsStandardStream(pdf))
        out.write(bytes.constData(), bytes.size());
    else
        file::WriteFileAtomically(pdf, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size()));
    return 0;
}

} // namespace kev::cli
