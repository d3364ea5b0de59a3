#include "app/SidePager.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

SidePager::SidePager(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* stripHolder = new QWidget(this);
    stripHolder->setObjectName("SidePagerStrip");
    stripHolder->setFixedWidth(TabWidth);
    stripHolder->setAutoFillBackground(true);
    QPalette pal = stripHolder->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Mid).lighter(130));
    stripHolder->setPalette(pal);
    strip_ = new QVBoxLayout(stripHolder);
    strip_->setContentsMargins(1, 2, 1, 2);
    strip_->setSpacing(1);
    strip_->addStretch(1);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);

    stack_ = new QStackedWidget(this);
    stack_->setFrameShape(QFrame::StyledPanel);

    row->addWidget(stripHolder);
    row->addWidget(stack_, 1);
}

void SidePager::AddPage(QWidget* page, const QString& caption, const QIcon& icon) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(TabWidth - 2, TabHeight);
    group_->addButton(button);
    strip_->insertWidget(strip_->count() - 1, button);
    stack_->addWidget(page);
    connect(button, &QToolButton::clicked, this, [this, page] { SetActivePage(page); });
    tabs_.push_back({page, button});
}

const SidePager::Tab* SidePager::Find(QWidget* page) const {
    for (const Tab& t : tabs_)
        if (t.page == page)
            return &t;
    return nullptr;
}

QToolButton* SidePager::TabOf(QWidget* page) const {
    const Tab* t = Find(page);
    return t ? t->button : nullptr;
}

void SidePager::SetTabVisible(QWidget* page, bool visible) {
    if (const Tab* t = Find(page))
        t->button->setVisible(visible);
}

bool SidePager::IsTabVisible(QWidget* page) const {
    const Tab* t = Find(page);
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
    t->button->setChecked(true);
}

QWidget* SidePager::ActivePage() const {
    return stack_->currentWidget();
}

QStringList SidePager::VisibleCaptions() const {
    QStringList captions;
    for (const Tab& t : tabs_)
        if (!t.button->isHidden())
            captions << t.button->text();
    return captions;
}
