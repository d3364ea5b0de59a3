// "Печать..." and "Экспорт в PDF..." draw the commissioning sheet of what the
// window holds, with where it came from; the print path runs on a PDF printer.

#include "support/WindowBesidePanel.h"

#include <QAction>
#include <QToolButton>

#include <array>
#include <cstdio>
#include <filesystem>

namespace {

// Runs pdftotext -layout on the file and collects its standard output in 4096-byte chunks until
// fread returns 0; if popen fails the result is empty, so the find checks below fail instead of
// the test crashing.
std::string PdfText(const std::string& pdf) {
    std::string text;
    if (FILE* pipe = ::popen(("pdftotext -layout " + pdf + " -").c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        ::pclose(pipe);
    }
    return text;
}

struct SheetTest : WindowBesidePanel {
    QAction* Action(const char* name) { return window.findChild<QAction*>(name); }
    // Joins a name to the fixture's temporary folder, where the exported and printed files of
    // these tests are written.
    std::string Path(const std::string& name) { return (files.path / name).string(); }
};

} // namespace

TEST_F(SheetTest, ExportWritesTheSheetWithItsOrigin) {
    // The next file dialog is answered with this path.
    dialogs.fileNames = {QString::fromStdString(Path("new.pdf"))};
    Action("exportPdfAction")->trigger();
    EXPECT_EQ(dialogs.fileDialogs, QStringList{"pdf:лист.pdf"});
    const std::string fresh = PdfText(Path("new.pdf"));
    EXPECT_NE(fresh.find("Источник: новая конфигурация"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("Файл: не сохранён"), std::string::npos);

    // Read from the panel: its port, address, firmware and board as "Инфо" says them.
    window.ReadDataFromDevice(window.findChild<QToolButton*>("readButton"));
    dialogs.fileNames = {QString::fromStdString(Path("read.pdf"))};
    Action("exportPdfAction")->trigger();
    const std::string read = PdfText(Path("read.pdf"));
    // The port name is only known from the simulated panel at run time, so the expected origin
    // line is assembled here.
    EXPECT_NE(read.find("Источник: панель: порт " + panel.server.PortName() +
                        ", адрес 1, ПО 1.7, плата 0x01"),
              std::string::npos)
        << read.substr(0, 400);

    // The name queued before was used by the previous export, so this dialog is cancelled.
    Action("exportPdfAction")->trigger(); // cancelled: nothing written
    // Only new.pdf and read.pdf are in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path),
                            std::filesystem::directory_iterator{}),
              2);
}

TEST_F(SheetTest, PrintGoesThroughThePrintDialog) {
    EXPECT_EQ(Action("printAction")->shortcut(), QKeySequence(QKeySequence::Print));
    // No printer file is queued, so the print dialog is cancelled and no file appears.
    Action("printAction")->trigger(); // cancelled
    EXPECT_EQ(dialogs.fileDialogs, QStringList{"print"});
    EXPECT_FALSE(std::filesystem::exists(Path("printed.pdf")));

    dialogs.printerFiles = {QString::fromStdString(Path("printed.pdf"))};
    Action("printAction")->trigger();
    const std::string text = PdfText(Path("printed.pdf"));
    EXPECT_NE(text.find("Лист конфигурации панели"), std::string::npos) << text.substr(0, 300);
    // Only the start of the page footer is matched, which proves a second page without fixing the
    // total.
    EXPECT_NE(text.find("Страница 2 из "), std::string::npos);
    EXPECT_TRUE(dialogs.shown.empty()) << "no error";
}
