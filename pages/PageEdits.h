#pragma once
// How a page changes the configuration: every change goes through the
// document, which announces it to every view of the blocks it touched.

#include "config/Document.h"

#include <functional>
#include <string>

// One control's edit: the page that made it shows it already, so the document
// does not ask it to refresh.
inline void EditImage(kev::Document& doc, const std::string& label, const void* page,
                      const std::function<void(kev::ConfigImage&)>& edit) {
    doc.Change(
        label, [&](kev::Workspace& ws) { edit(ws.image); }, kev::ChangeKind::Edit, page);
}

// A fill or a region's defaults: every view of the blocks, the page's own
// included, refreshes from the image.
inline void FillImage(kev::Document& doc, const std::string& label,
                      const std::function<void(kev::ConfigImage&)>& fill) {
    doc.Change(
        label, [&](kev::Workspace& ws) { fill(ws.image); }, kev::ChangeKind::Fill);
}

// Whether a change touches any of the blocks (the family counts as block 0's).
inline bool Touches(const kev::DocumentChange& change, std::initializer_list<int> blocks) {
    for (int block : blocks)
        if (change.blocks[static_cast<std::size_t>(block)] || (block == 0 && change.family))
            return true;
    return false;
}
