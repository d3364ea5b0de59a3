#pragma once
// The commissioning sheet: what a panel was set to, on A4 in Russian, from the
// same records and texts as the pages and `kevcfg show` — the header with where
// the configuration came from, the panel's front in its colours, the windows,
// the inputs, the outputs, the options and the line settings.

#include "config/Workspace.h"

#include <QDateTime>
#include <QString>

class QIODevice;
class QPagedPaintDevice;

namespace kev::sheet {

struct SheetSource {
    QString fileName; // empty for a configuration never saved
    // Where the configuration came from: "файл …", or the panel it was read
    // from with its port, address, firmware and board.
    QString origin;
    QDateTime at;
};

// Draws every page onto a device set up for A4 (a PDF writer, a printer).
void DrawSheet(QPagedPaintDevice& device, const Workspace& ws, const SheetSource& source);
// The sheet as a PDF into out; false when it could not be written.
bool WriteSheetPdf(QIODevice& out, const Workspace& ws, const SheetSource& source);

} // namespace kev::sheet
