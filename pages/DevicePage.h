#pragma once
// "Конфигурация": block 0, the model variant and the general options.

#include "config/Workspace.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

class DevicePage : public QWidget {
    Q_OBJECT
public:
    DevicePage(kev::Workspace& ws, QWidget* parent = nullptr);

    // Run by the main window while it is created.
    void FillTimeoutLists();

    void DefaultDevConfig();

    QComboBox* CBMBusTimeout;
    QComboBox* CBAutoReceiptTimeout;
    QCheckBox* CBNamurMode; // declared here, moved onto the toolbar at start

private:
    kev::Workspace& ws_;
};
