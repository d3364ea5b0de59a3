#include "pages/GridDelegate.h"

#include "pages/DroppedList.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const Editor kind = EditorOf ? EditorOf(index.row(), index.column()) : Editor::None;
    if (kind == Editor::List) {
        auto* list = new DroppedList(parent);
        list->addItems(ListItems(index.row(), index.column()));
        list->setCurrentIndex(-1);
        const int row = index.row(), column = index.column();
        auto* self = const_cast<GridDelegate*>(this);
        connect(list, &QComboBox::activated, this, [self, list, row, column](int item) {
            const QString text = list->itemText(item);
            list->setProperty("picked", true);
            // Close first: the handler may rebuild the row the editor stands in.
            emit self->closeEditor(list);
            if (self->ListPicked)
                self->ListPicked(row, column, text);
        });
        // A list closed without a pick ends the edit and writes nothing.
        connect(list, &DroppedList::PopupHidden, this, [self, list] {
            QTimer::singleShot(0, list, [self, list] {
                if (!list->property("picked").toBool())
                    emit self->closeEditor(list);
            });
        });
        QTimer::singleShot(0, list, &QComboBox::showPopup);
        return list;
    }
    if (kind == Editor::Number) {
        auto* number = new QLineEdit(parent);
        number->setMaxLength(2);
        number->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), number));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return number;
    }
    return nullptr;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* number = qobject_cast<QLineEdit*>(editor))
        number->setText(index.data().toString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& index) const {
    // The page stores what was typed and redraws the cell itself.
    if (auto* number = qobject_cast<QLineEdit*>(editor); number && NumberEntered)
        NumberEntered(index.row(), index.column(), number->text());
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator; // drawn centred below
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    if (index.data(CheckCellRole).toBool()) {
        QStyleOptionButton box;
        box.rect = QRect(0, 0, style->pixelMetric(QStyle::PM_IndicatorWidth, &box, option.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &box, option.widget));
        box.rect.moveCenter(option.rect.center());
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const bool locked = index.data(LockedRole).toBool();
        box.state = (on ? QStyle::State_On : QStyle::State_Off) |
                    (locked ? QStyle::State_None : QStyle::State_Enabled);
        box.palette = option.palette;
        if (locked)
            box.palette.setCurrentColorGroup(QPalette::Disabled);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
        return;
    }
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(QPalette::Text));
    if (index.data(TurnedTextRole).toBool()) {
        painter->translate(QRectF(option.rect).center());
        painter->rotate(-90);
        const QRectF turned(-option.rect.height() / 2.0, -option.rect.width() / 2.0,
                            option.rect.height(), option.rect.width());
        painter->drawText(turned, Qt::AlignCenter, text);
    } else {
        // Narrow columns: a one-pixel margin, clipped rather than shortened with dots.
        const QRect inside = option.rect.adjusted(2, 0, -2, 0);
        painter->setClipRect(option.rect);
        const int wrap = cell.features & QStyleOptionViewItem::WrapText ? Qt::TextWordWrap : 0;
        painter->drawText(inside, static_cast<int>(cell.displayAlignment) | wrap, text);
    }
    painter->restore();
}
