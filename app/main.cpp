// The composition root: the edited configuration, the serial link, the dialogs
// and the main window are made here and handed to whoever needs them.

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "base/UserError.h"
#include "config/Document.h"
#include "config/Product.h"
#include "config/Workspace.h"
#include "link/TModbus.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>

#include <cstdio>
#include <string_view>

namespace {

void NameTheProgram() {
    QCoreApplication::setOrganizationName("KEV");
    QCoreApplication::setApplicationName("kev-config");
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(kev::ProgramVersion.data(), qsizetype(kev::ProgramVersion.size())));
}

// --help and --version print and end; --port chooses the port; anything else
// named is a file to open.
struct Options {
    QCommandLineParser parser;
    const QCommandLineOption version{{"V", "version"}, "Версия программы."};
    const QCommandLineOption port{{"p", "port"}, "Порт панели, выбранный при запуске.", "ПОРТ"};

    Options() {
        parser.setApplicationDescription("Конфигурирование панелей КЕВ-07 и КЕВ-09.");
        parser.addHelpOption();
        parser.addOption(version);
        parser.addOption(port);
        parser.addPositionalArgument("FILE.cfg", "Файл конфигурации, который открыть.");
    }
    // Prints the version when asked; true when the program has nothing else to do.
    bool PrintVersion() const {
        if (!parser.isSet(version))
            return false;
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return true;
    }
};

// Options that only print: they need no screen, so they work over ssh too.
bool OnlyPrints(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-V" ||
            arg == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (OnlyPrints(argc, argv)) {
        QCoreApplication core(argc, argv);
        NameTheProgram();
        Options options;
        options.parser.process(core); // --help prints and ends here
        return options.PrintVersion() ? 0 : 2;
    }

    QApplication app(argc, argv);
    NameTheProgram();
    QApplication::setFont(QFont("DejaVu Sans", 8));
    LoadQtTranslations(app);
    Options options;
    options.parser.process(app);
    const QCommandLineParser& parser = options.parser;
    const QCommandLineOption& port = options.port;

    kev::Workspace workspace;
    kev::Document document(workspace);
    kev::TModbus link;
    QtDialogs dialogs;
    try {
        MainWindow window(document, dialogs, link);
        dialogs.SetParent(&window);
        if (parser.isSet(port))
            window.ChoosePort(parser.value(port));
        window.show();
        // A configuration file named on the command line opens as "Открыть" would.
        const QStringList files = parser.positionalArguments();
        if (!files.isEmpty())
            window.OpenConfigurationFile(files.first());
        return app.exec();
    } catch (const std::exception& e) {
        ShowError(dialogs, kev::AppTitle, e.what());
        return 1;
    }
}
