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

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("KEV");
    QApplication::setApplicationName("kev-config");
    QApplication::setApplicationVersion(
        QString::fromUtf8(kev::ProgramVersion.data(), qsizetype(kev::ProgramVersion.size())));
    QApplication::setFont(QFont("DejaVu Sans", 8));
    LoadQtTranslations(app);

    // --help and --version print and end; anything else named is a file to open.
    QCommandLineParser parser;
    parser.setApplicationDescription("Конфигурирование панелей КЕВ-07 и КЕВ-09.");
    parser.addHelpOption();
    const QCommandLineOption version({"V", "version"}, "Версия программы.");
    parser.addOption(version);
    const QCommandLineOption port({"p", "port"}, "Порт панели, выбранный при запуске.", "ПОРТ");
    parser.addOption(port);
    parser.addPositionalArgument("FILE.cfg", "Файл конфигурации, который открыть.");
    parser.process(app);
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QApplication::applicationName()),
                    qPrintable(QApplication::applicationVersion()));
        return 0;
    }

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
