#pragma once
// "Выходы": block 5, the eight relay outputs.

#include "config/Workspace.h"
#include "pages/PageOperations.h"

#include <QWidget>

class OutputsPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    OutputsPage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    // The grid is not built yet: nothing shows the region.
    void GetOutDataBase() {}
    void DefaultOutDataBase();

    void Get() override { GetOutDataBase(); }
    void Default() override { DefaultOutDataBase(); }

private:
    kev::Workspace& ws_;
};
