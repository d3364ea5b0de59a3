#pragma once
// "SYSTEM": the service page, shown only when a panel reports an undefined board.

#include <QWidget>

class QLabel;

class SystemPage : public QWidget {
    Q_OBJECT
public:
    explicit SystemPage(QWidget* parent = nullptr);

    QLabel* L4; // the link's status texts; never shown
};
