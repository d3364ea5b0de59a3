#pragma once
// "Журнал обмена": the exchange log in a window of its own, beside the main
// window. It fills as frames pass while it is shown; clearing, saving to a
// text file and copying work on every line the log keeps.

#include <QWidget>

class Dialogs;
class ExchangeLog;
class QPlainTextEdit;
class QPushButton;

class ExchangeLogWindow : public QWidget {
    Q_OBJECT
public:
    ExchangeLogWindow(ExchangeLog& log, Dialogs& dialogs, QWidget* parent = nullptr);

    void ClearClick();
    void SaveClick();
    void CopyClick();
    // Keeps where and how large the window is for the next start.
    void RememberPlace() const;

protected:
    // The window opens where and as large as the user last left it.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPlainTextEdit* logLines;
    QPushButton* clearLogButton;
    QPushButton* saveLogButton;
    QPushButton* copyLogButton;

    ExchangeLog& log_;
    Dialogs& dialogs_;
};
