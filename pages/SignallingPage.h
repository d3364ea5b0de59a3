#pragma once
// "Сигнализация": block 4, the signalling kind of every window, as a picture of
// the panel's front: 32 narrow tiles, or 24 (or 16) wide ones, by the variant's
// window count. A left click steps a window's kind, a right click offers the
// kinds, the fill button sets all 32 windows. Every change goes to the image at once.

#include "config/Document.h"
#include "config/SignalKinds.h"
#include "pages/PageOperations.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class WindowTile;

class SignallingPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    static constexpr int NormalHeight = 160;
    static constexpr int WideHeight = 218;
    // The height the hidden "Wide" button gives the notebook, a little short of WideHeight.
    static constexpr int WideButtonHeight = 215;
    static constexpr int LegendHeight = 115;
    static inline const QColor Background{242, 242, 242};

    SignallingPage(kev::Document& doc, QWidget* parent = nullptr);

    void GetDispSettings();
    void DefaultDispSettings();
    void StepKind(WindowTile* tile);
    // The item's tag is its place in the menu.
    void ChooseWindowKind(QAction* item);
    void FillKinds(QAction* item);
    void ShowNormalFront(); // the normal front
    void ShowWideFront();   // the wide front

    void Get() override { GetDispSettings(); }
    void Default() override { DefaultDispSettings(); }

    // The colour and caption a tile of window k + 1 shows for a stored value.
    static QColor ColourOf(std::uint8_t stored);
    static QString CaptionOf(int k, std::uint8_t stored);

    // The tile the window menu was opened on.
    QPointer<WindowTile> MenuTile;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStackedWidget* frontStack;
    QWidget* normalFront; // the notebook page "Default": the normal front
    QWidget* wideFront;   // the notebook page "Wide"
    std::array<WindowTile*, kev::signalling::NormalFrontWindows> normalTiles{};
    std::array<WindowTile*, kev::signalling::WideFrontWindows> wideTiles{};
    QWidget* legendPanel;
    QToolButton* kindsFillButton;
    QGroupBox* legend;
    QMenu* windowKindMenu;
    QMenu* kindsFillMenu;

    QMenu* KindMenu(const char* name, bool fillTexts);
    void ShowKind(WindowTile* tile, std::uint8_t stored);
    void SetNotebookHeight(int height);

    kev::Document& doc_;
    kev::Subscription following_;
};
