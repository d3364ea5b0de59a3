/*
 * Draws block 4, the signalling kind of each window, as coloured tiles on one of two fronts held
 * in a stacked widget, with a legend and a fill button below. GetDispSettings paints the tiles
 * from the image. It runs on Get and whenever a change from another origin touches block 0 or 4.
 * Tile clicks and the two kind menus write through EditImage or FillImage. Menu items carry their
 * index in KindMenuOrder as data, and the handlers map that back to a kind. SetNotebookHeight
 * keeps the legend panel directly under the front, whatever height the front gets.
 */
#include "pages/SignallingPage.h"

#include "pages/PageEdits.h"

#include "config/DeviceOptions.h"
#include "config/SignalKinds.h"
#include "pages/FillButton.h"
#include "pages/ImageList.h"
#include "pages/WindowTile.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

using namespace kev::signalling;

namespace {

// Both the legend swatches and the tiles take their colour from here, so the two always agree for
// a stored value.
QColor KindColour(std::uint8_t stored) {
    const TileColour c = TileColourOf(stored);
    return {c.red, c.green, c.blue};
}

} // namespace

// Changes whose origin is this page are skipped. Tile edits repaint their own tile through
// ShowKind, but FillKinds and DefaultDispSettings repaint nothing themselves.
SignallingPage::SignallingPage(kev::Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), following_(doc, [this](const kev::DocumentChange& change) {
          // The front follows the window count of block 0 and the kinds of block 4.
          if (change.origin != this && Touches(change, {0, 4}))
              GetDispSettings();
      }) {
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, Background);
    setPalette(grey);

    // The two menus list the same kinds with the same tags and differ only in their texts.
    windowKindMenu = KindMenu("windowKindMenu", false);
    kindsFillMenu = KindMenu("kindsFillMenu", true);
    for (QAction* item : windowKindMenu->actions())
        connect(item, &QAction::triggered, this, [this, item] { ChooseWindowKind(item); });
    for (QAction* item : kindsFillMenu->actions())
        connect(item, &QAction::triggered, this, [this, item] { FillKinds(item); });

    frontStack = new QStackedWidget(this);
    frontStack->setObjectName("frontStack");
    normalFront = new QWidget;
    normalFront->setObjectName("normalFront");
    wideFront = new QWidget;
    wideFront->setObjectName("wideFront");
    frontStack->addWidget(normalFront);
    frontStack->addWidget(wideFront);
    // Tile k goes to row k / perRow and column k % perRow, 30 px per row. On the normal front
    // (width 60) the tile at k = perRow + 2 sits at x 149, y 60. A menu request stores the tile in
    // MenuTile before the popup, because ChooseWindowKind reads it from there.
    auto tile = [this](int k, QWidget* page, int width, int perRow) {
        auto* t = new WindowTile(k, page);
        t->setGeometry(29 + width * (k % perRow), 30 + 30 * (k / perRow), width, 28);
        connect(t, &WindowTile::LeftPressed, this, [this](WindowTile* w) { StepKind(w); });
        connect(t, &WindowTile::MenuWanted, this, [this](WindowTile* w, const QPoint& at) {
            MenuTile = w;
            windowKindMenu->popup(at);
        });
        return t;
    };
    for (int k = 0; k < NormalFrontWindows; ++k) {
        normalTiles[k] = tile(k, normalFront, 60, NormalFrontPerRow);
        normalTiles[k]->setObjectName(QString("normalTile%1").arg(k + 1));
    }
    for (int k = 0; k < WideFrontWindows; ++k) {
        wideTiles[k] = tile(k, wideFront, 120, WideFrontPerRow);
        wideTiles[k]->setObjectName(QString("wideTile%1").arg(k + 1));
    }

    legendPanel = new QWidget(this);
    legendPanel->setObjectName("legendPanel");
    kindsFillButton = new QToolButton(legendPanel);
    kindsFillButton->setObjectName("kindsFillButton");
    kindsFillButton->setIcon(MakeFillButtonImage());
    kindsFillButton->setGeometry(229, 10, 40, 25);
    QFont bold = kindsFillButton->font();
    bold.setBold(true);
    kindsFillButton->setFont(bold);
    QPalette navy = kindsFillButton->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    kindsFillButton->setPalette(navy);
    AttachFillMenu(kindsFillButton, kindsFillMenu, true);

    legend = new QGroupBox(legendPanel);
    legend->setObjectName("legend");
    legend->setGeometry(30, 10, 180, 99);
    legend->setStyleSheet(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 6px; margin-top: 0px; }");
    // Only these four kinds get a swatch. Rows are 20 px apart, and each text sits one px above
    // its swatch.
    const SignalKind shown[] = {Indication, Warning, Emergency, Absent};
    for (int i = 0; i < 4; ++i) {
        auto* swatch = new QLabel(legend);
        swatch->setObjectName(QString("swatch%1").arg(i + 1));
        swatch->setGeometry(10, 13 + 20 * i, 18, 12);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        swatch->setAutoFillBackground(true);
        QPalette colour = swatch->palette();
        colour.setColor(QPalette::Window, KindColour(shown[i]));
        swatch->setPalette(colour);
        auto* label = new QLabel(SignalKindTable[shown[i]].legendText, legend);
        label->setObjectName(QString("legendText%1").arg(i + 1));
        label->move(33, 12 + 20 * i);
        label->adjustSize();
    }

    SetNotebookHeight(NormalHeight);
    frontStack->setCurrentWidget(normalFront);
}

