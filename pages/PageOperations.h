#pragma once
// What the main window asks of every editor page. A page follows the document
// by itself: it refreshes (Get) when a block it shows changes. The window keeps
// its pages in one list and, before a write or a save, runs Set and CommitEdit
// over it.

class PageOperations {
public:
    virtual ~PageOperations() = default;
    // Image to controls: the page's Get operations.
    virtual void Get() = 0;
    // Stores the controls that are not written at once; most pages write every
    // edit into the image as it happens and have nothing to store.
    virtual void Set() {}
    // The page's defaults into the image, then Get.
    virtual void Default() = 0;
    // Ends an edit in progress as Enter would, before the image is taken (a
    // save, a write); false when the page refused what was typed, which stops
    // the command. Get ends an edit in progress without storing it.
    virtual bool CommitEdit() { return true; }
    // Ends an edit in progress without storing it.
    virtual void DiscardEdit() {}
};
