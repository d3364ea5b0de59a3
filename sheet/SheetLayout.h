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
    void Line(const QString& text);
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

    QPagedPaintDevice& device_;
    QPainter* painter_; // none while counting
    QString footer_;
    int pages_;
    int page_ = 1;
    double y_ = 0; // millimetres from the top of the printable area
    double width_ = 0, height_ = 0;
};

} // namespace kev::sheet
