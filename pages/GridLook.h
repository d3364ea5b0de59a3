#pragma once
// How the pages' grids look and behave: fixed column widths and row heights,
// no selection, no headers of Qt's own (the header rows are cells, so that
// they can be merged), and fixed cells drawn like buttons.

#include <Qt>
#include <span>

class QTableWidget;
class QTableWidgetItem;

namespace gridlook {

void Prepare(QTableWidget* grid, std::span<const int> widths, int rowHeight);
// Sizes the grid to show every column and every row, plus a vertical scroll
// bar when it has one.
void FitToCells(QTableWidget* grid);
// Sizes the grid to show every column and the given height.
void FitWidth(QTableWidget* grid, int height);
// A header or number cell: never edited, drawn in the button face.
void MakeFixed(QTableWidgetItem* cell, Qt::Alignment alignment);

} // namespace gridlook
