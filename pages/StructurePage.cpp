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
    ASGCrossBarHeader = new QTableWidget(1, static_cast<int>(std::size(Widths)), this);
    ASGCrossBarHeader->setObjectName("ASGCrossBarHeader");
    gridlook::Prepare(ASGCrossBarHeader, Widths, RowHeight);
    ASGCrossBarHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    ASGCrossBar = new QTableWidget(InputCount, static_cast<int>(std::size(Widths)), this);
    ASGCrossBar->setObjectName("ASGCrossBar");
    gridlook::Prepare(ASGCrossBar, Widths, RowHeight);
    ASGCrossBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ASGCrossBar->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ASGCrossBar->viewport()->installEventFilter(this); // the wheel does not scroll
    delegate_ = new GridDelegate(ASGCrossBar);
    ASGCrossBar->setItemDelegate(delegate_);
    ASGCrossBarHeader->setItemDelegate(new GridDelegate(ASGCrossBarHeader));

    gridlook::FitWidth(ASGCrossBar, VisibleRows * RowHeight + 2 * ASGCrossBar->frameWidth());
    // The header grid is as wide as the data grid, its scroll bar's place included.
    ASGCrossBarHeader->setFixedSize(ASGCrossBar->width(),
                                    RowHeight + 2 * ASGCrossBarHeader->frameWidth());
    ASGCrossBarHeader->move(20, 20);
    ASGCrossBar->move(20, ASGCrossBarHeader->geometry().bottom());

    delegate_->EditorOf = [this](int gridRow, int column) {
        if (!ASGCrossBarCanEditCell(gridRow + 1, column))
            return GridDelegate::Editor::None;
        return column == KindColumn ? GridDelegate::Editor::List : GridDelegate::Editor::Number;
    };
    delegate_->ListItems = [](int, int) {
        QStringList items;
        for (AssignKind kind : OfferedKinds)
            items << AssignKindTable[kind].caption;
        return items;
    };
    delegate_->ListPicked = [this](int gridRow, int, const QString& caption) {
        ASGCrossBarComboChange(gridRow + 1, caption);
    };
    delegate_->NumberEntered = [this](int gridRow, int column, const QString& text) {
        if (column != NumberColumn)
            return true;
        Cell(gridRow + 1, NumberColumn)->setText(text);
        return ASGCrossBarCellValidate(gridRow + 1);
    };
    delegate_->TabbedFrom = [this](int gridRow, int, bool backwards) {
        EditNumberAfter(gridRow + 1, backwards);
    };
    connect(ASGCrossBar, &QTableWidget::cellClicked, this, [this](int gridRow, int column) {
        const int row = gridRow + 1;
        if (column >= FirstRelayColumn && column <= LastRelayColumn)
            ASGCrossBarClickCell(row, column);
        else if (ASGCrossBarCanEditCell(row, column))
            ASGCrossBar->editItem(Cell(row, column));
    });
    // A second click within the double-click time flips the relay back.
    connect(ASGCrossBar, &QTableWidget::cellDoubleClicked, this, [this](int gridRow, int column) {
        if (column >= FirstRelayColumn && column <= LastRelayColumn)
            ASGCrossBarClickCell(gridRow + 1, column);
    });
    // The turned captions follow the rows in view, so the whole view repaints.
    connect(ASGCrossBar->verticalScrollBar(), &QScrollBar::valueChanged, ASGCrossBar,
            [this] { ASGCrossBar->viewport()->update(); });

    SBFillCrossBar = new QToolButton(this);
    SBFillCrossBar->setObjectName("SBFillCrossBar");
    SBFillCrossBar->setIcon(MakeFillButtonImage());
    SBFillCrossBar->setGeometry(ASGCrossBar->geometry().right() + 11, 20, 40, 25);
    PMFillCrossBar = new QMenu(this);
    PMFillCrossBar->setObjectName("PMFillCrossBar");
    connect(PMFillCrossBar->addAction("С модулей ТРИЛ-7"), &QAction::triggered, this,
            [this] { N71Click(); });
    connect(PMFillCrossBar->addAction("С ModBus"), &QAction::triggered, this,
            [this] { ModBus2Click(); });
    connect(PMFillCrossBar->addAction("Пусто"), &QAction::triggered, this, [this] { N19Click(); });
    AttachFillMenu(SBFillCrossBar, PMFillCrossBar, false);

    InitCrossBar();
}

QTableWidgetItem* StructurePage::Cell(int row, int column) const {
    return ASGCrossBar->item(row - 1, column);
}

void StructurePage::InitCrossBar() {
    QTableWidget* h = ASGCrossBarHeader;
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

    QTableWidget* g = ASGCrossBar;
    for (int row = 1; row <= InputCount; ++row) {
        for (int column = 0; column < g->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setFlags(Qt::ItemIsEnabled);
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
            Cell(row, column)->setText(QString::number(column - 1));
            Cell(row, column)->setTextAlignment(Qt::AlignCenter);
        }
    }
    for (int first : {1, 33}) {
        g->setSpan(first - 1, CaptionColumn, 32, 1);
        QTableWidgetItem* caption = Cell(first, CaptionColumn);
        gridlook::MakeFixed(caption, Qt::AlignCenter);
        caption->setText(first == 1 ? DiscreteCaption : ModbusCaption);
        caption->setData(GridDelegate::TurnedTextRole, true);
    }
}

