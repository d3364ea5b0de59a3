/*
 * Checks that DropFillMenu shows a tool button's menu at its bottom-left corner, which is (0, 25)
 * for a button 25 pixels tall, and does nothing when the button has no menu.
 */
#include "pages/FillButton.h"

#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ShowPopup, DropsTheMenuBelowTheButtonLeftAligned) {
    QWidget host;
    host.resize(200, 100);
    auto* button = new QToolButton(&host);
    button->setGeometry(30, 20, 40, 25);
    QMenu menu;
    menu.addAction("x");
    button->setMenu(&menu);
    host.show();

    DropFillMenu(button);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 25)));
    menu.hide();

    auto* plain = new QToolButton(&host);
    DropFillMenu(plain); // a button without a menu does nothing
}
