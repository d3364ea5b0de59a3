/*
 * Lays out the commissioning sheet on a paged device through SheetLayout. Each text it shows comes
 * from the report DescribeConfiguration builds for the workspace's image and family. The tile
 * colours, front shape, input contacts and NAMUR marks come from readers of the image. Lay issues
 * the same titles, lines, headings, drawing and tables on every call, and DrawSheet relies on
 * that: it runs Lay once without a painter to count pages, then again to paint with the total
 * known. WriteSheetPdf sets up an A4 PDF writer and hands it to DrawSheet.
 */
#include "sheet/CommissioningSheet.h"

#include "base/Families.h"
#include "config/ConfigReport.h"
#include "config/DeviceOptions.h"
#include "config/InputTypes.h"
#include "config/NamurMarks.h"
#include "config/Outputs.h"
#include "config/Product.h"
#include "config/SignalKinds.h"
#include "sheet/SheetLayout.h"

#include <QIODevice>
#include <QPdfWriter>

#include <map>

namespace kev::sheet {

namespace {

using namespace signalling;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The report's fields of one page by name, and the pieces of a field by name.
struct Report {
    // Built once per Lay; lookups scan the field list in order, and the first match on page and
    // name wins.
    explicit Report(const Workspace& ws)
        : fields(DescribeConfiguration(ws.image, ws.DeviceFamily)) {}
    const ReportField* Find(const std::string& page, const std::string& name) const {
        for (const ReportField& f : fields)
            if (f.page == page && f.name == name)
                return &f;
        return nullptr;
    }
    // A field or piece not in the report yields an empty string, so its cell on the sheet is left
    // blank rather than failing.
    QString Value(const std::string& page, const std::string& name) const {
        const ReportField* f = Find(page, name);
        return f ? Q(f->value) : QString();
    }
    QString Piece(const std::string& page, const std::string& name,
                  const std::string& piece) const {
        if (const ReportField* f = Find(page, name))
            for (const ReportPiece& p : f->pieces)
                if (p.name == piece)
                    return Q(p.value);
        return {};
    }
    std::vector<ReportField> fields;
};

// The front as the signalling page draws it: its windows, how many a row.
struct FrontShape {
    int windows;
    int perRow;
};

FrontShape ShapeOf(const Workspace& ws) {
    // Normal and Unchanged both fall through to the normal front after the switch.
    switch (FrontOf(device::ReadDeviceOptions(ws.image).windowCount)) {
    case Front::Wide24:
        return {WideFrontWindows, WideFrontPerRow};
    case Front::Wide16:
        return {ShortWideFrontWindows, WideFrontPerRow};
    case Front::Normal:
    case Front::Unchanged:
        break;
    }
    return {NormalFrontWindows, NormalFrontPerRow};
}

QColor KindColour(std::uint8_t stored) {
    const TileColour c = TileColourOf(stored);
    return {c.red, c.green, c.blue};
}

void DrawFront(QPainter& p, const QRectF& box, const SheetLayout& layout, const Workspace& ws) {
    const FrontShape shape = ShapeOf(ws);
    const SignalKinds kinds = ReadSignalKinds(ws.image);
    // Tiles are 20 mm wide on a front with the normal row length and 40 mm otherwise, each 9 mm
    // high.
    const double tileWidth = layout.Px(shape.perRow == NormalFrontPerRow ? 20 : 40);
    const double tileHeight = layout.Px(9);
    QFont font("DejaVu Sans");
    font.setPointSizeF(8);
    p.setFont(font);
    for (int k = 0; k < shape.windows; ++k) {
        const std::uint8_t kind = kinds.kind[k];
        // Windows fill rows left to right: with 8 to a row, window index 10 sits in column 2 of
        // row 1.
        const QRectF tile(box.x() + tileWidth * (k % shape.perRow),
                          box.y() + tileHeight * (k / shape.perRow), tileWidth, tileHeight);
        p.setPen(QPen(Qt::black, layout.Px(0.3)));
        p.setBrush(KindColour(kind));
        p.drawRect(tile.adjusted(layout.Px(0.4), layout.Px(0.4), -layout.Px(0.4), -layout.Px(0.4)));
        p.drawText(tile, Qt::AlignCenter, Q(TileCaption(k + 1, kind)));
    }
    // The legend under it: the page's four kinds, then every other colour a
    // tile can have, so that none goes unexplained on paper.
    struct Entry {
        QColor colour;
        QString text;
    };
    // Six kinds come from SignalKindTable. The last entry passes the table's size, a code no
    // listed kind has, so the colour TileColourOf gives such a code is explained too.
    const std::vector<Entry> legend{
        {KindColour(Indication), SignalKindTable[Indication].legendText},
        {KindColour(Warning), SignalKindTable[Warning].legendText},
        {KindColour(Emergency), SignalKindTable[Emergency].legendText},
        {KindColour(Absent), SignalKindTable[Absent].legendText},
        {KindColour(ReverseWarning), SignalKindTable[ReverseWarning].windowMenuText},
        {KindColour(ReverseEmergency), SignalKindTable[ReverseEmergency].windowMenuText},
        {KindColour(SignalKindTable.size()), "код без вида"}};
    const int rows = (shape.windows + shape.perRow - 1) / shape.perRow;
    const double legendY = box.y() + tileHeight * rows + layout.Px(3);
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // Four entries go to a row, 45 mm apart, with rows 6 mm apart, so the seven entries take
        // two rows: four, then three.
        const double x = box.x() + layout.Px(45.0 * static_cast<double>(i % 4));
        const double y = legendY + layout.Px(6.0 * static_cast<double>(i / 4));
        p.setPen(QPen(Qt::black, layout.Px(0.2)));
        p.setBrush(legend[i].colour);
        p.drawRect(QRectF(x, y, layout.Px(7), layout.Px(4)));
        p.drawText(QRectF(x + layout.Px(9), y - layout.Px(1), layout.Px(35), layout.Px(6)),
                   Qt::AlignLeft | Qt::AlignVCenter, legend[i].text);
    }
}

void Lay(SheetLayout& layout, const Workspace& ws, const SheetSource& source) {
    const Report r(ws);
    layout.Title("Лист конфигурации панели");
    // A file path may have no blanks, so this line may wrap inside a word, as the origin line may.
    layout.Line("Файл: " + (source.fileName.isEmpty() ? "не сохранён" : source.fileName), true);
    layout.Line("Дата: " + source.at.toString("dd.MM.yyyy HH:mm"));
    layout.Line("Семейство: " + r.Value("Конфигурация", "Семейство") +
                ", вариант: " + r.Value("Конфигурация", "Вариант"));
    layout.Line("Источник: " + source.origin, true);

    const FrontShape shape = ShapeOf(ws);
    layout.Heading("Лицевая панель");
    const int rows = (shape.windows + shape.perRow - 1) / shape.perRow;
    // This reserves 9 mm per row of tiles, as DrawFront draws them, plus 16 mm for its 3 mm gap
    // and two legend rows of 6 mm.
    layout.Drawing(9.0 * rows + 16,
                   [&](QPainter& p, const QRectF& box) { DrawFront(p, box, layout, ws); });

    layout.Heading("Окна");
    std::vector<QStringList> windows;
    for (int k = 1; k <= shape.windows; ++k)
        windows.push_back(
            {QString::number(k), r.Value("Сигнализация", "Окно " + std::to_string(k))});
    layout.Table({15, 60}, {"Окно", "Вид сигнализации"}, windows);

    layout.Heading("Входы");
    std::vector<QStringList> inputs;
    const inputs::InputTypes types = inputs::ReadInputTypes(ws.image);
    const namur::NamurMarks marks = namur::ReadNamurMarks(ws.image);
    for (int n = 1; n <= inputs::InputCount; ++n) {
        const std::string name = "Вход " + std::to_string(n);
        // ContactTexts row 1 is used for a normally closed input, row 0 otherwise.
        const QString contact = inputs::ContactTexts[types.normallyClosed[n - 1] ? 1 : 0];
        // Inputs past MarkCount have no NAMUR mark, so their cell stays empty rather than showing
        // a dash.
        const QString namur =
            n <= namur::MarkCount ? (marks.namur[n - 1] ? "NAMUR" : "—") : QString();
        inputs.push_back({QString::number(n), contact, namur,
                          r.Piece("Структура", name, "назначение"),
                          r.Piece("Структура", name, "выходы")});
    }
    layout.Table({12, 22, 20, 70, 40}, {"Вход", "Контакт", "NAMUR", "Назначение", "Реле"}, inputs);

    layout.Heading("Выходы");
    std::vector<QStringList> outputs;
    for (int n = 1; n <= outputs::OutputCount; ++n) {
        const std::string name = "Выход " + std::to_string(n);
        outputs.push_back({QString::number(n), r.Piece("Выходы", name, "тип"),
                           r.Piece("Выходы", name, "квитирование"),
                           r.Piece("Выходы", name, "сброс")});
    }
    layout.Table({15, 47, 60, 60}, {"Выход", "Тип", "Квитирование", "Сброс"}, outputs);

    layout.Heading("Параметры и связь");
    std::vector<QStringList> settings;
    // Family and variant are left out because the header line already shows them; the rows keep
    // the report's order.
    for (const ReportField& f : r.fields)
        if ((f.page == "Конфигурация" && f.name != "Семейство" && f.name != "Вариант") ||
            f.page == "ModBus")
            settings.push_back({Q(f.name), Q(f.value)});
    layout.Table({75, 107}, {"Параметр", "Значение"}, settings);
}

QString Footer() {
    return QString("%1%2").arg(AppTitle).arg(VersionText);
}

} // namespace

void DrawSheet(QPagedPaintDevice& device, const Workspace& ws, const SheetSource& source) {
    // The first pass counts the pages for "Страница N из M".
    SheetLayout counting(device, nullptr, Footer(), 0);
    Lay(counting, ws, source);
    const int pages = counting.Finish();
    // The painter opens only after counting, so the first pass never begins painting on the
    // device; the second Lay must lay the same content for the count to match.
    QPainter painter(&device);
    SheetLayout layout(device, &painter, Footer(), pages);
    Lay(layout, ws, source);
    layout.Finish();
}

bool WriteSheetPdf(QIODevice& out, const Workspace& ws, const SheetSource& source) {
    QPdfWriter pdf(&out);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    // The resolution sets the logical dpi that SheetLayout::Px converts millimetres with: at 300
    // dpi, 25.4 mm becomes 300 pixels.
    pdf.setResolution(300);
    pdf.setTitle("Лист конфигурации панели");
    pdf.setCreator(QString("%1%2").arg(AppTitle).arg(VersionText));
    DrawSheet(pdf, ws, source);
    return true;
}

} // namespace kev::sheet
