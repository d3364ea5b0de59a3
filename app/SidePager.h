#pragma once
// The page container: tabs stacked on the left edge, icon above caption, each
// 85 pixels high, driving a stack of pages. A hidden tab is gone from the strip.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <vector>

#include <QAbstractButton>

class QButtonGroup;
class QStackedWidget;
class QVBoxLayout;

// One tab of the strip: its icon above its caption.
class SideTab : public QAbstractButton {
    Q_OBJECT
public:
    SideTab(const QString& caption, const QIcon& icon, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

class SidePager : public QWidget {
    Q_OBJECT
public:
    static constexpr int TabHeight = 85;
    static constexpr int MinimumTabHeight = 54; // icon and caption still whole
    static constexpr int TabWidth = 86;

    explicit SidePager(QWidget* parent = nullptr);

    void AddPage(QWidget* page, const QString& caption, const QIcon& icon);
    void SetTabVisible(QWidget* page, bool visible);
    bool IsTabVisible(QWidget* page) const;
    void SetTabEnabled(QWidget* page, bool enabled);

    void SetActivePage(QWidget* page);
    QWidget* ActivePage() const;

    // Captions of the tabs the user can see, top to bottom.
    QStringList VisibleCaptions() const;

private:
    struct Tab {
        QWidget* page;
        QAbstractButton* button;
    };
    const Tab* Find(QWidget* page) const;

    std::vector<Tab> tabs_;
    QVBoxLayout* strip_;
    QButtonGroup* group_;
    QStackedWidget* stack_;
};
