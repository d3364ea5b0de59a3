#pragma once
// The configuration being edited: the workspace's image and family, changed
// only through here. Each change is one step that can be undone and redone,
// and is announced to the listeners with the blocks it touched, so that every
// view of a block follows it. The document also knows whether the image
// differs from what was last saved, opened, read or written.

#include "base/ImageBlocks.h"
#include "config/ConfigFile.h"
#include "config/Workspace.h"

#include <bitset>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kev {

using BlockSet = std::bitset<BlockCount>;

enum class ChangeKind {
    Edit,    // one control changed one field
    Fill,    // a fill command set a whole region
    New,     // the new configuration
    Replace, // a file opened or a panel read
    History, // an undo or a redo
};

struct DocumentChange {
    BlockSet blocks;     // the blocks whose bytes changed; all for New and Replace
    bool family = false; // the family beside the image changed
    ChangeKind kind = ChangeKind::Edit;
    const void* origin = nullptr; // the view that made it, which shows it already
};

class Document {
public:
    using Listener = std::function<void(const DocumentChange&)>;

    explicit Document(Workspace& ws);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const ConfigImage& Image() const { return ws_.image; }
    std::int32_t Family() const { return ws_.DeviceFamily; }
    // The file the image last came from or went to. While it is known,
    // "Сохранить" writes it without asking; forgotten, the name stays for the dialog.
    const std::string& FileName() const { return ws_.CurrentFileName; }
    bool FileNameKnown() const { return ws_.FileNameKnown; }
    void ForgetFileName() { ws_.FileNameKnown = false; }
    // A file opened as "Открыть" does, as one step; what it holds counts as saved.
    file::OpenedFile Open(const std::string& path, const file::ImportQuestion& ask);
    // The image into a file; afterwards it counts as saved.
    void Save(const std::string& path);

    // The program's NAMUR switch: no part of the image, never a step.
    bool NamurMode() const { return ws_.NamurMode; }
    void SetNamurMode(bool on) { ws_.NamurMode = on; }

    // Runs edit on the image and the family as one step named label. A change
    // that alters no byte of the blocks and not the family leaves no step.
    void Change(const std::string& label, const std::function<void(Workspace&)>& edit,
                ChangeKind kind = ChangeKind::Edit, const void* origin = nullptr);
    // The new configuration: the core's one sequence, every block announced.
    void NewConfiguration();
    // An image from a file or a panel in place of the current one.
    void Replace(const std::string& label, const ConfigImage& image, std::int32_t family);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The step the next undo or redo takes back or again; empty for none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // False when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

    // The image and family as they are now are what the file or the panel holds.
    void MarkSaved();
    // No step to undo or redo, as at start.
    void ForgetHistory();
    // The blocks or the family differ from the last MarkSaved (check words aside).
    bool Modified() const;

    int Subscribe(Listener listener);
    void Unsubscribe(int token);

private:
    struct Snapshot {
        ConfigImage image;
        std::int32_t family;
    };
    struct Step {
        std::string label;
        Snapshot before, after;
    };
    Snapshot Now() const { return {ws_.image, ws_.DeviceFamily}; }
    void Restore(const Snapshot& s);
    void Announce(const DocumentChange& change);
    static DocumentChange Difference(const Snapshot& a, const Snapshot& b);

    Workspace& ws_;
    std::vector<Step> steps_;
    std::size_t done_ = 0; // steps_[0 .. done_) are done; the rest can be redone
    Snapshot saved_;
    std::map<int, Listener> listeners_;
    int nextToken_ = 1;
};

// A listener that ends with its owner.
class Subscription {
public:
    Subscription(Document& document, Document::Listener listener)
        : document_(document), token_(document.Subscribe(std::move(listener))) {}
    ~Subscription() { document_.Unsubscribe(token_); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    Document& document_;
    int token_;
};

} // namespace kev
