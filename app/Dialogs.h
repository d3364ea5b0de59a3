#pragma once
// The one door through which the program asks the user something or shows a
// message box, so that tests answer without a screen.

#include <QString>
#include <string>

class QWidget;

class Dialogs {
public:
    enum class Icon { Information, Warning, Error };

    virtual ~Dialogs() = default;

    // A question with OK and Cancel, Cancel being the default. True for OK.
    virtual bool Ask(const QString& caption, const QString& text, Icon icon) = 0;
    // A message with one OK button.
    virtual void Tell(const QString& caption, const QString& text, Icon icon) = 0;
};

// The application's error box: error icon, OK, and the full-stop rule.
void ShowError(Dialogs& dialogs, const QString& caption, const std::string& message);

// The real boxes, parented to the main window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    bool Ask(const QString& caption, const QString& text, Icon icon) override;
    void Tell(const QString& caption, const QString& text, Icon icon) override;

private:
    QWidget* parent_;
};
