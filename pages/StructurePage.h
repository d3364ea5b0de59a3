#pragma once
// "Структура": blocks 3 and 6, the panel's routing table as one grid: for each
// of the 64 inputs the relay outputs it switches and what it is for. Every
// edit is written into the image at once; a number out of range stays only in
// the grid, yellow, with its message in the status line.

#include "config/Document.h"
#include "pages/PageOperations.h"

#include <QWidget>

#include <functional>

class GridDelegate;
class QMenu;
class QTableWidget;
class QToolButton;

class StructurePage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    enum Column {
        CaptionColumn = 0, // the turned captions of the two input groups
        InputColumn = 1,
        FirstRelayColumn = 2, // relay r in column r + 1
        LastRelayColumn = 9,
        KindColumn = 10,
        NumberColumn = 11,
    };
    static inline const QColor Orange{0xFF, 0x80, 0x00};
    static inline const QColor Yellow{0xFF, 0xFF, 0x00};
    static inline const QColor Silver{0xC0, 0xC0, 0xC0};
    static inline const QColor Bands[2]{QColor(255, 255, 255), QColor(234, 240, 250)};

    StructurePage(kev::Document& doc, QWidget* parent = nullptr);

    // The handlers take the input row 1..64, as the grid numbers its inputs.
    void BuildGrid();
    void GetCrossBar();
    void DefaultCrossBar();
    void PaintRelays(int index);
    void GetRow(int index);
    bool CheckNumber(int row, int kind);
    void StoreCode(int row, int kind);
    void ToggleRelayCell(int row, int column);
    bool CanEditCell(int row, int column) const;
    void ChooseKind(int row, const QString& caption);
    bool EnterNumber(int row);
    void FillFromDiscrete();   // "С модулей ТРИЛ-7"
    void FillFromModbus();     // "С ModBus"
    void FillEmptyStructure(); // "Пусто"

    void Get() override { GetCrossBar(); }
    void Default() override { DefaultCrossBar(); }
    bool CommitEdit() override;
    void DiscardEdit() override;

    // The cell of an input row (1..64).
    class QTableWidgetItem* Cell(int row, int column) const;

signals:
    // A text for the status line: a range message, or the version.
    void ShowStatus(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* structureHeader; // stays on top while the inputs scroll
    QTableWidget* structureGrid;   // input i in grid row i - 1
    QToolButton* structureFillButton;
    QMenu* structureFillMenu;

    // Tab goes on to the next row's number cell that takes a number.
    void EditNumberAfter(int row, bool backwards);
    QColor Band(int row) const { return Bands[(row + 1) % 2]; }

    kev::Document& doc_;
    GridDelegate* delegate_;
    kev::Subscription following_;
};
