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

QColor KindColour(SignalKind kind) {
    const SignalKindInfo& info = SignalKindTable[kind];
    return {info.red, info.green, info.blue};
}

} // namespace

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

    PMSetDispSettings = KindMenu("PMSetDispSettings", false);
    PMFillDispSettings = KindMenu("PMFillDispSettings", true);
    for (QAction* item : PMSetDispSettings->actions())
        connect(item, &QAction::triggered, this, [this, item] { PMSetDispSettingsClick(item); });
    for (QAction* item : PMFillDispSettings->actions())
        connect(item, &QAction::triggered, this, [this, item] { PMFillDispSettingsClick(item); });

    DISPNBook = new QStackedWidget(this);
    DISPNBook->setObjectName("DISPNBook");
    PageDefault = new QWidget;
    PageWide = new QWidget;
    DISPNBook->addWidget(PageDefault);
    DISPNBook->addWidget(PageWide);
    auto tile = [this](int k, QWidget* page, int width, int perRow) {
        auto* t = new WindowTile(k, page);
        t->setGeometry(29 + width * (k % perRow), 30 + 30 * (k / perRow), width, 28);
        connect(t, &WindowTile::LeftPressed, this, [this](WindowTile* w) { PDisplayMouseDown(w); });
        connect(t, &WindowTile::MenuWanted, this, [this](WindowTile* w, const QPoint& at) {
            MenuTile = w;
            PMSetDispSettings->popup(at);
        });
        return t;
    };
    for (int k = 0; k < 32; ++k)
        PDisplay[k] = tile(k, PageDefault, 60, 8);
    for (int k = 0; k < 24; ++k)
        PWDisplay[k] = tile(k, PageWide, 120, 4);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    SBFillDispSettings = new QToolButton(Panel1);
    SBFillDispSettings->setObjectName("SBFillDispSettings");
    SBFillDispSettings->setIcon(MakeFillButtonImage());
    SBFillDispSettings->setGeometry(229, 10, 40, 25);
    QFont bold = SBFillDispSettings->font();
    bold.setBold(true);
    SBFillDispSettings->setFont(bold);
    QPalette navy = SBFillDispSettings->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    SBFillDispSettings->setPalette(navy);
    AttachFillMenu(SBFillDispSettings, PMFillDispSettings, true);

    AdvGroupBox1 = new QGroupBox(Panel1);
    AdvGroupBox1->setObjectName("AdvGroupBox1");
    AdvGroupBox1->setGeometry(30, 10, 180, 99);
    AdvGroupBox1->setStyleSheet(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 6px; margin-top: 0px; }");
    const SignalKind legend[] = {Indication, Warning, Emergency, Absent};
    for (int i = 0; i < 4; ++i) {
        auto* swatch = new QLabel(AdvGroupBox1);
        swatch->setObjectName(QString("StaticText%1").arg(5 + i));
        swatch->setGeometry(10, 13 + 20 * i, 18, 12);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        swatch->setAutoFillBackground(true);
        QPalette colour = swatch->palette();
        colour.setColor(QPalette::Window, KindColour(legend[i]));
        swatch->setPalette(colour);
        auto* label = new QLabel(SignalKindTable[legend[i]].legendText, AdvGroupBox1);
        label->setObjectName(QString("Label%1").arg(5 + i));
        label->move(33, 12 + 20 * i);
        label->adjustSize();
    }

    SetNotebookHeight(NormalHeight);
    DISPNBook->setCurrentWidget(PageDefault);
}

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
    // A value above 5 has no kind and so no colour: white, with the value written on it.
    return IsKind(stored) ? KindColour(static_cast<SignalKind>(stored)) : QColor(Qt::white);
}

QString SignallingPage::CaptionOf(int k, std::uint8_t stored) {
    return IsKind(stored) ? QString::number(k + 1) : QString("%1 (%2)").arg(k + 1).arg(stored);
}

void SignallingPage::ShowKind(WindowTile* tile, std::uint8_t stored) {
    tile->Show(ColourOf(stored), CaptionOf(tile->Tag(), stored));
}

void SignallingPage::SetNotebookHeight(int height) {
    DISPNBook->setGeometry(0, 0, width(), height);
    Panel1->setGeometry(0, height, width(), Panel1Height);
}

void SignallingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetNotebookHeight(DISPNBook->height()); // full width, the height the front chose
}

void SignallingPage::GetDispSettings() {
    const SignalKinds kinds = ReadSignalKinds(doc_.Image());
    for (WindowTile* tile : PDisplay)
        ShowKind(tile, kinds.kind[tile->Tag()]);
    for (WindowTile* tile : PWDisplay)
        ShowKind(tile, kinds.kind[tile->Tag()]);
    switch (FrontOf(kev::device::ReadDeviceOptions(doc_.Image()).windowCount)) {
    case Front::Normal:
        DISPNBook->setCurrentWidget(PageDefault);
        SetNotebookHeight(NormalHeight);
        break;
    case Front::Wide24:
        DISPNBook->setCurrentWidget(PageWide);
        SetNotebookHeight(WideHeight);
        for (int k = 16; k < 24; ++k)
            PWDisplay[k]->show();
        break;
    case Front::Wide16:
        DISPNBook->setCurrentWidget(PageWide);
        SetNotebookHeight(NormalHeight);
        for (int k = 16; k < 24; ++k)
            PWDisplay[k]->hide();
        break;
    case Front::Unchanged:
        break;
    }
}

void SignallingPage::DefaultDispSettings() {
    FillImage(doc_, "Сигнализация", [](kev::ConfigImage& image) { DefaultSignalKinds(image); });
}

void SignallingPage::PDisplayMouseDown(WindowTile* tile) {
    SignalKinds kinds = ReadSignalKinds(doc_.Image());
    std::uint8_t& kind = kinds.kind[tile->Tag()];
    kind = NextKindOnClick(kind);
    EditImage(doc_, "Сигнализация: окно " + std::to_string(tile->Tag() + 1), this,
              [&kinds](kev::ConfigImage& image) { StoreSignalKinds(image, kinds); });
    // Only this tile is repainted; the other front follows at the next refresh.
    ShowKind(tile, kind);
}

void SignallingPage::PMSetDispSettingsClick(QAction* item) {
    if (!MenuTile)
        return;
    SignalKinds kinds = ReadSignalKinds(doc_.Image());
    const SignalKind kind = KindMenuOrder.at(static_cast<std::size_t>(item->data().toInt()));
    kinds.kind[MenuTile->Tag()] = kind;
    EditImage(doc_, "Сигнализация: окно " + std::to_string(MenuTile->Tag() + 1), this,
              [&kinds](kev::ConfigImage& image) { StoreSignalKinds(image, kinds); });
    ShowKind(MenuTile, kind);
}

void SignallingPage::PMFillDispSettingsClick(QAction* item) {
    const SignalKind kind = KindMenuOrder.at(static_cast<std::size_t>(item->data().toInt()));
    FillImage(doc_, "Сигнализация: заполнение",
              [kind](kev::ConfigImage& image) { FillSignalKinds(image, kind); });
}

void SignallingPage::Button18Click() {
    DISPNBook->setCurrentWidget(PageDefault);
}

void SignallingPage::Button26Click() {
    DISPNBook->setCurrentWidget(PageWide);
    SetNotebookHeight(215);
}
