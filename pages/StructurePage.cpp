/*
 * Presents blocks 3 and 6 as a fixed header grid over a 64-row grid, one row per input, holding
 * its relay cells, an assignment kind and a number. The GridDelegate opens a list or a number
 * editor only where CanEditCell allows. It hands picks, entered numbers and Tab back to
 * ChooseKind, EnterNumber and EditNumberAfter, with the grid row turned into the 1-based input
 * row. Relay clicks, kind picks and numbers within range go to the image at once through
 * EditImage. GetCrossBar repaints every row from the image.
 */
#include "pages/StructurePage.h"
#include "pages/PageEdits.h"

#include "base/Numbers.h"
#include "config/Product.h"
#include "config/Structure.h"
#include "pages/FillButton.h"
#include "pages/GridDelegate.h"
#include "pages/GridLook.h"
#include "pages/ImageList.h"

#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

using namespace kev::structure;

namespace {

// There is one width per Column value, 0 to 11. Both grids take their column count from this
// array.
constexpr int Widths[] = {25, 25, 24, 24, 24, 24, 24, 24, 25, 24, 175, 55};
constexpr int RowHeight = 22;
constexpr int VisibleRows = 16;

const char* const DiscreteCaption = "Д  и  с  к  р  е  т  н  ы  е    в  х  о  д  ы";
const char* const ModbusCaption = "В  х  о  д  ы    M  o  d  B  u  s";

} // namespace

StructurePage::StructurePage(kev::Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), following_(doc, [this](const kev::DocumentChange& change) {
          if (change.origin != this && Touches(change, {3, 6}))
              GetCrossBar();
      }) {
    structureHeader = new QTableWidget(1, static_cast<int>(std::size(Widths)), this);
    structureHeader->setObjectName("structureHeader");
    gridlook::Prepare(structureHeader, Widths, RowHeight);
    structureHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    structureGrid = new QTableWidget(InputCount, static_cast<int>(std::size(Widths)), this);
    structureGrid->setObjectName("structureGrid");
    gridlook::Prepare(structureGrid, Widths, RowHeight);
    structureGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    structureGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    structureGrid->viewport()->installEventFilter(this); // the wheel does not scroll
    delegate_ = new GridDelegate(structureGrid);
    structureGrid->setItemDelegate(delegate_);
    structureHeader->setItemDelegate(new GridDelegate(structureHeader));

    // The grid is sized to show 16 rows of 22 px, which is 352 px plus its frame at top and
    // bottom.
    gridlook::FitWidth(structureGrid, VisibleRows * RowHeight + 2 * structureGrid->frameWidth());
    // The header grid is as wide as the data grid, its scroll bar's place included.
    structureHeader->setFixedSize(structureGrid->width(),
                                  RowHeight + 2 * structureHeader->frameWidth());
    structureHeader->move(20, 20);
    // geometry().bottom() is the header's last pixel row, so the grid's top frame line lies on the
    // header's bottom one.
    structureGrid->move(20, structureHeader->geometry().bottom());

    // Kind cells get a list and number cells a number editor. Cells CanEditCell refuses, such as
    // the number of an unassigned input, get none.
    delegate_->EditorOf = [this](int gridRow, int column) {
        if (!CanEditCell(gridRow + 1, column))
            return GridDelegate::Editor::None;
        return column == KindColumn ? GridDelegate::Editor::List : GridDelegate::Editor::Number;
    };
    // Every kind cell offers the same captions, in OfferedKinds order.
    delegate_->ListItems = [](int, int) {
        QStringList items;
        for (AssignKind kind : OfferedKinds)
            items << AssignKindTable[kind].caption;
        return items;
    };
    delegate_->ListPicked = [this](int gridRow, int, const QString& caption) {
        ChooseKind(gridRow + 1, caption);
    };
    // Other columns are accepted untouched. The number text goes into the cell before the check,
    // because CheckNumber and StoreCode read it from the cell.
    delegate_->NumberEntered = [this](int gridRow, int column, const QString& text) {
        if (column != NumberColumn)
            return true;
        Cell(gridRow + 1, NumberColumn)->setText(text);
        return EnterNumber(gridRow + 1);
    };
    delegate_->TabbedFrom = [this](int gridRow, int, bool backwards) {
        EditNumberAfter(gridRow + 1, backwards);
    };
    // Relay cells toggle on a single click with no editor. Other cells open their editor only
    // where CanEditCell allows.
    connect(structureGrid, &QTableWidget::cellClicked, this, [this](int gridRow, int column) {
        const int row = gridRow + 1;
        if (column >= FirstRelayColumn && column <= LastRelayColumn)
            ToggleRelayCell(row, column);
        else if (CanEditCell(row, column))
            structureGrid->editItem(Cell(row, column));
    });
    // A second click within the double-click time flips the relay back.
    connect(structureGrid, &QTableWidget::cellDoubleClicked, this, [this](int gridRow, int column) {
        if (column >= FirstRelayColumn && column <= LastRelayColumn)
            ToggleRelayCell(gridRow + 1, column);
    });
    // The turned captions follow the rows in view, so the whole view repaints.
    connect(structureGrid->verticalScrollBar(), &QScrollBar::valueChanged, structureGrid,
            [this] { structureGrid->viewport()->update(); });

    structureFillButton = new QToolButton(this);
    structureFillButton->setObjectName("structureFillButton");
    structureFillButton->setIcon(MakeFillButtonImage());
    structureFillButton->setGeometry(structureGrid->geometry().right() + 11, 20, 40, 25);
    structureFillMenu = new QMenu(this);
    structureFillMenu->setObjectName("structureFillMenu");
    connect(structureFillMenu->addAction("С модулей ТРИЛ-7"), &QAction::triggered, this,
            [this] { FillFromDiscrete(); });
    connect(structureFillMenu->addAction("С ModBus"), &QAction::triggered, this,
            [this] { FillFromModbus(); });
    connect(structureFillMenu->addAction("Пусто"), &QAction::triggered, this,
            [this] { FillEmptyStructure(); });
    AttachFillMenu(structureFillButton, structureFillMenu, false);

    BuildGrid();
}

