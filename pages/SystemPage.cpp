/*
 * Builds the service page's widgets at fixed positions and passes their clicks on as the page's
 * own signals, so the page's owner reacts to ActivateClicked and the NAMUR signals without
 * touching the buttons. The board variant list holds one row per entry of BoardVariantCodes, and
 * the page reports the chosen row by its index. The NAMUR field and the status label are only
 * written and read through the small accessors.
 */
#include "pages/SystemPage.h"

#include "config/BoardVariants.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SystemPage::SystemPage(QWidget* parent) : QWidget(parent) {
    boardVariantList = new QComboBox(this);
    boardVariantList->setObjectName("boardVariantList");
    boardVariantList->setGeometry(16, 16, 120, 22);
    // Rows follow BoardVariantCodes one for one into an empty list, so a row index from
    // ChosenBoardVariant is also an index into that table.
    for (const kev::board::BoardVariant& v : kev::board::BoardVariantCodes)
        boardVariantList->addItem(
            QString::fromUtf8(v.name.data(), static_cast<int>(v.name.size())));
    boardVariantList->setCurrentIndex(0);

    activateButton = new QPushButton("Активировать", this);
    activateButton->setObjectName("activateButton");
    activateButton->setGeometry(144, 15, 100, 24);

    namurMarksField = new QLineEdit(this);
    namurMarksField->setObjectName("namurMarksField");
    namurMarksField->setGeometry(16, 56, 120, 21);
    readNamurButton = new QPushButton("Read NAMUR", this);
    readNamurButton->setObjectName("readNamurButton");
    readNamurButton->setGeometry(16, 84, 120, 24);
    writeNamurButton = new QPushButton("Write NAMUR", this);
    writeNamurButton->setObjectName("writeNamurButton");
    writeNamurButton->setGeometry(16, 112, 120, 24);
    linkStatus = new QLabel("<Статус>", this);
    linkStatus->setObjectName("linkStatus");
    linkStatus->move(16, 144);
    // Hidden widgets still take text, so ShowNamurMarks and ShowLinkStatus work while nothing of
    // theirs is visible.
    for (QWidget* hidden :
         {static_cast<QWidget*>(namurMarksField), static_cast<QWidget*>(readNamurButton),
          static_cast<QWidget*>(writeNamurButton), static_cast<QWidget*>(linkStatus)})
        hidden->hide();
    connect(activateButton, &QPushButton::clicked, this, &SystemPage::ActivateClicked);
    connect(readNamurButton, &QPushButton::clicked, this, &SystemPage::ReadNamurClicked);
    connect(writeNamurButton, &QPushButton::clicked, this, &SystemPage::WriteNamurClicked);
}

int SystemPage::ChosenBoardVariant() const {
    return boardVariantList->currentIndex();
}

QString SystemPage::NamurMarksText() const {
    return namurMarksField->text();
}

void SystemPage::ShowNamurMarks(const QString& text) {
    namurMarksField->setText(text);
}

void SystemPage::ShowLinkStatus(const QString& text) {
    linkStatus->setText(text);
}
