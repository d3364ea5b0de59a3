/*
 * Draws a tile and turns mouse input into signals. A left press sets pressed_, emits LeftPressed
 * and repaints, and a left release clears pressed_. A context menu request clears it and emits
 * MenuWanted with the global position. Show replaces colour and caption together.
 */
#include "pages/WindowTile.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

WindowTile::WindowTile(int tag, QWidget* parent)
    : QWidget(parent), tag_(tag), caption_(QString::number(tag + 1)) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void WindowTile::Show(const QColor& colour, const QString& caption) {
    colour_ = colour;
    caption_ = caption;
    update();
}

void WindowTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
    qDrawShadePanel(&p, rect(), palette(), pressed_, 1);
    qDrawShadePanel(&p, rect().adjusted(2, 2, -2, -2), palette(), true, 1);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, caption_);
}

void WindowTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    emit LeftPressed(this);
    update();
}

void WindowTile::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void WindowTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    update();
}

void WindowTile::contextMenuEvent(QContextMenuEvent* event) {
    // The menu takes the mouse: a left button still held is released over it,
    // never here, so the tile stops looking pressed now.
    pressed_ = false;
    update();
    emit MenuWanted(this, event->globalPos());
}

void WindowTile::hideEvent(QHideEvent* event) {
    // A release can be lost while the tile is hidden, so the tile never comes back looking
    // pressed.
    pressed_ = false;
    QWidget::hideEvent(event);
}
