/*
 * Lays out, without filling them, a tool button and a numbered sunken panel for every input, plus
 * one fill button. The first DiscreteInputCount inputs go into the discrete group and the rest
 * into the Modbus group. Each control carries its zero-based input index in the "tag" property.
 * InputsPage, a friend class, sets their icons, texts and visibility and handles their clicks.
 */
#include "pages/HiddenInputsPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

HiddenInputsPage::HiddenInputsPage(QWidget* parent) : QWidget(parent) {
    discreteGroup = new QGroupBox(" Дискретные ", this);
    discreteGroup->setObjectName("discreteGroup");
    discreteGroup->setGeometry(20, 10, 190, 390);
    modbusGroup = new QGroupBox(" ModBus ", this);
    modbusGroup->setObjectName("modbusGroup");
    modbusGroup->setGeometry(230, 10, 186, 390);
    // Starts hidden; InputsPage::GetInputType shows it only when the Modbus master option is set.
    modbusGroup->hide();

    // Two columns of 16 in each group: buttons at x 15 and 111, panels at 47 and 143.
    for (int n = 0; n < Inputs; ++n) {
        const int discrete = kev::inputs::DiscreteInputCount;
        QGroupBox* box = n < discrete ? discreteGroup : modbusGroup;
        // For example, n = 21 gives column 1, row 5 and y 121, so the button sits at x 111 and the
        // panel at x 143.
        const int column = (n % discrete) / 16, row = n % 16;
        const int y = 16 + 21 * row;
        auto* button = new QToolButton(box);
        button->setObjectName(QString("typeButtons%1").arg(n + 1));
        button->setAutoRaise(true);
        button->setGeometry(15 + 96 * column, y, 32, 22);
        button->setProperty("tag", n);
        button->setObjectName(QString("hiddenTypeButton%1").arg(n + 1));
        typeButtons[n] = button;
        auto* number = new QLabel(QString::number(n + 1), box);
        number->setObjectName(QString("numberPanels%1").arg(n + 1));
        number->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        number->setAlignment(Qt::AlignCenter);
        number->setGeometry(47 + 96 * column, y, 26, 21);
        number->setProperty("tag", n);
        number->setObjectName(QString("hiddenNumberPanel%1").arg(n + 1));
        numberPanels[n] = number;
    }
    hiddenTypeFillButton = new QToolButton(this);
    hiddenTypeFillButton->setObjectName("hiddenTypeFillButton");
    // Starts beside the discrete group; GetInputType moves it to FillButtonLeftWide when the
    // Modbus group is shown.
    hiddenTypeFillButton->setGeometry(FillButtonLeftNarrow, 10, 40, 25);
}
