#include "app/GuideWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

// The guide lives in a static library: its resource is linked in only when named,
// and the name is declared where it is used, outside any namespace.
static void LoadGuideResource() {
    Q_INIT_RESOURCE(guide);
}

GuideWindow::GuideWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    LoadGuideResource();
    setObjectName("GuideWindow");
    setWindowTitle("Руководство");
    resize(720, 640);
    guideText = new QTextBrowser(this);
    guideText->setObjectName("guideText");
    // Links within the guide move in it; others open where the desktop opens them.
    guideText->setOpenExternalLinks(true);
    guideText->setSource(QUrl("qrc:/guide/guide.html"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(guideText);
}

QString GuideWindow::Text() const {
    return guideText->toPlainText();
}
