/*
 * Gives a fill button its menu and drops that menu under the button on a left click and, when
 * asked, on a right click too.
 */
#include "pages/FillButton.h"

#include <QMenu>
#include <QToolButton>

void AttachFillMenu(QToolButton* button, QMenu* menu, bool rightClickToo) {
    button->setMenu(menu);
    button->setStyleSheet("QToolButton::menu-indicator { image: none; }");
    QObject::connect(button, &QToolButton::clicked, button, [button] { DropFillMenu(button); });
    if (!rightClickToo)
        return;
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QToolButton::customContextMenuRequested, button,
                     [button] { DropFillMenu(button); });
}

void DropFillMenu(QToolButton* button) {
    if (QMenu* menu = button->menu())
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}
