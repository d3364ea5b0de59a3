#pragma once
// File names as the system keeps them: bytes, not always valid UTF-8. Qt shows
// such a name with replacement characters, and a path built from that text no
// longer names the file; here it is found again among its folder's entries.

#include <QString>
#include <string>

// The bytes that name the file the user chose. A name whose text lost bytes
// (a replacement character) is looked up component by component in its folder;
// one that names nothing is returned encoded as it is, so that opening it fails
// with the usual message.
std::string SystemPath(const QString& path);

// The text a user reads for a system path; bytes that are not UTF-8 show as
// replacement characters.
QString ShownPath(const std::string& path);