// Each item's tag is its index in KindMenuOrder. A separator goes where a choosable kind is
// followed by one that isn't, and kinds that aren't choosable are still listed, disabled.
QMenu* SignallingPage::KindMenu(const char* name, bool fillTexts) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    for (int tag = 0; tag < static_cast<int>(KindMenuOrder.size()); ++tag) {
        const SignalKind kind = KindMenuOrder[tag];
        if (!Choosable(kind) && Choosable(KindMenuOrder[tag - 1]))
            menu->addSeparator();
        const SignalKindInfo& info = SignalKindTable[kind];
        QAction* item = menu->addAction(MakeWindowImage(tag),
                                        fillTexts ? info.fillMenuText : info.windowMenuText);
        item->setData(tag);
        item->setEnabled(Choosable(kind));
    }
    return menu;
}

QColor SignallingPage::ColourOf(std::uint8_t stored) {
    return KindColour(stored);
}

QString SignallingPage::CaptionOf(int k, std::uint8_t stored) {
    return QString::fromStdString(TileCaption(k + 1, stored));
}

void SignallingPage::ShowKind(WindowTile* tile, std::uint8_t stored) {
    tile->Show(ColourOf(stored), CaptionOf(tile->Tag(), stored));
}

// Both children take the page's current width. The legend starts exactly at the front's bottom, so
// a new height moves the legend too.
void SignallingPage::SetNotebookHeight(int height) {
    frontStack->setGeometry(0, 0, width(), height);
    legendPanel->setGeometry(0, height, width(), LegendHeight);
}

void SignallingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetNotebookHeight(frontStack->height()); // full width, the height the front chose
}

// The tiles of both fronts are repainted, not just the visible front, so switching fronts needs no
// reread.
void SignallingPage::GetDispSettings() {
    const SignalKinds kinds = ReadSignalKinds(doc_.Image());
    for (WindowTile* tile : normalTiles)
        ShowKind(tile, kinds.kind[tile->Tag()]);
    for (WindowTile* tile : wideTiles)
        ShowKind(tile, kinds.kind[tile->Tag()]);
    // Unchanged keeps the current front and height. Wide16 shows the wide front at the normal
    // height with the tiles from ShortWideFrontWindows up hidden. Wide24 shows those tiles again.
    switch (FrontOf(kev::device::ReadDeviceOptions(doc_.Image()).windowCount)) {
    case Front::Normal:
        frontStack->setCurrentWidget(normalFront);
        SetNotebookHeight(NormalHeight);
        break;
    case Front::Wide24:
        frontStack->setCurrentWidget(wideFront);
        SetNotebookHeight(WideHeight);
        for (int k = ShortWideFrontWindows; k < WideFrontWindows; ++k)
            wideTiles[k]->show();
        break;
    case Front::Wide16:
        frontStack->setCurrentWidget(wideFront);
        SetNotebookHeight(NormalHeight);
        for (int k = ShortWideFrontWindows; k < WideFrontWindows; ++k)
            wideTiles[k]->hide();
        break;
    case Front::Unchanged:
        break;
    }
}

void SignallingPage::DefaultDispSettings() {
    FillImage(doc_, "Сигнализация", [](kev::ConfigImage& image) { DefaultSignalKinds(image); });
}

// All kinds are read, this tile's kind is stepped, and the whole set is stored back as one named
// edit.
void SignallingPage::StepKind(WindowTile* tile) {
    SignalKinds kinds = ReadSignalKinds(doc_.Image());
    std::uint8_t& kind = kinds.kind[tile->Tag()];
    kind = NextKindOnClick(kind);
    EditImage(doc_, "Сигнализация: окно " + std::to_string(tile->Tag() + 1), this,
              [&kinds](kev::ConfigImage& image) { StoreSignalKinds(image, kinds); });
    // Only this tile is repainted; the other front follows at the next refresh.
    ShowKind(tile, kind);
}

void SignallingPage::ChooseWindowKind(QAction* item) {
    // MenuTile is a QPointer, so it is null before any menu request or after its tile is
    // destroyed; then nothing is stored.
    if (!MenuTile)
        return;
    SignalKinds kinds = ReadSignalKinds(doc_.Image());
    const SignalKind kind = KindMenuOrder.at(static_cast<std::size_t>(item->data().toInt()));
    kinds.kind[MenuTile->Tag()] = kind;
    EditImage(doc_, "Сигнализация: окно " + std::to_string(MenuTile->Tag() + 1), this,
              [&kinds](kev::ConfigImage& image) { StoreSignalKinds(image, kinds); });
    ShowKind(MenuTile, kind);
}

// FillSignalKinds writes the chosen kind into every window; no tile is repainted here.
void SignallingPage::FillKinds(QAction* item) {
    const SignalKind kind = KindMenuOrder.at(static_cast<std::size_t>(item->data().toInt()));
    FillImage(doc_, "Сигнализация: заполнение",
              [kind](kev::ConfigImage& image) { FillSignalKinds(image, kind); });
}

void SignallingPage::ShowNormalFront() {
    frontStack->setCurrentWidget(normalFront);
}

// Unlike ShowNormalFront, which keeps the height, this also sets the notebook to WideButtonHeight.
void SignallingPage::ShowWideFront() {
    frontStack->setCurrentWidget(wideFront);
    SetNotebookHeight(WideButtonHeight);
}
