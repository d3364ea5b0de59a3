#pragma once
// Pages of A4 filled top to bottom in millimetres: lines of text, tables whose
// rows break across pages with their header repeated, and drawings of a known
// height. A first pass only counts the pages, so that the footer can say
// "Страница N из M".

#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kev::sheet {

class SheetLayout {
public:
    // counting: lay out without drawing. pages: the total, for the footer.
    SheetLayout(QPagedPaintDevice& device, QPainter* painter, QString footer, int pages);

    void Title(const QString& text);
    // A line that wraps where it is too long; anywhere: also inside a word (a path).
    void Line(const QString& text, bool anywhere = false);
    void Heading(const QString& text);
    // widths in millimetres; the header row repeats on each page the table reaches.
    void Table(const std::vector<double>& widths, const QStringList& header,
               const std::vector<QStringList>& rows);
    // Something drawn in a box of the page's width and this height, in millimetres.
    void Drawing(double height, const std::function<void(QPainter&, const QRectF&)>& draw);
    void Space(double mm);
    // Ends the last page; the number of pages.
    int Finish();

    // Millimetres in device pixels.
    double Px(double mm) const;

private:
    void NeedRoom(double mm);
    void NewPage();
    void Footer();
    void Text(const QRectF& box, const QString& text, double pointSize, bool bold,
              int flags = Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapped text, never cut: the height it takes in millimetres, drawn when painting.
    double Wrapped(const QRectF& box, const QString& text, bool bold, int wrap, bool draw);
    QFont Font(double pointSize, bool bold) const;

    QPagedPaintDevice& device_;
    QPainter* painter_; // none while counting
    QString footer_;
    int pages_;
    int page_ = 1;
    double y_ = 0; // millimetres from the top of the printable area
    double width_ = 0, height_ = 0;
};

} // namespace kev::sheet
