#pragma once
// "Внешняя сеть": blocks 7..9, the requests the panel sends as a Modbus master.
// Its tab stays hidden; the blocks travel only in files.

#include "pages/PageOperations.h"

#include <QWidget>

class ExternalNetPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The request grid is not built yet: nothing shows the blocks.
    void GetExternalNet() {}
    // A new configuration keeps the request lists: nothing is written.
    void DefaultExternalNet() {}

    void Get() override { GetExternalNet(); }
    void Default() override { DefaultExternalNet(); }
};
