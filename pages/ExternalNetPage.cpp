#include "pages/ExternalNetPage.h"
#include "pages/PageEdits.h"

#include "config/ExternalNet.h"
#include "pages/GridDelegate.h"
#include "pages/GridLook.h"
#include "pages/TFMBMaster.h"

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace kev::externalnet;

namespace {

constexpr int Widths[] = {60, 80, 80, 60, 80, 80, 80};
constexpr int RowHeight = 20;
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
    ASGExternalNet = new QTableWidget(Rows, static_cast<int>(std::size(Widths)), this);
    ASGExternalNet->setObjectName("ASGExternalNet");
    gridlook::Prepare(ASGExternalNet, Widths, RowHeight);
    ASGExternalNet->setItemDelegate(new GridDelegate(ASGExternalNet));
    ASGExternalNet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ASGExternalNet->setWordWrap(true); // header cells take two lines
    ASGExternalNet->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASGExternalNet->setSelectionMode(QAbstractItemView::SingleSelection);
    gridlook::FitToCells(ASGExternalNet);
    ASGExternalNet->move(20, 20);
    connect(ASGExternalNet, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { ASGExternalNetDblClickCell(row, column); });

    // The row commands: what they should do to the tables is not settled, so
    // they change nothing.
    const int below = ASGExternalNet->geometry().bottom() + 10;
    SBAddRequest = RowButton(this, "SBAddRequest", "+", 20, below);
    SBDelRequest = RowButton(this, "SBDelRequest", "-", 64, below);
    SBUpRequestRow = RowButton(this, "SBUpRequestRow", "Up", 108, below);
    SBDownRequestRow = RowButton(this, "SBDownRequestRow", "Down", 152, below);
    Button28 = new QPushButton("TEST", this);
    Button28->setObjectName("Button28");
    Button28->setGeometry(210, below, 60, 25);
    Button17 = new QPushButton("Get", this);
    Button17->setObjectName("Button17");
    Button17->setGeometry(276, below, 60, 25);
    connect(Button17, &QPushButton::clicked, this, [this] { GetExternalNet(); });

    FMBMaster = new TFMBMaster(this);
    InitExternalNet();
}

void ExternalNetPage::InitExternalNet() {
    QTableWidget* g = ASGExternalNet;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < g->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem;
            if (row < HeaderRows) {
                gridlook::MakeFixed(cell, Qt::AlignCenter);
            } else {
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setTextAlignment(column <= 3 ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignCenter);
                if (column == 4)
                    cell->setBackground(InputColumnColour);
            }
            g->setItem(row, column, cell);
        }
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
    return static_cast<int>(ReadExternalNet(doc_.Image()).requests.InUse().size());
}

void ExternalNetPage::GetExternalNet() {
    const ExternalNet net = ReadExternalNet(doc_.Image());
    const auto requests = net.requests.InUse();
    QTableWidget* g = ASGExternalNet;
    for (int k = 0; k < RecordCapacity; ++k) {
        const int row = k + HeaderRows;
        const bool inUse = k < static_cast<int>(requests.size());
        QStringList texts(g->columnCount());
        if (inUse) {
            const MasterRequest& q = requests[static_cast<std::size_t>(k)];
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
            cell->setFlags(inUse ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        }
    }
    // A selection of a row no longer in use goes.
    const int current = g->currentRow();
    if (current >= 0 && !ASGExternalNetSelectCell(0, current)) {
        g->clearSelection();
        g->setCurrentCell(-1, -1);
    }
}

bool ExternalNetPage::ASGExternalNetSelectCell(int, int row) const {
    return row >= HeaderRows && row < RequestsInUse() + HeaderRows;
}

void ExternalNetPage::ASGExternalNetDblClickCell(int row, int) {
    if (!ASGExternalNetSelectCell(0, row))
        return;
    FMBMaster->EditRequest(row - HeaderRows, ReadExternalNet(doc_.Image()));
}
