#pragma once
// "Сигнализация": block 4, the signalling kind of every window.

#include "config/Workspace.h"
#include "pages/PageOperations.h"

#include <QWidget>

class SignallingPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    SignallingPage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    // The window tiles are not built yet: nothing shows the region.
    void GetDispSettings() {}
    void DefaultDispSettings();

    void Get() override { GetDispSettings(); }
    void Default() override { DefaultDispSettings(); }

private:
    kev::Workspace& ws_;
};
