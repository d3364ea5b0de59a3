/*
 * Shows the outputs block as a fixed grid of two header rows and one row per output, and writes
 * each edit straight into the document's image. Cell clicks go through a GridDelegate whose
 * callbacks decide which editor a cell gets and route the picked type, toggled flag or typed input
 * number back to this page. Whether a cell may be edited is worked out again from the stored
 * output type on every call. The page's own edits are stamped with the page as origin and ignored
 * by its subscription, so each edit method updates its own cells. A fill, or a change from
 * elsewhere, reaches the page through that subscription and reloads the grid.
 */
#include "pages/OutputsPage.h"
#include "pages/PageEdits.h"

#include "config/Outputs.h"
#include "config/Product.h"
#include "pages/FillButton.h"
#include "pages/GridDelegate.h"
#include "pages/GridLook.h"
#include "pages/ImageList.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

using namespace kev::outputs;

namespace {

// One grid row per output plus the header rows.
constexpr int Rows = OutputsPage::HeaderRows + OutputCount;
// One width per column, eight in all; the grid takes its column count from this array.
constexpr int Widths[] = {40, 165, 50, 50, 50, 55, 55, 55};
constexpr int RowHeight = 22;

int OutputOfRow(int row) {
    // Row 2, the first row under the headers, gives output 1.
    return row - OutputsPage::HeaderRows + 1;
}

bool IsReceiptColumn(int column) {
    return column >= OutputsPage::ReceiptPanelColumn && column <= OutputsPage::ReceiptInputColumn;
}

// The four columns that hold check boxes; the two input-number columns between them are not
// included.
bool IsCheckColumn(int column) {
    return column == OutputsPage::ReceiptPanelColumn ||
           column == OutputsPage::ReceiptModbusColumn || column == OutputsPage::UnsetPanelColumn ||
           column == OutputsPage::UnsetModbusColumn;
}

// The source flag a check-box column shows.
bool Output::*FlagOf(int column) {
    // Only called with a check-box column; anything other than the first three gets the
    // unset-over-Modbus flag.
    switch (column) {
    case OutputsPage::ReceiptPanelColumn:
        return &Output::receiptFromPanel;
    case OutputsPage::ReceiptModbusColumn:
        return &Output::receiptOverModbus;
    case OutputsPage::UnsetPanelColumn:
        return &Output::unsetFromPanel;
    default:
        return &Output::unsetOverModbus;
    }
}

// A number the page refused stays in its cell, yellow.
bool Refused(const QTableWidgetItem* cell) {
    // A yellow background marks a refused number; a cell with no brush never counts as refused.
    return cell->background().style() != Qt::NoBrush &&
           cell->background().color() == OutputsPage::Yellow;
}

QString InputText(std::optional<int> input) {
    // No input gives an empty cell.
    return input ? QString::number(*input) : QString();
}

} // namespace

