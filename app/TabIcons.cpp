/*
 * Draws each page-tab icon at run time onto a 32×32 transparent pixmap with antialiasing. Make
 * chooses one drawing function by the Picture value, used as an index into a table, so that table
 * must keep the enum's order. Every drawing function starts with a one-pixel Ink pen, draws in the
 * same 32-pixel coordinates, and may change pen and brush as it needs.
 */
#include "app/TabIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tabicons {

namespace {

// Default pen colour set by Make before each drawing function; the functions that draw thicker
// lines reuse it.
const QColor Ink(40, 50, 70);
const QColor Navy(0, 0, 128);

void DrawSystem(QPainter& p) { // a circuit board with pins
    p.setBrush(QColor(60, 120, 70));
    p.drawRoundedRect(6, 6, 20, 20, 2, 2);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(11, 11, 10, 10);
    for (int i = 0; i < 4; ++i) {
        p.drawLine(9 + 5 * i, 2, 9 + 5 * i, 6);
        p.drawLine(9 + 5 * i, 26, 9 + 5 * i, 30);
    }
}

void DrawDevice(QPainter& p) { // the panel front with its windows
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(3, 5, 26, 22, 2, 2);
    const QColor lamps[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0),
                            QColor(0, 255, 0)};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            // (r + c) % 4 shifts the colours by one per row: the top row is green, yellow, red,
            // green and the bottom row is yellow, red, green, green.
            p.setBrush(lamps[(r + c) % 4]);
            // Windows sit at x = 6, 12, 18, 24 and at y = 9 and 17, inside the 26×22 front that
            // starts at (3,5).
            p.drawRect(6 + 6 * c, 9 + 8 * r, 4, 5);
        }
}

void DrawSlave(QPainter& p) { // a bus with three stations
    p.setPen(QPen(Navy, 2));
    p.drawLine(3, 22, 29, 22);
    p.setPen(QPen(Ink, 1));
    for (int x : {6, 14, 22}) {
        // The stem is at x + 2, the centre of the 6-wide box at x − 1, and it joins the box bottom
        // (16) to the bus (22).
        p.drawLine(x + 2, 16, x + 2, 22);
        p.setBrush(QColor(120, 160, 220));
        p.drawRect(x - 1, 8, 6, 8);
    }
}

void DrawInputs(QPainter& p) { // an open contact
    p.setPen(QPen(Ink, 2));
    p.drawLine(3, 20, 11, 20);
    p.drawLine(11, 20, 22, 11);
    p.drawLine(21, 20, 29, 20);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(11, 20), 1.5, 1.5);
    p.drawEllipse(QPointF(21, 20), 1.5, 1.5);
}

void DrawOutputs(QPainter& p) { // a relay coil
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(250, 220, 140));
    p.drawRect(9, 8, 14, 16);
    p.drawLine(9, 24, 23, 8);
    p.drawLine(16, 2, 16, 8);
    p.drawLine(16, 24, 16, 30);
}

void DrawStructure(QPainter& p) { // the routing table
    p.setBrush(Qt::white);
    p.drawRect(4, 5, 24, 22);
    for (int i = 1; i < 4; ++i) {
        // i / 2 is integer division, so the row lines fall at y = 10, 16 and 21, and the column
        // lines at x = 10, 16 and 22. The three navy cells below fill the diagonal.
        p.drawLine(4, 5 + 5 * i + i / 2, 28, 5 + 5 * i + i / 2);
        p.drawLine(4 + 6 * i, 5, 4 + 6 * i, 27);
    }
    p.setBrush(Navy);
    p.drawRect(5, 6, 5, 4);
    p.drawRect(11, 12, 5, 4);
    p.drawRect(17, 18, 5, 4);
}

void DrawSignalling(QPainter& p) { // a lit lamp
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QPointF(16, 14), 8, 8);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(12, 23, 8, 5);
    p.setPen(QPen(QColor(230, 150, 0), 2));
    p.drawLine(3, 14, 6, 14);
    p.drawLine(26, 14, 29, 14);
    p.drawLine(16, 1, 16, 4);
}

void DrawNetwork(QPainter& p) { // a globe
    p.setBrush(QColor(150, 200, 240));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    // Without NoBrush the meridian ellipse would paint over the blue globe.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 5, 12);
    p.drawLine(4, 16, 28, 16);
}

} // namespace

QIcon Make(Picture picture) {
    using Painter = void (*)(QPainter&);
    // In the order of Picture.
    static constexpr Painter painters[] = {DrawSystem,  DrawDevice,    DrawSlave,      DrawInputs,
                                           DrawOutputs, DrawStructure, DrawSignalling, DrawNetwork};
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1));
    // The enum value is the table index; for example, Picture::Outputs (4) calls DrawOutputs.
    painters[static_cast<int>(picture)](p);
    return QIcon(pix);
}

} // namespace tabicons
