/*
 * Builds a strip of custom-painted, checkable tab buttons on the left, beside a stacked widget
 * that holds the pages. AddPage makes a SideTab, adds it to an exclusive button group, inserts it
 * above the strip's trailing stretch, adds the page to the stack and records the page–button pair
 * in tabs_. Clicking a tab goes through SetActivePage, which switches the stack and checks the
 * button, so the two stay in step. The other methods find the pair by page through Find and act on
 * its button; a page that was never added is ignored, or reads as not visible.
 */
#include "app/SidePager.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

SideTab::SideTab(const QString& caption, const QIcon& icon, QWidget* parent)
    : QAbstractButton(parent) {
    setText(caption);
    setIcon(icon);
    setCheckable(true);
    // Without focus, a click on a tab does not take the keyboard focus away from the control in
    // the page.
    setFocusPolicy(Qt::NoFocus);
}

QSize SideTab::sizeHint() const {
    // The full size; AddPage lets the layout shrink the height down to MinimumTabHeight when the
    // strip runs short.
    return {SidePager::TabWidth, SidePager::TabHeight};
}

// Icon above caption, both centred; the active tab is drawn as a raised face.
void SideTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // A one-pixel inset keeps the edge lines inside the button.
    const QRect r = rect().adjusted(1, 1, -1, -1);
    // Checked: filled, with a light top and left edge and a dark bottom edge; no right edge is
    // drawn.
    if (isChecked()) {
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
    } else if (underMouse() && isEnabled()) {
        p.fillRect(r, pal.color(QPalette::Button).lighter(104));
    }
    const int iconSize = 32;
    const QFontMetrics fm(font());
    // Icon, a 4-pixel gap and one text line are centred as one block: with a text height of 16 the
    // block is 52 high, and in an 85-high tab it starts at (85 − 52) / 2 = 16.
    const int blockHeight = iconSize + 4 + fm.height();
    const int top = (height() - blockHeight) / 2;
    icon().paint(&p, QRect((width() - iconSize) / 2, top, iconSize, iconSize), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // A disabled tab takes its caption colour from the Disabled group, matching the icon drawn in
    // Disabled mode.
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(0, top + iconSize + 4, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
               text());
}

SidePager::SidePager(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* stripHolder = new QWidget(this);
    stripHolder->setObjectName("SidePagerStrip");
    // The strip is exactly as wide as a tab.
    stripHolder->setFixedWidth(TabWidth);
    stripHolder->setAutoFillBackground(true);
    QPalette pal = stripHolder->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Mid).lighter(130));
    stripHolder->setPalette(pal);
    strip_ = new QVBoxLayout(stripHolder);
    strip_->setContentsMargins(0, 2, 0, 2);
    strip_->setSpacing(1);
    // The stretch keeps the tabs packed at the top; AddPage inserts each new tab before it.
    strip_->addStretch(1);

    group_ = new QButtonGroup(this);
    // Exclusive: checking one tab unchecks the one that was checked before.
    group_->setExclusive(true);

    stack_ = new QStackedWidget(this);
    stack_->setFrameShape(QFrame::StyledPanel);

    row->addWidget(stripHolder);
    row->addWidget(stack_, 1);
}

void SidePager::AddPage(QWidget* page, const QString& caption, const QIcon& icon) {
    auto* button = new SideTab(caption, icon, this);
    // 85 pixels where they fit; when the service tab joins the others they share
    // the strip's height, so that no tab drops off its end.
    button->setFixedWidth(TabWidth);
    button->setMinimumHeight(MinimumTabHeight);
    button->setMaximumHeight(TabHeight);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    group_->addButton(button);
    // count() − 1 is the stretch's index, so tabs appear top to bottom in the order they were
    // added.
    strip_->insertWidget(strip_->count() - 1, button);
    stack_->addWidget(page);
    connect(button, &QAbstractButton::clicked, this, [this, page] { SetActivePage(page); });
    tabs_.push_back({page, button});
}

// A linear search that returns the first match; the pointer stays valid only until the next
// AddPage, because push_back may move the vector's elements.
const SidePager::Tab* SidePager::Find(QWidget* page) const {
    for (const Tab& t : tabs_)
        if (t.page == page)
            return &t;
    return nullptr;
}

void SidePager::SetTabVisible(QWidget* page, bool visible) {
    if (const Tab* t = Find(page))
        t->button->setVisible(visible);
}

bool SidePager::IsTabVisible(QWidget* page) const {
    const Tab* t = Find(page);
    // isHidden reads the tab's own flag, so a tab counts as visible even while the pager itself is
    // not shown.
    return t && !t->button->isHidden();
}

void SidePager::SetTabEnabled(QWidget* page, bool enabled) {
    if (const Tab* t = Find(page))
        t->button->setEnabled(enabled);
}

void SidePager::SetActivePage(QWidget* page) {
    const Tab* t = Find(page);
    if (!t)
        return;
    stack_->setCurrentWidget(page);
    // A programmatic setChecked emits no clicked signal, so this does not call itself again
    // through the tab's connection.
    t->button->setChecked(true);
}

QWidget* SidePager::ActivePage() const {
    return stack_->currentWidget();
}

QStringList SidePager::VisibleCaptions() const {
    QStringList captions;
    // Tabs hidden with SetTabVisible are skipped; the order is that of AddPage.
    for (const Tab& t : tabs_)
        if (!t.button->isHidden())
            captions << t.button->text();
    return captions;
}
