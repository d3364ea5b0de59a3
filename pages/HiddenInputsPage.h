#pragma once
// The second, hidden "Входы" page: fixed buttons for all 64 inputs, the 32
// received over Modbus in a group of their own. Its tab is never shown, yet
// the getters keep it in step with the image like any page.

#include "config/InputTypes.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QToolButton;

class HiddenInputsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int Inputs = kev::inputs::InputCount;
    static constexpr int FillButtonLeftNarrow = 225; // beside the discrete inputs
    static constexpr int FillButtonLeftWide = 435;   // beside the Modbus inputs too

    explicit HiddenInputsPage(QWidget* parent = nullptr);

private:
    // The input page fills and reads these controls; this page only lays them out.
    friend class InputsPage;

    QGroupBox* discreteGroup;
    QGroupBox* modbusGroup;                         // shown only with the Modbus master option
    std::array<QToolButton*, Inputs> typeButtons{}; // tag n: input n + 1
    std::array<QLabel*, Inputs> numberPanels{};
    QToolButton* hiddenTypeFillButton;
};
