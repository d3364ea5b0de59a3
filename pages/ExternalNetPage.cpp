/*
 * Shows the external-net master requests in a fixed grid with header rows above one row per
 * record. A subscription reloads the grid whenever the request, receipt or unset table blocks
 * change. GetExternalNet rebuilds every record row from a fresh read of the image. Rows in use
 * show a request with the receipt and unset addresses for its device; the other rows are blank and
 * cannot be selected. A double click on a row in use hands that request's index to the
 * RequestEditor.
 */
#include "pages/ExternalNetPage.h"
#include "pages/PageEdits.h"

#include "config/ExternalNet.h"
#include "pages/GridDelegate.h"
#include "pages/GridLook.h"
#include "pages/RequestEditor.h"

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace kev::externalnet;

namespace {

// There is one width per column, and the grid's column count is taken from this array: seven
// columns.
constexpr int Widths[] = {60, 80, 80, 60, 80, 80, 80};
constexpr int RowHeight = 20;
// Rows counts the header rows plus one row per record the tables can hold.
constexpr int Rows = ExternalNetPage::HeaderRows + RecordCapacity;

QToolButton* RowButton(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setGeometry(left, top, 40, 25);
    return button;
}

} // namespace

ExternalNetPage::ExternalNetPage(kev::Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), following_(doc, [this](const kev::DocumentChange& change) {
          if (Touches(change,
                      {kev::RequestTableBlock, kev::ReceiptTableBlock, kev::UnsetTableBlock}))
              GetExternalNet();
      }) {
    requestsGrid = new QTableWidget(Rows, static_cast<int>(std::size(Widths)), this);
    requestsGrid->setObjectName("requestsGrid");
    gridlook::Prepare(requestsGrid, Widths, RowHeight);
    requestsGrid->setItemDelegate(new GridDelegate(requestsGrid));
    requestsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    requestsGrid->setWordWrap(true); // header cells take two lines
    requestsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    requestsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    gridlook::FitToCells(requestsGrid);
    requestsGrid->move(20, 20);
    // EditRequestAt ignores double clicks on header rows and on unused rows.
    connect(requestsGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { EditRequestAt(row, column); });

    // The row commands: what they should do to the tables is not settled, so
    // they change nothing.
    const int below = requestsGrid->geometry().bottom() + 10;
    addRequestButton = RowButton(this, "addRequestButton", "+", 20, below);
    deleteRequestButton = RowButton(this, "deleteRequestButton", "-", 64, below);
    requestUpButton = RowButton(this, "requestUpButton", "Up", 108, below);
    requestDownButton = RowButton(this, "requestDownButton", "Down", 152, below);
    testButton = new QPushButton("TEST", this);
    testButton->setObjectName("testButton");
    testButton->setGeometry(210, below, 60, 25);
    getButton = new QPushButton("Get", this);
    getButton->setObjectName("getButton");
    getButton->setGeometry(276, below, 60, 25);
    // Get re-reads the image into the grid.
    connect(getButton, &QPushButton::clicked, this, [this] { GetExternalNet(); });

    requestEditor = new RequestEditor(this);
    // BuildGrid must run before any GetExternalNet, which writes into the items created there
    // through item() without checking them.
    BuildGrid();
}

void ExternalNetPage::BuildGrid() {
    QTableWidget* g = requestsGrid;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < g->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem;
            if (row < HeaderRows) {
                gridlook::MakeFixed(cell, Qt::AlignCenter);
            } else {
                // Data cells are only enabled: they cannot be edited, and GetExternalNet makes
                // them selectable only while their row is in use.
                cell->setFlags(Qt::ItemIsEnabled);
                // Columns 0 to 3 are aligned right; columns 4 to 6 are centred.
                cell->setTextAlignment(column <= 3 ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignCenter);
                if (column == 4)
                    cell->setBackground(InputColumnColour);
            }
            g->setItem(row, column, cell);
        }
    // Columns 0, 1, 5 and 6 span both header rows. Columns 2 to 4 share "Данные" on the first row,
    // with their own headings on the second.
    for (int column : {0, 1, 5, 6})
        g->setSpan(0, column, 2, 1);
    g->setSpan(0, 2, 1, 3);
    g->item(0, 0)->setText("Устрой- ство");
    g->item(0, 1)->setText("Функция ModBus");
    g->item(0, 2)->setText("Данные");
    g->item(1, 2)->setText("Адрес");
    g->item(1, 3)->setText("Кол-во");
    g->item(1, 4)->setText("№ Входа");
    g->item(0, 5)->setText("Квитиро- вание");
    g->item(0, 6)->setText("Cброс"); // as the panel's documents spell it, with a Latin C
}

int ExternalNetPage::RequestsInUse() const {
    // Each call reads the image again, and so does every CanSelectCell check.
    return static_cast<int>(ReadExternalNet(doc_.Image()).requests.InUse().size());
}

void ExternalNetPage::GetExternalNet() {
    const ExternalNet net = ReadExternalNet(doc_.Image());
    const auto requests = net.requests.InUse();
    QTableWidget* g = requestsGrid;
    for (int k = 0; k < RecordCapacity; ++k) {
        const int row = k + HeaderRows;
        const bool inUse = k < static_cast<int>(requests.size());
        // The list starts with one empty string per column, so a row no longer in use loses its
        // old texts.
        QStringList texts(g->columnCount());
        if (inUse) {
            const MasterRequest& q = requests[static_cast<std::size_t>(k)];
            // Both addresses are looked up by the request's device; a device without one gets an
            // empty cell.
            const auto receipt = AddressFor(net.receipts, q.device);
            const auto unset = AddressFor(net.unsets, q.device);
            texts = {QString::number(q.device),
                     QString::fromStdString(FunctionText(q.function)),
                     QString::fromStdString(AddressText(q.address)),
                     QString::number(q.count),
                     QString(),
                     receipt ? QString::fromStdString(AddressText(*receipt)) : QString(),
                     unset ? QString::fromStdString(AddressText(*unset)) : QString()};
        }
        for (int column = 0; column < g->columnCount(); ++column) {
            QTableWidgetItem* cell = g->item(row, column);
            cell->setText(texts[column]);
            // Only rows in use become selectable.
            cell->setFlags(inUse ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        }
    }
    // A selection of a row no longer in use goes.
    const int current = g->currentRow();
    // For example, a selected row HeaderRows + 4 is cleared once only 3 requests remain in use.
    if (current >= 0 && !CanSelectCell(0, current)) {
        g->clearSelection();
        g->setCurrentCell(-1, -1);
    }
}

bool ExternalNetPage::CanSelectCell(int, int row) const {
    // The column is ignored. The selectable rows run from HeaderRows up to HeaderRows +
    // RequestsInUse() − 1.
    return row >= HeaderRows && row < RequestsInUse() + HeaderRows;
}

void ExternalNetPage::EditRequestAt(int row, int) {
    if (!CanSelectCell(0, row))
        return;
    // The grid row minus the header rows gives the request's index in InUse order. The editor gets
    // a fresh read of the whole net.
    requestEditor->EditRequest(row - HeaderRows, ReadExternalNet(doc_.Image()));
}
