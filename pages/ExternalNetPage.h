#pragma once
// "Внешняя сеть": blocks 7..9, the requests the panel sends as a Modbus master.
// Its tab stays hidden; the blocks travel only in files.

#include <QWidget>

class ExternalNetPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // A new configuration keeps the request lists: nothing is written.
    void DefaultExternalNet() {}
};
