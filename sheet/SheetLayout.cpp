/*
 * Keeps a cursor y_, in millimetres down the printable area, and advances it as each item is laid.
 * Heights are measured with the device's font metrics in both passes, but drawing happens only
 * when a painter is given, so a counting layout and a painting one break pages at the same places.
 * NeedRoom and the table's row check start a page when the next item would pass height_. Each
 * page's footer is drawn when the page is left, or by Finish for the last one.
 */
#include "sheet/SheetLayout.h"

#include <QFontMetricsF>

#include <algorithm>

namespace kev::sheet {

namespace {

constexpr double FooterHeight = 8;
constexpr double RowHeight = 5.2;
constexpr double LineHeight = 5.5;
constexpr double TextPoints = 8.5;

} // namespace

SheetLayout::SheetLayout(QPagedPaintDevice& device, QPainter* painter, QString footer, int pages)
    : device_(device), painter_(painter), footer_(std::move(footer)), pages_(pages) {
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Millimeter);
    width_ = area.width();
    // height_ stops FooterHeight (8 mm) above the foot of the printable area, which leaves the
    // footer band below it.
    height_ = area.height() - FooterHeight;
}

double SheetLayout::Px(double mm) const {
    return mm * device_.logicalDpiX() / 25.4;
}

QFont SheetLayout::Font(double pointSize, bool bold) const {
    QFont font("DejaVu Sans");
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

double SheetLayout::Wrapped(const QRectF& box, const QString& text, bool bold, int wrap,
                            bool draw) {
    const QFont font = Font(TextPoints, bold);
    // The box is 1000 mm tall so the measurement never clips; only the needed height is used,
    // converted back to millimetres with the vertical dpi.
    const QRectF px(Px(box.x()), Px(box.y()), Px(box.width()), Px(1000));
    const QRectF needed = QFontMetricsF(font, &device_).boundingRect(px, wrap, text);
    const double height = needed.height() * 25.4 / device_.logicalDpiY();
    if (draw && painter_) {
        painter_->setFont(font);
        painter_->setPen(Qt::black);
        painter_->drawText(QRectF(px.x(), px.y(), px.width(), needed.height()), wrap, text);
    }
    return height;
}

void SheetLayout::Text(const QRectF& box, const QString& text, double pointSize, bool bold,
                       int flags) {
    if (!painter_)
        return;
    const QFont font = Font(pointSize, bold);
    painter_->setFont(font);
    painter_->setPen(Qt::black);
    const QRectF px(Px(box.x()), Px(box.y()), Px(box.width()), Px(box.height()));
    painter_->drawText(
        px, flags | Qt::TextSingleLine,
        painter_->fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(px.width())));
}

void SheetLayout::NeedRoom(double mm) {
    // On an empty page the item is placed even if it is too tall, so an oversized item cannot
    // start blank pages without end.
    if (y_ + mm > height_ && y_ > 0)
        NewPage();
}

void SheetLayout::NewPage() {
    Footer();
    // page_ advances in both passes, so the count from the first pass equals the pages the second
    // one paints.
    if (painter_)
        device_.newPage();
    ++page_;
    y_ = 0;
}

void SheetLayout::Footer() {
    // The page number on the left and footer_ on the right share one band; in the counting pass
    // the total reads 0, but nothing is drawn.
    Text({0, height_ + 2, width_, FooterHeight - 2},
         QString("Страница %1 из %2").arg(page_).arg(pages_), 7.5, false);
    Text({0, height_ + 2, width_, FooterHeight - 2}, footer_, 7.5, false,
         Qt::AlignRight | Qt::AlignVCenter);
}

void SheetLayout::Title(const QString& text) {
    NeedRoom(9);
    Text({0, y_, width_, 9}, text, 14, true);
    y_ += 10;
}

void SheetLayout::Line(const QString& text, bool anywhere) {
    const int wrap = Qt::AlignLeft | (anywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap);
    // The line takes at least 5.5 mm, or else its measured height plus 1.5 mm, half of which goes
    // above the text.
    const double height =
        std::max(LineHeight, Wrapped({0, 0, width_, 0}, text, false, wrap, false) + 1.5);
    NeedRoom(height);
    Wrapped({0, y_ + 0.75, width_, 0}, text, false, wrap, true);
    y_ += height;
}

void SheetLayout::Heading(const QString& text) {
    // A heading never stands alone at the foot of a page.
    NeedRoom(7 + 3 * RowHeight);
    y_ += 2;
    Text({0, y_, width_, 6}, text, 11, true);
    y_ += 7;
}

void SheetLayout::Space(double mm) {
    y_ += mm;
}

void SheetLayout::Table(const std::vector<double>& widths, const QStringList& header,
                        const std::vector<QStringList>& rows) {
    // A row is as high as its tallest cell: a long value wraps, never cut.
    const int wrap = Qt::AlignLeft | Qt::TextWordWrap;
    const auto heightOf = [&](const QStringList& cells, bool bold) {
        double height = RowHeight;
        // Cells are measured 2 mm narrower than their column, for 1 mm of padding on each side;
        // cells beyond the widths are ignored.
        for (std::size_t c = 0; c < widths.size() && c < static_cast<std::size_t>(cells.size());
             ++c)
            height = std::max(height, Wrapped({0, 0, widths[c] - 2, 0}, cells[static_cast<int>(c)],
                                              bold, wrap, false) +
                                          1.6);
        return height;
    };
    const auto row = [&](const QStringList& cells, bool bold) {
        const double height = heightOf(cells, bold);
        double x = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QRectF cell(x, y_, widths[c], height);
            if (painter_) {
                painter_->setPen(QPen(Qt::gray, Px(0.15)));
                painter_->setBrush(bold ? QColor(235, 235, 235) : QColor(Qt::white));
                painter_->drawRect(
                    QRectF(Px(cell.x()), Px(cell.y()), Px(cell.width()), Px(cell.height())));
            }
            if (c < static_cast<std::size_t>(cells.size()))
                Wrapped({x + 1, y_ + 0.8, widths[c] - 2, 0}, cells[static_cast<int>(c)], bold, wrap,
                        true);
            x += widths[c];
        }
        y_ += height;
    };
    NeedRoom(heightOf(header, true) + RowHeight);
    row(header, true);
    for (const QStringList& cells : rows) {
        // A row that would pass the bottom moves to a new page with the header repeated above it,
        // and it is drawn there even if it is taller than the page.
        if (y_ + heightOf(cells, false) > height_) {
            NewPage();
            row(header, true);
        }
        row(cells, false);
    }
}

void SheetLayout::Drawing(double height,
                          const std::function<void(QPainter&, const QRectF&)>& draw) {
    NeedRoom(height);
    if (painter_)
        draw(*painter_, QRectF(0, Px(y_), Px(width_), Px(height)));
    y_ += height;
}

int SheetLayout::Finish() {
    // The last page's footer is drawn here because NewPage draws one only for the pages it leaves.
    Footer();
    return page_;
}

} // namespace kev::sheet
