/*
 * Builds the multi-line text of the about box: the program's title, version, build commit, date
 * and licence, and the running and compiled-in Qt versions.
 */
#include "app/AboutText.h"

#include "app/BuildInfo.h"
#include "config/Product.h"

#include <QtGlobal>

QString AboutText() {
    // Each arg call fills the lowest-numbered markers still left, so the three-string call fills
    // %3 to %5 and the two-string call fills %6 and %7.
    return QString("%1\n"
                   "Конфигурирование панелей КЕВ-07 и КЕВ-09.\n\n"
                   "Версия %2\n"
                   "Сборка %3 от %4\n"
                   "Лицензия: %5\n"
                   "Qt %6 (собрано с Qt %7)")
        .arg(kev::AppTitle)
        .arg(QString::fromUtf8(kev::ProgramVersion.data(), qsizetype(kev::ProgramVersion.size())))
        .arg(kev::build::Commit, kev::build::Date, kev::build::Licence)
        .arg(qVersion(), QT_VERSION_STR);
}
