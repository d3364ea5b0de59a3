#include "pages/SystemPage.h"

#include "config/BoardVariants.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SystemPage::SystemPage(QWidget* parent) : QWidget(parent) {
    CBPCBVariant = new QComboBox(this);
    CBPCBVariant->setObjectName("CBPCBVariant");
    CBPCBVariant->setGeometry(16, 16, 120, 22);
    for (const kev::board::BoardVariant& v : kev::board::BoardVariantCodes)
        CBPCBVariant->addItem(QString::fromUtf8(v.name.data(), static_cast<int>(v.name.size())));
    CBPCBVariant->setCurrentIndex(0);

    Button2 = new QPushButton("Активировать", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(144, 15, 100, 24);

    ENamurInputs = new QLineEdit(this);
    ENamurInputs->setObjectName("ENamurInputs");
    ENamurInputs->setGeometry(16, 56, 120, 21);
    BReadNamur = new QPushButton("Read NAMUR", this);
    BReadNamur->setObjectName("BReadNamur");
    BReadNamur->setGeometry(16, 84, 120, 24);
    BWriteNamur = new QPushButton("Write NAMUR", this);
    BWriteNamur->setObjectName("BWriteNamur");
    BWriteNamur->setGeometry(16, 112, 120, 24);
    L4 = new QLabel("<Статус>", this);
    L4->setObjectName("L4");
    L4->move(16, 144);
    for (QWidget* hidden : {static_cast<QWidget*>(ENamurInputs), static_cast<QWidget*>(BReadNamur),
                            static_cast<QWidget*>(BWriteNamur), static_cast<QWidget*>(L4)})
        hidden->hide();
}
