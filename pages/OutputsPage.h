#pragma once
// "Выходы": block 5, the eight relay outputs, as one grid: what each output is
// for, from which sources it may be acknowledged and reset, and the inputs that
// acknowledge and reset it. Every edit is written into the image at once.

#include "config/Document.h"
#include "pages/PageOperations.h"

#include <QWidget>

#include <functional>

class GridDelegate;
class QAction;
class QMenu;
class QTableWidget;
class QToolButton;

class OutputsPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    // Grid columns.
    enum Column {
        NumberColumn = 0,
        TypeColumn = 1,
        ReceiptPanelColumn = 2,
        ReceiptModbusColumn = 3,
        ReceiptInputColumn = 4,
        UnsetPanelColumn = 5,
        UnsetModbusColumn = 6,
        UnsetInputColumn = 7,
    };
    static constexpr int HeaderRows = 2; // output n stands in row n + 1
    static inline const QColor Silver{0xC0, 0xC0, 0xC0};
    static inline const QColor Yellow{0xFF, 0xFF, 0x00};

    OutputsPage(kev::Document& doc, QWidget* parent = nullptr);

    void BuildGrid();
    void GetOutDataBase();
    void DefaultOutDataBase();
    // The "Внешн." columns from the structure's relay assignments; the image is not touched.
    void RefreshOutExtInputs();

    bool CanEditCell(int row, int column) const;
    void ChooseOutputType(int row, int item);
    void ToggleSource(int row, int column);
    // A typed input number: stored when good, refused with a message when not.
    bool EnterExternalInput(int row, int column, const QString& text);
    void FillAllOutputs(QAction* item);

signals:
    // A text for the status line: a refused number's message, or the version.
    void ShowStatus(const QString& text);

public:
    void Get() override { GetOutDataBase(); }
    void Default() override { DefaultOutDataBase(); }
    bool CommitEdit() override;
    void DiscardEdit() override;

private:
    QTableWidget* outputsGrid;
    QToolButton* outputsFillButton;
    QMenu* outputsFillMenu;

    void PaintInputColours(int row);
    // A refused number is only in the grid: once its cell locks, the cell shows
    // the stored input again and the message goes.
    void DropRefusal(int row, int column);
    void OnCellClicked(int row, int column);

    kev::Document& doc_;
    GridDelegate* delegate_;
    kev::Subscription following_;
};