QTableWidgetItem* StructurePage::Cell(int row, int column) const {
    return structureGrid->item(row - 1, column);
}

void StructurePage::BuildGrid() {
    QTableWidget* h = structureHeader;
    // The first header span joins the caption and input columns under "Вход"; the second spans the
    // eight relay columns 2..9.
    for (int column = 0; column < h->columnCount(); ++column) {
        h->setItem(0, column, new QTableWidgetItem);
        gridlook::MakeFixed(h->item(0, column), Qt::AlignCenter);
    }
    h->setSpan(0, CaptionColumn, 1, 2);
    h->setSpan(0, FirstRelayColumn, 1, LastRelayColumn - FirstRelayColumn + 1);
    h->item(0, CaptionColumn)->setText("Вход");
    h->item(0, FirstRelayColumn)->setText("Активация выходов");
    h->item(0, KindColumn)->setText("Назначение");
    h->item(0, NumberColumn)->setText("№");

    QTableWidget* g = structureGrid;
    for (int row = 1; row <= InputCount; ++row) {
        for (int column = 0; column < g->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem;
            // Data cells are only enabled, so they can't be selected or edited unless the page
            // marks them below.
            cell->setFlags(Qt::ItemIsEnabled);
            // Band(row) alternates per input: row 1 takes Bands[0] (white), row 2 takes Bands[1].
            cell->setBackground(Band(row));
            g->setItem(row - 1, column, cell);
        }
        gridlook::MakeFixed(Cell(row, InputColumn), Qt::AlignCenter);
        Cell(row, InputColumn)->setText(QString::number(row));
        Cell(row, NumberColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Cell(row, KindColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The page decides when these open their editors; the view must let them.
        for (int column : {KindColumn, NumberColumn})
            Cell(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
        for (int column = FirstRelayColumn; column <= LastRelayColumn; ++column) {
            // Relay cells show their relay number: column 2 shows 1, column 9 shows 8.
            Cell(row, column)->setText(QString::number(column - 1));
            Cell(row, column)->setTextAlignment(Qt::AlignCenter);
        }
    }
    constexpr int Discrete = kev::inputs::DiscreteInputCount;
    // One caption cell spans rows 1 to DiscreteInputCount and the other spans the rest up to
    // InputCount; the delegate draws both texts turned.
    for (int first : {1, Discrete + 1}) {
        g->setSpan(first - 1, CaptionColumn, first == 1 ? Discrete : InputCount - Discrete, 1);
        QTableWidgetItem* caption = Cell(first, CaptionColumn);
        gridlook::MakeFixed(caption, Qt::AlignCenter);
        caption->setText(first == 1 ? DiscreteCaption : ModbusCaption);
        caption->setData(GridDelegate::TurnedTextRole, true);
    }
}

// index is 0-based and row 1-based. Relay r is read from route.relays[r - 1] and painted in column
// r + 1: orange with white text when set, otherwise the row's band.
void StructurePage::PaintRelays(int index) {
    const int row = index + 1;
    const InputRoute route = ReadStructure(doc_.Image())[index];
    for (int relay = 1; relay <= RelayCount; ++relay) {
        QTableWidgetItem* cell = Cell(row, relay + 1);
        const bool set = route.relays[relay - 1];
        cell->setBackground(set ? Orange : Band(row));
        cell->setForeground(set ? QColor(Qt::white) : QColor(Qt::black));
    }
}

// Resetting the number cell's colours clears any yellow left by a refused number. NoAssign leaves
// the number blank.
void StructurePage::GetRow(int index) {
    const int row = index + 1;
    const InputRoute route = ReadStructure(doc_.Image())[index];
    Cell(row, KindColumn)->setText(AssignKindTable[route.kind].caption);
    QTableWidgetItem* number = Cell(row, NumberColumn);
    number->setBackground(Band(row));
    number->setForeground(QColor(Qt::black));
    number->setText(route.kind == NoAssign ? QString() : QString::number(route.number));
}

void StructurePage::GetCrossBar() {
    // An open editor is dropped first, so it can't write its text over the values about to be
    // read.
    DiscardEdit();
    structureGrid->setUpdatesEnabled(false);
    for (int index = 0; index < InputCount; ++index) {
        PaintRelays(index);
        GetRow(index);
    }
    structureGrid->setUpdatesEnabled(true);
    ShowStatus(kev::VersionText);
}

void StructurePage::DefaultCrossBar() {
    FillImage(doc_, "Структура", [](kev::ConfigImage& image) { DefaultStructure(image); });
}

// The leading integer is checked against the kind's range with both bounds included. For a range
// of 1..16, 16 passes, while 17 turns the cell yellow and shows the range's message.
bool StructurePage::CheckNumber(int row, int kind) {
    const int n = kev::LeadingInteger(Cell(row, NumberColumn)->text().toStdString());
    const NumberRange range = RangeOf(kind);
    QTableWidgetItem* number = Cell(row, NumberColumn);
    if (n < range.first || n > range.last) {
        number->setBackground(Yellow);
        ShowStatus(range.message);
        return false;
    }
    number->setBackground(Band(row));
    ShowStatus(kev::VersionText);
    return true;
}

// The number is parsed from the cell again, and kind and number are stored as one edit; callers
// run CheckNumber first.
void StructurePage::StoreCode(int row, int kind) {
    const int n = kev::LeadingInteger(Cell(row, NumberColumn)->text().toStdString());
    EditImage(doc_, "Структура: вход " + std::to_string(row), this,
              [&](kev::ConfigImage& image) { SetAssignment(image, row, kind, n); });
}

void StructurePage::ToggleRelayCell(int row, int column) {
    // The relay number is column - 1.
    if (row < 1 || row > InputCount || column < FirstRelayColumn || column > LastRelayColumn)
        return;
    EditImage(doc_,
              "Структура: вход " + std::to_string(row) + ", реле " + std::to_string(column - 1),
              this, [&](kev::ConfigImage& image) { ToggleRelay(image, row, column - 1); });
    // Only this row's relays are repainted, read back from the image after the toggle.
    PaintRelays(row - 1);
}

bool StructurePage::CanEditCell(int row, int column) const {
    if (row < 1 || row > InputCount)
        return false;
    if (column == KindColumn)
        return true;
    // This goes by the kind cell's displayed caption, not by the image.
    return column == NumberColumn &&
           Cell(row, KindColumn)->text() != AssignKindTable[NoAssign].caption;
}

void StructurePage::ChooseKind(int row, const QString& caption) {
    const int kind = KindOfCaption(caption.toStdString());
    Cell(row, KindColumn)->setText(caption);
    QTableWidgetItem* number = Cell(row, NumberColumn);
    // NoAssign is stored at once with number 0 and the number greyed. Any other kind reaches the
    // image only through StoreCode, so a number outside its range leaves the image on the old kind
    // and the cell yellow.
    if (kind == NoAssign) {
        EditImage(doc_, "Структура: вход " + std::to_string(row), this,
                  [row](kev::ConfigImage& image) { SetAssignment(image, row, NoAssign, 0); });
        number->setForeground(Silver);
    } else {
        number->setForeground(QColor(Qt::black));
    }
    if (CheckNumber(row, kind))
        StoreCode(row, kind);
}

bool StructurePage::EnterNumber(int row) {
    const int kind = KindOfCaption(Cell(row, KindColumn)->text().toStdString());
    if (!CheckNumber(row, kind))
        return false;
    StoreCode(row, kind);
    return true;
}

bool StructurePage::CommitEdit() {
    return delegate_->CommitOpenEditor();
}

void StructurePage::DiscardEdit() {
    delegate_->DiscardOpenEditor();
}

// Walks from the neighbouring row in the chosen direction to the first editable number cell. Tab
// from row 5, with rows 6 and 7 unassigned, opens row 8. Past row 1 or 64 nothing opens.
void StructurePage::EditNumberAfter(int row, bool backwards) {
    const int step = backwards ? -1 : 1;
    for (int next = row + step; next >= 1 && next <= InputCount; next += step) {
        if (CanEditCell(next, NumberColumn)) {
            structureGrid->scrollToItem(Cell(next, NumberColumn));
            structureGrid->editItem(Cell(next, NumberColumn));
            return;
        }
    }
}

void StructurePage::FillFromDiscrete() {
    FillImage(doc_, "Структура: заполнение", FillFromDiscreteInputs);
}

void StructurePage::FillFromModbus() {
    FillImage(doc_, "Структура: заполнение", FillFromModbusInputs);
}

void StructurePage::FillEmptyStructure() {
    FillImage(doc_, "Структура: заполнение", FillEmpty);
    // The discrete rows get their own numbers, greyed, ready for a window to be picked.
    for (int row = 1; row <= kev::inputs::DiscreteInputCount; ++row) {
        // These texts are set in the grid only; this loop writes nothing to the image.
        Cell(row, NumberColumn)->setText(QString::number(row));
        Cell(row, NumberColumn)->setForeground(Silver);
    }
}

bool StructurePage::eventFilter(QObject* watched, QEvent* event) {
    // Wheel events on the grid's viewport are swallowed; every other event gets the default
    // handling.
    if (watched == structureGrid->viewport() && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}
