#pragma once
// "Структура": blocks 3 and 6, what each input is for and which relays it switches.

#include "config/Workspace.h"

#include <QWidget>

class StructurePage : public QWidget {
    Q_OBJECT
public:
    StructurePage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    void DefaultCrossBar();

private:
    kev::Workspace& ws_;
};
