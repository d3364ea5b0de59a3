#pragma once
// "SYSTEM": the service page, shown only when a panel reports an undefined board.
// The user picks the board variant there and activates it. The NAMUR block
// controls and linkStatus exist but are never shown.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SystemPage : public QWidget {
    Q_OBJECT
public:
    explicit SystemPage(QWidget* parent = nullptr);

    // The row of the board variant chosen.
    int ChosenBoardVariant() const;
    QString NamurMarksText() const;
    void ShowNamurMarks(const QString& text);
    // The link's latest status text, on the label nobody sees.
    void ShowLinkStatus(const QString& text);

signals:
    void ActivateClicked();
    void ReadNamurClicked();
    void WriteNamurClicked();

private:
    QComboBox* boardVariantList;
    QPushButton* activateButton; // "Активировать"
    QLineEdit* namurMarksField;
    QPushButton* readNamurButton;
    QPushButton* writeNamurButton;
    QLabel* linkStatus; // the link's status texts; never shown
};
