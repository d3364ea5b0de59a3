#include "app/GuideWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

GuideWindow::GuideWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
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
