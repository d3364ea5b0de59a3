#include "pages/LineFormatControls.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {

QGroupBox* RoundedGroup(const QString& caption, QWidget* parent, const QRect& geometry, bool bold) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    box->setStyleSheet(QString("QGroupBox { font-weight: %1; border: 1px solid palette(mid);"
                               " border-radius: 6px; margin-top: 7px; }"
                               "QGroupBox::title { subcontrol-origin: margin; left: 6px; }"
                               "QRadioButton { font-weight: normal; }")
                           .arg(bold ? "bold" : "normal"));
    return box;
}

QRadioButton* Radio(const QString& text, QGroupBox* box, int left, int top) {
    auto* radio = new QRadioButton(text, box);
    radio->move(left, top);
    radio->adjustSize();
    return radio;
}

} // namespace

void LineFormatControls::BuildLineFormatGroups(QWidget* parent, const LineFormatLook& look) {
    constexpr int Left = 10, Top = 18, Row = 18;
    AGBStopBits = RoundedGroup(look.stopBitsCaption, parent, look.stopBits, look.boldCaptions);
    RBTwoStopBits = Radio("Два", AGBStopBits, Left, Top);
    RBOneStopBits = look.stopBitsSideBySide ? Radio("Один", AGBStopBits, Left + 74, Top)
                                            : Radio("Один", AGBStopBits, Left, Top + Row);
    AGBParity = RoundedGroup(" Паритет ", parent, look.parity, look.boldCaptions);
    RBNoParity = Radio("Отсутствует", AGBParity, Left, Top);
    RBEvenParity = Radio("Четный", AGBParity, Left, Top + Row);
    RBOddParity = Radio("Нечетный", AGBParity, Left, Top + 2 * Row);
    RBTwoStopBits->setChecked(true);
    RBNoParity->setChecked(true);
}

bool LineFormatControls::TwoStopBitsChosen() const {
    return RBTwoStopBits->isChecked();
}

kev::slave::Parity LineFormatControls::ParityChosen() const {
    using kev::slave::Parity;
    return RBEvenParity->isChecked()  ? Parity::Even
           : RBOddParity->isChecked() ? Parity::Odd
                                      : Parity::None;
}

void LineFormatControls::ShowLineFormat(bool twoStopBits, kev::slave::Parity parity) {
    using kev::slave::Parity;
    (twoStopBits ? RBTwoStopBits : RBOneStopBits)->setChecked(true);
    switch (parity) {
    case Parity::None:
        RBNoParity->setChecked(true);
        break;
    case Parity::Even:
        RBEvenParity->setChecked(true);
        break;
    case Parity::Odd:
        RBOddParity->setChecked(true);
        break;
    case Parity::Unknown:
        break;
    }
}
