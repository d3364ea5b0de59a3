#pragma once
// "ModBus": block 1, the panel's own slave address, speed and line format.

#include "config/Workspace.h"

#include <QWidget>

class SlavePage : public QWidget {
    Q_OBJECT
public:
    SlavePage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    void DefaultMBSettings();

private:
    kev::Workspace& ws_;
};
