#pragma once
// "Руководство": the user guide shipped inside the program, in a window of its
// own beside the main window.

#include <QWidget>

class QTextBrowser;

class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget* parent = nullptr);

    // The guide as shown, for whoever reads it without eyes.
    QString Text() const;

private:
    QTextBrowser* guideText;
};
