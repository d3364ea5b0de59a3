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
#include <QFont>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("KEV");
    QApplication::setApplicationName("kev-config");
    QApplication::setFont(QFont("DejaVu Sans", 8));
    LoadQtTranslations(app);

    kev::Workspace workspace;
    kev::Document document(workspace);
    kev::TModbus link;
    QtDialogs dialogs;
    try {
        MainWindow window(document, dialogs, link);
        dialogs.SetParent(&window);
        window.show();
        // A configuration file named on the command line opens as "Открыть" would.
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() > 1)
            window.OpenConfigurationFile(arguments.at(1));
        return app.exec();
    } catch (const std::exception& e) {
        ShowError(dialogs, kev::AppTitle, e.what());
        return 1;
    }
}
