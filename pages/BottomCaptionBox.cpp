/*
 * Draws a rounded frame with a bold caption centred on its bottom edge. CaptionRect places the
 * caption from the bold font's metrics. paintEvent uses that rectangle to draw the frame, blank a
 * strip behind the text and write the caption over it. SetCaption stores new text and asks for a
 * repaint.
 */
#include "pages/BottomCaptionBox.h"

#include <QPainter>

BottomCaptionBox::BottomCaptionBox(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {}

void BottomCaptionBox::SetCaption(const QString& caption) {
    caption_ = caption;
    // Without this, the old caption stays on screen until something else repaints the box.
    update();
}

QFont BottomCaptionBox::CaptionFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QRect BottomCaptionBox::CaptionRect() const {
    const QFontMetrics metrics(CaptionFont());
    const int width = metrics.horizontalAdvance(caption_);
    // The caption is centred and its line ends at the box's bottom edge. For example, a
    // 200-px-wide box with a 80-px caption puts it at x = 60. A caption wider than the box gets a
    // negative x.
    return {(this->width() - width) / 2, height() - metrics.height(), width, metrics.height()};
}

void BottomCaptionBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect text = CaptionRect();
    // The frame runs through the middle of the caption's line, as a top caption's does.
    const QRectF frame(0.5, 0.5, width() - 1.0, height() - text.height() / 2.0 - 1.0);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 6, 6);
    // The fill reaches 2 px past the text on each side, so the frame line stops short of the
    // caption.
    p.fillRect(text.adjusted(-2, 0, 2, 0), palette().color(backgroundRole()));
    p.setFont(CaptionFont());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, caption_);
}
