#pragma once
// The stop-bit and parity groups that the connection pop-up and the "ModBus"
// page both offer: the same choices, each screen with its own look.

#include "config/SlaveSettings.h"

#include <QRect>
#include <QString>

class QGroupBox;
class QRadioButton;
class QWidget;

struct LineFormatLook {
    QString stopBitsCaption;
    QRect stopBits;
    QRect parity;
    bool boldCaptions;
    bool stopBitsSideBySide; // "Два" and "Один" on one line, else one under the other
};

class LineFormatControls {
protected:
    QGroupBox* stopBitsGroup = nullptr;
    QRadioButton* twoStopBitsButton = nullptr;
    QRadioButton* oneStopBitButton = nullptr;
    QGroupBox* parityGroup = nullptr;
    QRadioButton* noParityButton = nullptr;
    QRadioButton* evenParityButton = nullptr;
    QRadioButton* oddParityButton = nullptr;

public:
    // Two stop bits and no parity are chosen at first.
    void BuildLineFormatGroups(QWidget* parent, const LineFormatLook& look);

    bool TwoStopBitsChosen() const;
    kev::Parity ParityChosen() const;
    // An unknown parity leaves the parity choice as it is.
    void ShowLineFormat(bool twoStopBits, std::optional<kev::Parity> parity);
};
