#pragma once
// A grid cell's drop-down list: it tells when its list closes, so that a list
// closed without a pick can end the edit at once.

#include <QComboBox>

class DroppedList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void hidePopup() override {
        QComboBox::hidePopup();
        emit PopupHidden();
    }

signals:
    void PopupHidden();
};
