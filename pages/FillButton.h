#pragma once
// The fill buttons of the pages share one behaviour: a click drops the
// button's menu right below it, left edges aligned.

class QToolButton;

// A button without a menu does nothing.
void SBShowPopup(QToolButton* button);
