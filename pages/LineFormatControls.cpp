/*
 * Builds the stop-bit and parity radio groups inside a parent widget, reads the user's choice back
 * and shows a stored line format. BuildLineFormatGroups must run first, since the other three
 * methods use the buttons it creates. Each group's buttons are siblings in one box, so Qt's
 * auto-exclusive radio buttons keep exactly one choice per group.
 */
#include "pages/LineFormatControls.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {

QGroupBox* RoundedGroup(const QString& caption, QWidget* parent, const QRect& geometry, bool bold) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    // The caption weight follows look.boldCaptions, but the radio buttons are forced back to
    // normal weight so a bold caption does not reach them through the style sheet. The top margin
    // leaves room for the caption on the border.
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
    // Sizes the button to its text, since only its position is given.
    radio->adjustSize();
    return radio;
}

} // namespace

void LineFormatControls::BuildLineFormatGroups(QWidget* parent, const LineFormatLook& look) {
    // Buttons are placed 18 pixels apart from a first row at 18, so the parity buttons sit at 18,
    // 36 and 54.
    constexpr int Left = 10, Top = 18, Row = 18;
    stopBitsGroup = RoundedGroup(look.stopBitsCaption, parent, look.stopBits, look.boldCaptions);
    stopBitsGroup->setObjectName("stopBitsGroup");
    const QString two = kev::slave::StopBitsCaption(true);
    const QString one = kev::slave::StopBitsCaption(false);
    twoStopBitsButton = Radio(two, stopBitsGroup, Left, Top);
    twoStopBitsButton->setObjectName("twoStopBitsButton");
    // Side by side puts "one" 74 pixels to the right on the same line; otherwise it goes one row
    // below "two".
    oneStopBitButton = look.stopBitsSideBySide ? Radio(one, stopBitsGroup, Left + 74, Top)
                                               : Radio(one, stopBitsGroup, Left, Top + Row);
    oneStopBitButton->setObjectName("oneStopBitButton");
    parityGroup = RoundedGroup(" Паритет ", parent, look.parity, look.boldCaptions);
    parityGroup->setObjectName("parityGroup");
    const auto caption = [](kev::Parity p) {
        return QString::fromStdString(kev::ParityCaption(p));
    };
    noParityButton = Radio(caption(kev::Parity::None), parityGroup, Left, Top);
    noParityButton->setObjectName("noParityButton");
    evenParityButton = Radio(caption(kev::Parity::Even), parityGroup, Left, Top + Row);
    evenParityButton->setObjectName("evenParityButton");
    oddParityButton = Radio(caption(kev::Parity::Odd), parityGroup, Left, Top + 2 * Row);
    oddParityButton->setObjectName("oddParityButton");
    twoStopBitsButton->setChecked(true);
    noParityButton->setChecked(true);
}

bool LineFormatControls::TwoStopBitsChosen() const {
    return twoStopBitsButton->isChecked();
}

kev::Parity LineFormatControls::ParityChosen() const {
    using kev::Parity;
    // Checked in the order even, odd; when neither is checked the answer is None.
    return evenParityButton->isChecked()  ? Parity::Even
           : oddParityButton->isChecked() ? Parity::Odd
                                          : Parity::None;
}

void LineFormatControls::ShowLineFormat(bool twoStopBits, std::optional<kev::Parity> parity) {
    using kev::Parity;
    (twoStopBits ? twoStopBitsButton : oneStopBitButton)->setChecked(true);
    // An unknown parity leaves whichever parity button is checked as it is; the stop bits are
    // still shown.
    if (!parity)
        return;
    switch (*parity) {
    case Parity::None:
        noParityButton->setChecked(true);
        break;
    case Parity::Even:
        evenParityButton->setChecked(true);
        break;
    case Parity::Odd:
        oddParityButton->setChecked(true);
        break;
    }
}
