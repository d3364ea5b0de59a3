#include "pages/FillButton.h"

#include <QMenu>
#include <QToolButton>

void SBShowPopup(QToolButton* button) {
    if (QMenu* menu = button->menu())
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}
