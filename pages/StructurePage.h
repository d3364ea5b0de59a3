#pragma once
// "Структура": blocks 3 and 6, what each input is for and which relays it switches.

#include "config/Workspace.h"
#include "pages/PageOperations.h"

#include <QWidget>

class StructurePage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    StructurePage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    // The grid is not built yet: nothing shows the regions.
    void GetCrossBar() {}
    void DefaultCrossBar();

    void Get() override { GetCrossBar(); }
    void Default() override { DefaultCrossBar(); }

private:
    kev::Workspace& ws_;
};
