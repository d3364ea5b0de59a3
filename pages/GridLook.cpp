/*
 * Sets up a QTableWidget as a fixed grid that the pages fill and edit themselves: headers,
 * selection, focus, word wrap and Qt's own edit triggers are off, and rows and columns keep fixed
 * sizes. The fit helpers add up the column widths and row heights, so they give the intended size
 * only after Prepare has set the widths and the rows exist.
 */
#include "pages/GridLook.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QTableWidget>

namespace gridlook {

void Prepare(QTableWidget* grid, std::span<const int> widths, int rowHeight) {
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers); // the page opens the editors
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWordWrap(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    for (std::size_t column = 0; column < widths.size(); ++column)
        grid->setColumnWidth(static_cast<int>(column), widths[column]);
}

namespace {
int ColumnsWidth(const QTableWidget* grid) {
    int width = 0;
    for (int column = 0; column < grid->columnCount(); ++column)
        width += grid->columnWidth(column);
    // The frame is counted on both sides: for example, columns of 40 and 60 with a 1-pixel frame
    // give 102.
    return width + 2 * grid->frameWidth();
}
} // namespace

void FitToCells(QTableWidget* grid) {
    int height = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        height += grid->rowHeight(row);
    grid->setFixedSize(ColumnsWidth(grid), height + 2 * grid->frameWidth());
}

void FitWidth(QTableWidget* grid, int height) {
    // Room for the vertical bar is kept unless the policy is always off, so the width does not
    // change when an as-needed bar appears.
    const int bar = grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                        ? 0
                        : grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid->setFixedSize(ColumnsWidth(grid) + bar, height);
}

void MakeFixed(QTableWidgetItem* cell, Qt::Alignment alignment) {
    // With only the enabled flag the cell is neither selectable nor editable, so no editor opens
    // on it.
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setTextAlignment(alignment);
    // The colour is read from the application palette when the cell is made, and later palette
    // changes do not reach it.
    cell->setBackground(QApplication::palette().color(QPalette::Button));
}

} // namespace gridlook
