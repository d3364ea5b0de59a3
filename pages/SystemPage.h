#pragma once
// "SYSTEM": the service page, shown only when a panel reports an undefined board.
// The user picks the board variant there and activates it. The NAMUR block
// controls and L4 exist but are never shown.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SystemPage : public QWidget {
    Q_OBJECT
public:
    explicit SystemPage(QWidget* parent = nullptr);

    QComboBox* CBPCBVariant;
    QPushButton* Button2; // "Активировать"
    QLineEdit* ENamurInputs;
    QPushButton* BReadNamur;
    QPushButton* BWriteNamur;
    QLabel* L4; // the link's status texts; never shown
};
