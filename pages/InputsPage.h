#pragma once
// "Входы": the contact type of every input (block 2) and, in NAMUR mode, the
// NAMUR mark of every discrete input (block 10). The visible page shows the 32
// discrete inputs in rows built at run time; the hidden page (its own tab,
// never shown) has buttons for all 64. Every click and fill writes the image
// at once; the page has nothing to store.

#include "config/Document.h"
#include "pages/PageOperations.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class BottomCaptionBox;
class HiddenInputsPage;
class QAction;
class QLabel;
class QMenu;
class QToolButton;

// One discrete input on the visible page; the row's widgets live in discreteBox.
struct InputRow {
    QLabel* marker;          // "N" while NAMUR mode is on and the input is a NAMUR input
    QToolButton* typeButton; // the contact symbol; a click flips the type
    QLabel* numberPanel;     // the input's number; a double click flips the NAMUR mark
};

class InputsPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    static inline const QColor HighlightColour{166, 202, 240};

    InputsPage(kev::Document& doc, QWidget* parent = nullptr);

    // The hidden page, for the window to put on its own tab.
    HiddenInputsPage* Hidden() const { return hidden_; }

    // The rows of the visible page.
    void CreateInputRows();
    void DeleteInputRows();

    // Contact types.
    void GetInputType();  // the hidden page, and its Modbus group by the master option
    void GetInputType2(); // the visible page
    void DefaultInputType();
    void FlipType(QToolButton* button);
    void FillTypes(QAction* item); // " Н.Р." or " Н.З." for every input

    // NAMUR marks.
    void GetNamurInputs(); // the hidden page's number panels
    void GetInputNamur2(); // the visible page's markers
    // Block 10 takes its defaults only in NAMUR mode, where it travels to the panel.
    void DefaultNamurInputs();
    void FillMarks(QAction* item); // "Сухой контакт" or "NAMUR" for every discrete input
    void FlipNamurMark(QLabel* panel);
    void FlipHiddenNamurMark(QLabel* panel); // on the hidden page, in any mode
    void Highlight(QLabel* panel);
    void ClearHighlight();
    // What the NAMUR switch changes on this page: the menu, the markers, the captions.
    void FollowNamurMode();

    void Get() override;
    void Default() override;

    QPointer<QLabel> HoveredPanel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BottomCaptionBox* discreteBox;
    QToolButton* typeFillButton;
    QLabel* fontPanel; // never shown: the number panels take its font
    QMenu* typeFillMenu;
    QAction* normallyOpenAction;   // " Н.Р."
    QAction* normallyClosedAction; // " Н.З."
    QAction* namurSeparator;       // separator
    QAction* dryContactAction;     // "Сухой контакт"
    QAction* namurAction;          // "NAMUR"
    std::vector<InputRow> InputRows;

    void BuildMenu();
    void Paint(QLabel* panel, const QColor& colour);
    void ShowMark(QLabel* panel, bool namur);
    static int Tag(const QObject* widget);

    kev::Document& doc_;
    HiddenInputsPage* hidden_;
    kev::Subscription following_;
};
