#pragma once
// "Выходы": block 5, the eight relay outputs.

#include "config/Workspace.h"

#include <QWidget>

class OutputsPage : public QWidget {
    Q_OBJECT
public:
    OutputsPage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    void DefaultOutDataBase();

private:
    kev::Workspace& ws_;
};
