#pragma once
// "Входы": block 2 (contact type of every input) and block 10 (NAMUR marks).

#include "config/Workspace.h"
#include "pages/PageOperations.h"

#include <QWidget>

class InputsPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    InputsPage(kev::Workspace& ws, QWidget* parent = nullptr) : QWidget(parent), ws_(ws) {}

    // The type buttons are not built yet: nothing shows the two regions.
    void GetInputType() {}
    void DefaultInputType();
    // Block 10 takes its defaults only in NAMUR mode, where it travels to the panel.
    void DefaultNamurInputs();

    void Get() override { GetInputType(); }
    void Default() override;

private:
    kev::Workspace& ws_;
};