void StructurePage::PaintCrossBarRelays(int index) {
    const int row = index + 1;
    const InputRoute route = ReadStructure(doc_.Image())[index];
    for (int relay = 1; relay <= RelayCount; ++relay) {
        QTableWidgetItem* cell = Cell(row, relay + 1);
        const bool set = route.relays[relay - 1];
        cell->setBackground(set ? Orange : Band(row));
        cell->setForeground(set ? QColor(Qt::white) : QColor(Qt::black));
    }
}

void StructurePage::GetCrossBarRow(int index) {
    const int row = index + 1;
    const InputRoute route = ReadStructure(doc_.Image())[index];
    Cell(row, KindColumn)->setText(AssignKindTable[route.kind].caption);
    QTableWidgetItem* number = Cell(row, NumberColumn);
    number->setBackground(Band(row));
    number->setForeground(QColor(Qt::black));
    number->setText(route.kind == NoAssign ? QString() : QString::number(route.number));
}

void StructurePage::GetCrossBar() {
    DiscardEdit();
    ASGCrossBar->setUpdatesEnabled(false);
    for (int index = 0; index < InputCount; ++index) {
        PaintCrossBarRelays(index);
        GetCrossBarRow(index);
    }
    ASGCrossBar->setUpdatesEnabled(true);
    ShowStatus(kev::VersionText);
}

void StructurePage::DefaultCrossBar() {
    FillImage(doc_, "Структура", [](kev::ConfigImage& image) { DefaultStructure(image); });
}

bool StructurePage::CheckCrossBarNumber(int row, int kind) {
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

void StructurePage::StoreCrossBarCode(int row, int kind) {
    const int n = kev::LeadingInteger(Cell(row, NumberColumn)->text().toStdString());
    EditImage(doc_, "Структура: вход " + std::to_string(row), this,
              [&](kev::ConfigImage& image) { SetAssignment(image, row, kind, n); });
}

void StructurePage::ASGCrossBarClickCell(int row, int column) {
    if (row < 1 || row > InputCount || column < FirstRelayColumn || column > LastRelayColumn)
        return;
    EditImage(doc_,
              "Структура: вход " + std::to_string(row) + ", реле " + std::to_string(column - 1),
              this, [&](kev::ConfigImage& image) { ToggleRelay(image, row, column - 1); });
    PaintCrossBarRelays(row - 1);
}

bool StructurePage::ASGCrossBarCanEditCell(int row, int column) const {
    if (row < 1 || row > InputCount)
        return false;
    if (column == KindColumn)
        return true;
    return column == NumberColumn &&
           Cell(row, KindColumn)->text() != AssignKindTable[NoAssign].caption;
}

void StructurePage::ASGCrossBarComboChange(int row, const QString& caption) {
    const int kind = KindOfCaption(caption.toStdString());
    Cell(row, KindColumn)->setText(caption);
    QTableWidgetItem* number = Cell(row, NumberColumn);
    if (kind == NoAssign) {
        EditImage(doc_, "Структура: вход " + std::to_string(row), this,
                  [row](kev::ConfigImage& image) { SetAssignment(image, row, NoAssign, 0); });
        number->setForeground(Silver);
    } else {
        number->setForeground(QColor(Qt::black));
    }
    if (CheckCrossBarNumber(row, kind))
        StoreCrossBarCode(row, kind);
}

bool StructurePage::ASGCrossBarCellValidate(int row) {
    const int kind = KindOfCaption(Cell(row, KindColumn)->text().toStdString());
    if (!CheckCrossBarNumber(row, kind))
        return false;
    StoreCrossBarCode(row, kind);
    return true;
}

bool StructurePage::CommitEdit() {
    return delegate_->CommitOpenEditor();
}

void StructurePage::DiscardEdit() {
    delegate_->DiscardOpenEditor();
}

void StructurePage::EditNumberAfter(int row, bool backwards) {
    const int step = backwards ? -1 : 1;
    for (int next = row + step; next >= 1 && next <= InputCount; next += step) {
        if (ASGCrossBarCanEditCell(next, NumberColumn)) {
            ASGCrossBar->scrollToItem(Cell(next, NumberColumn));
            ASGCrossBar->editItem(Cell(next, NumberColumn));
            return;
        }
    }
}

void StructurePage::N71Click() {
    FillImage(doc_, "Структура: заполнение", FillFromDiscreteInputs);
}

void StructurePage::ModBus2Click() {
    FillImage(doc_, "Структура: заполнение", FillFromModbusInputs);
}

void StructurePage::N19Click() {
    FillImage(doc_, "Структура: заполнение", FillEmpty);
    // The discrete rows get their own numbers, greyed, ready for a window to be picked.
    for (int row = 1; row <= kev::inputs::DiscreteInputCount; ++row) {
        Cell(row, NumberColumn)->setText(QString::number(row));
        Cell(row, NumberColumn)->setForeground(Silver);
    }
}

bool StructurePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ASGCrossBar->viewport() && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}
