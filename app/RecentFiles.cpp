/*
 * Keeps the recent files in QSettings under one key as a list of byte arrays. The constructor
 * loads the list, skipping empty entries and anything past Capacity, and Add and Remove rewrite
 * the whole stored list after each change.
 */
#include "app/RecentFiles.h"

#include <QByteArray>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace {
const char* const Key = "files/recent";
}

RecentFiles::RecentFiles() {
    for (const QVariant& path : QSettings().value(Key).toList())
        if (const QByteArray bytes = path.toByteArray();
            !bytes.isEmpty() && paths_.size() < Capacity)
            paths_.push_back(bytes.toStdString());
}

void RecentFiles::Add(const std::string& path) {
    // Erasing first keeps each path once: with [a, b, c], Add(c) gives [c, a, b]; past Capacity
    // the oldest entry falls off.
    std::erase(paths_, path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > Capacity)
        paths_.resize(Capacity);
    Store();
}

void RecentFiles::Remove(const std::string& path) {
    std::erase(paths_, path);
    Store();
}

void RecentFiles::Store() const {
    QVariantList list;
    for (const std::string& path : paths_)
        list << QByteArray::fromStdString(path);
    QSettings().setValue(Key, list);
}
