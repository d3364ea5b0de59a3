#pragma once
// What an input page's controls show, for tests: which contact symbol a type
// button carries, and a configuration file written the way the window saves one.

#include "config/CheckWords.h"
#include "config/ConfigFile.h"
#include "pages/ImageList.h"

#include <QImage>
#include <QString>
#include <QToolButton>

inline bool ShowsContact(const QToolButton* button, bool normallyClosed) {
    const QImage shown = button->icon().pixmap(16, 16).toImage();
    const QImage expected =
        MakeWindowImage(normallyClosed ? NormallyClosedImage : NormallyOpenImage)
            .pixmap(16, 16)
            .toImage();
    return !shown.isNull() && shown == expected;
}

inline void SaveImage(kev::ConfigImage image, const QString& path) {
    kev::Workspace ws;
    ws.image = image;
    kev::file::SaveConfiguration(ws, path.toStdString());
}
