#pragma once
// "Входы": block 2 (contact type of every input) and block 10 (NAMUR marks).

#include "config/Workspace.h"

#include <QWidget>

class InputsPage : public QWidget {
    Q_OBJECT
public:
    InputsPage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    void DefaultInputType();
    void DefaultNamurInputs();

private:
    kev::Workspace& ws_;
};
