/*
 * Paints the window's 16 × 16 icons at run time with antialiasing. They are lamps filled with a
 * signalling kind's RGB colour, the two contact symbols, and the fill-button picture of a ruled
 * sheet with a blue arrow. Each picture starts from a transparent pixmap, and all outlines use the
 * one dark ink colour.
 */
#include "pages/ImageList.h"

#include "config/SignalKinds.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor Ink(40, 50, 70);

void DrawLamp(QPainter& p, const kev::signalling::SignalKindInfo& kind) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(kind.red, kind.green, kind.blue));
    // The circle spans 2.5 to 13.5; the half-pixel offsets put the 1-pixel outline on pixel
    // centres so it stays sharp.
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
}

// Two terminals and a blade: a normally-open contact's blade stands off the
// far terminal; a normally-closed contact's blade rests against a stop that
// rises from it.
void DrawContact(QPainter& p, bool closed) {
    p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.5, 12), QPointF(4, 12));
    p.drawLine(QPointF(12, 12), QPointF(15.5, 12));
    if (closed) {
        p.drawLine(QPointF(12, 12), QPointF(12, 5));
        p.drawLine(QPointF(4, 12), QPointF(14.5, 5.5));
    } else {
        p.drawLine(QPointF(4, 12), QPointF(11, 3));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(4, 12), 1.4, 1.4);
    p.drawEllipse(QPointF(12, 12), 1.4, 1.4);
}

// Transparent, so only the drawn strokes show against the control behind the icon.
QPixmap Blank(int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    return pix;
}

} // namespace

QIcon MakeWindowImage(int index) {
    QPixmap pix = Blank(16);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    using namespace kev::signalling;
    // Lamp indexes are tested first, so a contact is drawn only for an index past KindMenuOrder;
    // any other index gives a blank transparent icon.
    if (index >= 0 && index < static_cast<int>(KindMenuOrder.size()))
        DrawLamp(p, SignalKindTable[KindMenuOrder[static_cast<std::size_t>(index)]]);
    else if (index == NormallyOpenImage || index == NormallyClosedImage)
        DrawContact(p, index == NormallyClosedImage);
    return QIcon(pix);
}

QIcon MakeFillButtonImage() {
    QPixmap pix = Blank(16);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 9, 12));
    for (int row = 0; row < 3; ++row)
        p.drawLine(QPointF(3.5, 4.5 + 3 * row), QPointF(8.5, 4.5 + 3 * row));
    p.setBrush(QColor(0, 0, 200));
    p.setPen(Qt::NoPen);
    // A small triangle pointing down, right of the sheet, from (11, 8) and (16, 8) to its tip at
    // (13.5, 12).
    const QPointF arrow[] = {{11, 8}, {16, 8}, {13.5, 12}};
    p.drawPolygon(arrow, 3);
    return QIcon(pix);
}
