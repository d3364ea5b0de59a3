#pragma once
// The one door through which the program asks the user something or shows a
// message box, so that tests answer without a screen.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QPrinter;
class QWidget;

class Dialogs {
public:
    enum class Icon { Information, Question, Warning, Error };
    enum class Default { Ok, Cancel };

    virtual ~Dialogs() = default;

    // A question with OK and Cancel. True for OK.
    virtual bool Ask(const QString& caption, const QString& text, Icon icon, Default button) = 0;
    // A message with one OK button.
    virtual void Tell(const QString& caption, const QString& text, Icon icon) = 0;
    // The same two over a list of lines the user can scroll through.
    virtual bool AskOverList(const QString& caption, const QString& text, const QStringList& lines,
                             Icon icon, Default button) = 0;
    virtual void TellOverList(const QString& caption, const QString& text, const QStringList& lines,
                              Icon icon) = 0;
    // A question with "Да", "Нет" and "Отмена", "Отмена" the default.
    enum class Answer { Yes, No, Cancel };
    virtual Answer AskYesNoCancel(const QString& caption, const QString& text) = 0;

    // The file dialogs of the configuration files; an empty result is a cancel.
    virtual QString OpenFileName() = 0;
    // Opens with suggestedName; asks before overwriting an existing file.
    virtual QString SaveFileName(const QString& suggestedName) = 0;
    // The file the exchange log is saved to, a text file.
    virtual QString SaveLogFileName() = 0;
    // The PDF the commissioning sheet is exported to.
    virtual QString SavePdfFileName(const QString& suggestedName) = 0;
    // The system's print dialog: false when the user cancels.
    virtual bool ChoosePrinter(QPrinter& printer) = 0;
};

// The application's error box: error icon, OK, and the full-stop rule.
void ShowError(Dialogs& dialogs, const QString& caption, const std::string& message);

// Runs a command's body: a silent abort ends it without a word; any other
// failure keeps its message for the error box (unknown ones too, so that an
// engineer sees what went wrong).
struct CommandOutcome {
    bool finished = false;
    std::optional<std::string> error;
};
CommandOutcome Attempt(const std::function<void()>& body);

// The real boxes, parented to the main window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    bool Ask(const QString& caption, const QString& text, Icon icon, Default button) override;
    void Tell(const QString& caption, const QString& text, Icon icon) override;
    bool AskOverList(const QString& caption, const QString& text, const QStringList& lines,
                     Icon icon, Default button) override;
    void TellOverList(const QString& caption, const QString& text, const QStringList& lines,
                      Icon icon) override;
    Answer AskYesNoCancel(const QString& caption, const QString& text) override;
    QString OpenFileName() override;
    QString SaveFileName(const QString& suggestedName) override;
    QString SaveLogFileName() override;
    QString SavePdfFileName(const QString& suggestedName) override;
    bool ChoosePrinter(QPrinter& printer) override;

private:
    QWidget* parent_;
};
