/*
 * Converts between the text of a path and the bytes the system uses. SystemPath encodes the text
 * directly and returns it unless the text has replacement characters and names nothing. In that
 * case each component that holds a replacement character and does not exist is looked up in its
 * folder's listing, taking the single entry whose decoded name matches. ShownPath decodes bytes
 * back to text.
 */
#include "app/SystemFileNames.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The one entry of folder whose shown name is name; empty when none or several are.
std::string EntryShownAs(const std::string& folder, const QString& name) {
    // An empty folder means a relative path's first component, so the current folder is listed.
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return {};
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(listing)) {
        // Entries are compared by their decoded text, so two entries that differ only in
        // undecodable bytes both match, and then none is returned.
        if (QFile::decodeName(entry->d_name) == name) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(listing);
    return matches == 1 ? found : std::string();
}

} // namespace

std::string SystemPath(const QString& path) {
    const std::string encoded = QFile::encodeName(path).toStdString();
    if (!path.contains(QChar::ReplacementCharacter) || Exists(encoded))
        return encoded;
    // SkipEmptyParts drops doubled and trailing slashes: "/a//b/" is rebuilt as "/a/b".
    std::string resolved = path.startsWith('/') ? "/" : "";
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        std::string component = QFile::encodeName(parts[i]).toStdString();
        if (parts[i].contains(QChar::ReplacementCharacter) && !Exists(resolved + component)) {
            component = EntryShownAs(resolved, parts[i]);
            // One component that cannot be resolved abandons the whole lookup.
            if (component.empty())
                return encoded;
        }
        resolved += component;
        if (i + 1 < parts.size())
            resolved += '/';
    }
    return resolved;
}

QString ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
