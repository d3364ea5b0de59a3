#include "pages/SystemPage.h"

#include <QLabel>

SystemPage::SystemPage(QWidget* parent) : QWidget(parent) {
    L4 = new QLabel("<Статус>", this);
    L4->setObjectName("L4");
    L4->hide();
}
