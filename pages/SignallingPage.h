#pragma once
// "Сигнализация": block 4, the signalling kind of every window.

#include "config/Workspace.h"

#include <QWidget>

class SignallingPage : public QWidget {
    Q_OBJECT
public:
    SignallingPage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    void DefaultDispSettings();

private:
    kev::Workspace& ws_;
};