OutputsPage::OutputsPage(kev::Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), following_(doc, [this](const kev::DocumentChange& change) {
          // The page's own edits are already on screen, so they are skipped.
          if (change.origin == this)
              return;
          // After a fill of the structure, the "Внешн." columns show the inputs
          // that it names; an edit of one input leaves them as they are.
          if (Touches(change, {5}))
              GetOutDataBase();
          else if (Touches(change, {3}) && change.kind == kev::ChangeKind::Fill)
              RefreshOutExtInputs();
          else if (Touches(change, {3}) && change.kind == kev::ChangeKind::History)
              GetOutDataBase();
      }) {
    outputsGrid = new QTableWidget(Rows, static_cast<int>(std::size(Widths)), this);
    outputsGrid->setObjectName("outputsGrid");
    delegate_ = new GridDelegate(outputsGrid);
    outputsGrid->setItemDelegate(delegate_);
    gridlook::Prepare(outputsGrid, Widths, RowHeight);
    outputsGrid->move(20, 20);
    outputsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridlook::FitToCells(outputsGrid);

    // The type column opens a list and the two input columns a number editor; check-box cells get
    // no editor because a click toggles them directly, and locked cells get none either.
    delegate_->EditorOf = [this](int row, int column) {
        if (!CanEditCell(row, column) || IsCheckColumn(column))
            return GridDelegate::Editor::None;
        return column == TypeColumn ? GridDelegate::Editor::List : GridDelegate::Editor::Number;
    };
    delegate_->ListItems = [](int, int) {
        QStringList items;
        for (OutputType type : OutputTypeListOrder)
            items << OutputTypeTexts[type];
        return items;
    };
    // The list is rebuilt in the same order as ListItems so the picked text maps back to its
    // position; an unknown text gives -1, which ChooseOutputType rejects.
    delegate_->ListPicked = [this](int row, int, const QString& text) {
        QStringList items;
        for (OutputType type : OutputTypeListOrder)
            items << OutputTypeTexts[type];
        ChooseOutputType(row, static_cast<int>(items.indexOf(text)));
    };
    delegate_->NumberEntered = [this](int row, int column, const QString& text) {
        return EnterExternalInput(row, column, text);
    };
    connect(outputsGrid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { OnCellClicked(row, column); });
    // A second click within the double-click time toggles again.
    connect(outputsGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (IsCheckColumn(column))
            ToggleSource(row, column);
    });

    outputsFillButton = new QToolButton(this);
    outputsFillButton->setObjectName("outputsFillButton");
    outputsFillButton->setIcon(MakeFillButtonImage());
    outputsFillButton->setGeometry(outputsGrid->x(), outputsGrid->geometry().bottom() + 10, 40, 25);
    outputsFillMenu = new QMenu(this);
    outputsFillMenu->setObjectName("outputsFillMenu");
    // Each menu item keeps its position as data, which FillAllOutputs uses as an index into
    // OutputTypeListOrder, so the two lists must line up by position.
    for (int tag = 0; tag < static_cast<int>(OutputFillItems.size()); ++tag) {
        QAction* item = outputsFillMenu->addAction(OutputFillItems[tag]);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, item] { FillAllOutputs(item); });
    }
    AttachFillMenu(outputsFillButton, outputsFillMenu, false);

    BuildGrid();
}

