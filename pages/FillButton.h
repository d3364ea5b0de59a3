#pragma once
// The fill buttons of the pages share one behaviour: a click drops the
// button's menu right below it, left edges aligned.

class QToolButton;

class QMenu;

// A button without a menu does nothing.
void DropFillMenu(QToolButton* button);

// Makes menu the button's fill menu, opened by a left click and, where the page
// wants it, by a right click too.
void AttachFillMenu(QToolButton* button, QMenu* menu, bool rightClickToo);
