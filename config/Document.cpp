/*
 * Wraps the workspace's image and family in undoable steps and change announcements. Change
 * snapshots both around an edit, derives which blocks differ, records a step only when something
 * did and announces it. Undo and Redo move done_ and hand a stored snapshot to Restore, which
 * announces only what the restore altered. A separate saved snapshot, reset by MarkSaved, is what
 * Modified compares against.
 */
#include "config/Document.h"

#include "config/NewConfiguration.h"

#include <algorithm>

namespace kev {

Document::Document(Workspace& ws) : ws_(ws), saved_(Now()) {}

DocumentChange Document::Difference(const Snapshot& a, const Snapshot& b) {
    DocumentChange change;
    for (int k = 0; k < BlockCount; ++k) {
        const ConfigBlock& block = BlockTable[k];
        // A block counts as changed if any byte in its range differs; one byte changed at
        // block.offset + 3 marks that block alone.
        change.blocks[k] = !std::equal(a.image.begin() + block.offset,
                                       a.image.begin() + block.offset + block.length,
                                       b.image.begin() + block.offset);
    }
    change.family = a.family != b.family;
    return change;
}

void Document::Change(const std::string& label, const std::function<void(Workspace&)>& edit,
                      ChangeKind kind, const void* origin) {
    const Snapshot before = Now();
    edit(ws_);
    DocumentChange change = Difference(before, Now());
    change.kind = kind;
    change.origin = origin;
    const bool changed = change.blocks.any() || change.family;
    if (changed) {
        // After undoing two of five steps done_ is 3; a new change drops steps 4 and 5 before
        // appending, so they can no longer be redone.
        steps_.resize(done_); // a new step ends what could be redone
        steps_.push_back({label, before, Now()});
        done_ = steps_.size();
    }
    // New and Replace mark every block and the family even when the bytes are identical, so views
    // rebuild after a file open or a panel read.
    if (kind == ChangeKind::New || kind == ChangeKind::Replace) {
        change.blocks.set(); // every view starts again from the image
        change.family = true;
    }
    if (changed || kind == ChangeKind::New || kind == ChangeKind::Replace)
        Announce(change);
}

void Document::NewConfiguration() {
    Change(
        "Новая", [](Workspace& ws) { kev::NewConfiguration(ws); }, ChangeKind::New);
}

void Document::Replace(const std::string& label, const ConfigImage& image, std::int32_t family) {
    Change(
        label,
        [&](Workspace& ws) {
            ws.image = image;
            ws.DeviceFamily = family;
        },
        ChangeKind::Replace);
}

std::string Document::UndoLabel() const {
    return CanUndo() ? steps_[done_ - 1].label : std::string();
}

std::string Document::RedoLabel() const {
    return CanRedo() ? steps_[done_].label : std::string();
}

void Document::Restore(const Snapshot& s) {
    const Snapshot before = Now();
    ws_.image = s.image;
    ws_.DeviceFamily = s.family;
    DocumentChange change = Difference(before, Now());
    change.kind = ChangeKind::History;
    Announce(change);
}

bool Document::Undo() {
    if (!CanUndo())
        return false;
    // done_ drops first, so steps_[done_] is the step being taken back and CanRedo already holds
    // when Restore's listeners run.
    --done_;
    Restore(steps_[done_].before);
    return true;
}

bool Document::Redo() {
    if (!CanRedo())
        return false;
    ++done_; // before the announcement, which listeners may ask about
    // Restore announces with kind History and no origin, so every view, including the one that
    // made the step, updates.
    Restore(steps_[done_ - 1].after);
    return true;
}

void Document::MarkSaved() {
    saved_ = Now();
}

void Document::ForgetHistory() {
    steps_.clear();
    done_ = 0;
}

file::OpenedFile Document::Open(const std::string& path, const file::ImportQuestion& ask) {
    const file::OpenedFile opened = file::ReadConfigFile(path, ask);
    Replace("Открыть", opened.image, opened.family);
    if (opened.imported) {
        ws_.FileNameKnown = false; // the next save asks and writes the current format
    } else {
        ws_.CurrentFileName = path;
        ws_.FileNameKnown = true;
    }
    // Marking saved after Replace makes the opened content the reference for Modified, although
    // the open remains a step that can be undone.
    MarkSaved();
    return opened;
}

void Document::Save(const std::string& path) {
    file::SaveConfiguration(ws_, path); // the check words are no block: nothing to announce
    MarkSaved();
}

bool Document::Modified() const {
    const DocumentChange d = Difference(saved_, Now());
    return d.blocks.any() || d.family;
}

int Document::Subscribe(Listener listener) {
    listeners_.emplace(nextToken_, std::move(listener));
    return nextToken_++;
}

void Document::Unsubscribe(int token) {
    listeners_.erase(token);
}

void Document::Announce(const DocumentChange& change) {
    // A listener may subscribe or unsubscribe others while it runs.
    const auto listeners = listeners_;
    // The copy keeps the loop valid when a listener changes the map; the count check skips a
    // listener removed earlier in this announcement, and one added during it first hears the next
    // change.
    for (const auto& [token, listener] : listeners)
        if (listeners_.count(token))
            listener(change);
}

} // namespace kev