void OutputsPage::BuildGrid() {
    QTableWidget* g = outputsGrid;
    // Every cell gets an item up front, so later code can call item() on any cell without checking
    // for null.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < g->columnCount(); ++column)
            g->setItem(row, column, new QTableWidgetItem);
    for (int row = 0; row < HeaderRows; ++row)
        for (int column = 0; column < g->columnCount(); ++column)
            gridlook::MakeFixed(g->item(row, column), Qt::AlignCenter);
    for (int n = 1; n <= OutputCount; ++n) {
        // Output n sits in row n + 1 because there are two header rows.
        const int row = n + 1;
        gridlook::MakeFixed(g->item(row, NumberColumn), Qt::AlignCenter);
        g->item(row, NumberColumn)->setText(QString::number(n));
        g->item(row, TypeColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (int column :
             {ReceiptPanelColumn, ReceiptModbusColumn, UnsetPanelColumn, UnsetModbusColumn}) {
            g->item(row, column)->setData(GridDelegate::CheckCellRole, true);
            g->item(row, column)->setData(Qt::CheckStateRole, Qt::Unchecked);
        }
        for (int column : {ReceiptInputColumn, UnsetInputColumn})
            g->item(row, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The top header row groups columns 2 to 4 and 5 to 7 under one caption each, and the number
    // and type columns span both header rows.
    g->setSpan(0, ReceiptPanelColumn, 1, 3);
    g->setSpan(0, UnsetPanelColumn, 1, 3);
    g->setSpan(0, NumberColumn, 2, 1);
    g->setSpan(0, TypeColumn, 2, 1);
    g->item(0, TypeColumn)->setText("Тип выхода");
    g->item(0, ReceiptPanelColumn)->setText("  Квитирование");
    g->item(0, UnsetPanelColumn)->setText("Сброс");
    for (int first : {ReceiptPanelColumn, UnsetPanelColumn}) {
        g->item(1, first)->setText("Панель");
        g->item(1, first + 1)->setText("ModBus");
        g->item(1, first + 2)->setText("Внешн.");
    }
}

bool OutputsPage::CanEditCell(int row, int column) const {
    // Header rows and the number column are never editable; the type column always is.
    if (row < HeaderRows || column == NumberColumn)
        return false;
    if (column == TypeColumn)
        return true;
    // Reads the stored type from the image, so the answer follows the last stored edit rather than
    // the grid's text.
    const OutputType type = ReadOutputs(doc_.Image())[OutputOfRow(row) - 1].type;
    return IsReceiptColumn(column) ? !ReceiptLocked(type) : !UnsetLocked(type);
}

void OutputsPage::PaintInputColours(int row) {
    // Covers columns 2 to 7: check cells get a lock flag for the delegate to draw, and input cells
    // turn silver when locked.
    for (int column = ReceiptPanelColumn; column <= UnsetInputColumn; ++column) {
        QTableWidgetItem* cell = outputsGrid->item(row, column);
        const bool locked = !CanEditCell(row, column);
        if (IsCheckColumn(column)) {
            cell->setData(GridDelegate::LockedRole, locked);
        } else {
            cell->setForeground(locked ? Silver : QColor(Qt::black));
            // A locked cell can no longer be retyped, so a refused number in it is replaced by the
            // stored value.
            if (locked)
                DropRefusal(row, column);
        }
    }
}

void OutputsPage::DropRefusal(int row, int column) {
    QTableWidgetItem* cell = outputsGrid->item(row, column);
    if (!Refused(cell))
        return;
    // Puts back the value stored for the receipt or unset input, clears the yellow and resets the
    // status line to the version text.
    const Output o = ReadOutputs(doc_.Image())[OutputOfRow(row) - 1];
    cell->setText(InputText(column == ReceiptInputColumn ? o.receiptInput : o.unsetInput));
    cell->setBackground(QBrush());
    ShowStatus(kev::VersionText);
}

bool OutputsPage::CommitEdit() {
    return delegate_->CommitOpenEditor();
}

void OutputsPage::DiscardEdit() {
    delegate_->DiscardOpenEditor();
}

void OutputsPage::GetOutDataBase() {
    // An open editor is dropped first so it cannot write its text over the freshly loaded cell.
    DiscardEdit();
    const Outputs outputs = ReadOutputs(doc_.Image());
    // Updates are paused while every row is rewritten, then switched back on once at the end.
    outputsGrid->setUpdatesEnabled(false);
    for (int n = 1; n <= OutputCount; ++n) {
        const int row = n + 1;
        const Output& o = outputs[n - 1];
        for (int column :
             {ReceiptPanelColumn, ReceiptModbusColumn, UnsetPanelColumn, UnsetModbusColumn})
            outputsGrid->item(row, column)
                ->setData(Qt::CheckStateRole, o.*FlagOf(column) ? Qt::Checked : Qt::Unchecked);
        outputsGrid->item(row, TypeColumn)->setText(OutputTypeTexts[o.type]);
        outputsGrid->item(row, ReceiptInputColumn)->setText(InputText(o.receiptInput));
        outputsGrid->item(row, UnsetInputColumn)->setText(InputText(o.unsetInput));
        // The image now decides what is shown, so any yellow left by a refused number is cleared.
        for (int column : {ReceiptInputColumn, UnsetInputColumn})
            outputsGrid->item(row, column)->setBackground(QBrush());
        PaintInputColours(row);
    }
    outputsGrid->setUpdatesEnabled(true);
    outputsGrid->setEnabled(true);
}

void OutputsPage::DefaultOutDataBase() {
    FillImage(doc_, "Выходы", [](kev::ConfigImage& image) { DefaultOutputs(image); });
}

void OutputsPage::RefreshOutExtInputs() {
    DiscardEdit();
    // Only the two input columns are rewritten, from the inputs the structure names; types, flags
    // and lock colours stay as they are.
    const auto named = ExternalInputsFromStructure(doc_.Image());
    for (int n = 1; n <= OutputCount; ++n) {
        outputsGrid->item(n + 1, ReceiptInputColumn)->setText(InputText(named[n - 1].receiptInput));
        outputsGrid->item(n + 1, UnsetInputColumn)->setText(InputText(named[n - 1].unsetInput));
    }
}

void OutputsPage::ChooseOutputType(int row, int item) {
    // Rejects header rows and any list position outside OutputTypeListOrder, including -1 from an
    // unmatched text.
    if (row < HeaderRows || item < 0 || item >= static_cast<int>(OutputTypeListOrder.size()))
        return;
    Outputs outputs = ReadOutputs(doc_.Image());
    outputs[OutputOfRow(row) - 1].type = OutputTypeListOrder[item];
    // The image is written before PaintInputColours, because the lock check reads the new type
    // back from the image.
    EditImage(doc_, "Выходы: тип выхода " + std::to_string(OutputOfRow(row)), this,
              [&outputs](kev::ConfigImage& image) { StoreOutputs(image, outputs); });
    outputsGrid->item(row, TypeColumn)->setText(OutputTypeTexts[OutputTypeListOrder[item]]);
    PaintInputColours(row);
}

void OutputsPage::ToggleSource(int row, int column) {
    if (!IsCheckColumn(column) || !CanEditCell(row, column))
        return;
    Outputs outputs = ReadOutputs(doc_.Image());
    // Reads every output, flips one flag through the column's member pointer and stores the whole
    // block back.
    bool& flag = outputs[OutputOfRow(row) - 1].*FlagOf(column);
    flag = !flag;
    EditImage(doc_, "Выходы: выход " + std::to_string(OutputOfRow(row)), this,
              [&outputs](kev::ConfigImage& image) { StoreOutputs(image, outputs); });
    outputsGrid->item(row, column)->setData(Qt::CheckStateRole, flag ? Qt::Checked : Qt::Unchecked);
}

bool OutputsPage::EnterExternalInput(int row, int column, const QString& text) {
    // Cells other than the two input columns have nothing to refuse, so they report success.
    if (row < HeaderRows || (column != ReceiptInputColumn && column != UnsetInputColumn))
        return true;
    QTableWidgetItem* cell = outputsGrid->item(row, column);
    if (text == cell->text() && !Refused(cell))
        return true; // an untouched cell stores nothing, even where the grid shows no byte
    // The typed text goes into the cell before validation, so a refused number stays visible for
    // correction.
    cell->setText(text);
    const TypedInput typed = ExternalInputOfText(text.toStdString());
    if (!typed.valid) {
        cell->setBackground(Yellow);
        ShowStatus(ExternalInputRangeMessage);
        // False marks the entry as refused; through CommitEdit this stops a save or write.
        return false;
    }
    EditImage(doc_, "Выходы: внешний вход " + std::to_string(OutputOfRow(row)), this,
              [&](kev::ConfigImage& image) {
                  // Stores the number for this output's receipt input when the cell is in the
                  // receipt column, otherwise for its unset input.
                  SetExternalInput(image, OutputOfRow(row), column == ReceiptInputColumn,
                                   typed.input);
              });
    cell->setBackground(QBrush());
    ShowStatus(kev::VersionText);
    return true;
}

void OutputsPage::FillAllOutputs(QAction* item) {
    // The menu item's data is its position in the fill menu, used as an index into the type order;
    // at() throws if it is out of range.
    const OutputType type = OutputTypeListOrder.at(static_cast<std::size_t>(item->data().toInt()));
    FillImage(doc_, "Выходы: заполнение",
              [type](kev::ConfigImage& image) { FillOutputs(image, type); });
}

void OutputsPage::OnCellClicked(int row, int column) {
    // A single click toggles a check box; any other cell opens its editor at once when EditorOf
    // allows one.
    if (IsCheckColumn(column)) {
        ToggleSource(row, column);
        return;
    }
    if (delegate_->EditorOf(row, column) != GridDelegate::Editor::None)
        outputsGrid->editItem(outputsGrid->item(row, column));
}
