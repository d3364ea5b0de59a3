#include "pages/GridDelegate.h"

#include "pages/DroppedList.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// Digits only, at most two of them typed. A pasted text is taken whole, so
// that a number too long for the cell is refused by its range, never cut short.
class TwoDigitEdit : public QLineEdit {
public:
    explicit TwoDigitEdit(QWidget* parent) : QLineEdit(parent) {
        setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool typesADigit = event->text().size() == 1 && event->text().front().isDigit() &&
                                 !event->matches(QKeySequence::Paste);
        if (typesADigit && text().size() - selectedText().size() >= MaxTyped)
            return;
        QLineEdit::keyPressEvent(event);
    }

private:
    static constexpr int MaxTyped = 2;
};

} // namespace

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const Editor kind = EditorOf ? EditorOf(index.row(), index.column()) : Editor::None;
    if (kind == Editor::List) {
        auto* list = new DroppedList(parent);
        list->addItems(ListItems(index.row(), index.column()));
        list->setCurrentIndex(-1);
        const int row = index.row(), column = index.column();
        auto* self = const_cast<GridDelegate*>(this);
        open_ = list;
        openIndex_ = index;
        connect(list, &QComboBox::activated, this, [self, list, row, column](int item) {
            const QString text = list->itemText(item);
            list->setProperty("picked", true);
            // Close first: the handler may rebuild the row the editor stands in.
            self->Close(list);
            if (self->ListPicked)
                self->ListPicked(row, column, text);
        });
        // A list closed without a pick ends the edit and writes nothing, unless
        // the view ended it already (a click elsewhere takes the focus).
        connect(list, &DroppedList::PopupHidden, this, [self, list] {
            QTimer::singleShot(0, list, [self, list] {
                if (self->open_ == list && !list->property("picked").toBool())
                    self->Close(list);
            });
        });
        QTimer::singleShot(0, list, &QComboBox::showPopup);
        return list;
    }
    if (kind == Editor::Number) {
        auto* number = new TwoDigitEdit(parent);
        open_ = number;
        openIndex_ = index;
        return number;
    }
    return nullptr;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (open_ == editor)
        open_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool GridDelegate::EnterNumber(QWidget* editor) {
    auto* number = qobject_cast<QLineEdit*>(editor);
    if (!number || !NumberEntered || !openIndex_.isValid())
        return true;
    return NumberEntered(openIndex_.row(), openIndex_.column(), number->text());
}

void GridDelegate::Close(QWidget* editor) {
    // No longer open once asked to close: the view delivers the editor's
    // pending events while it closes, and one of them must not close it twice.
    if (open_ == editor)
        open_ = nullptr;
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridDelegate::DiscardOpenEditor() {
    if (open_)
        Close(open_);
}

bool GridDelegate::CommitOpenEditor() {
    QPointer<QWidget> editor = open_;
    if (!editor)
        return true;
    const bool accepted = EnterNumber(editor);
    if (editor && open_ == editor)
        Close(editor);
    return accepted;
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == open_ && TabbedFrom &&
        qobject_cast<QLineEdit*>(open_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            const int row = openIndex_.row(), column = openIndex_.column();
            CommitOpenEditor();
            TabbedFrom(row, column, key == Qt::Key_Backtab);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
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
        // A caption spanning more rows than the view shows stands in the middle
        // of the part in view, kept inside its own cells, so it reads whole.
        QRect area = option.rect;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
            const QRect seen = area.intersected(view->viewport()->rect());
            const int length =
                std::min(QFontMetrics(cell.font).horizontalAdvance(text) + 8, area.height());
            if (!seen.isEmpty() && length < area.height()) {
                const int top = std::clamp(seen.center().y() - length / 2, area.top(),
                                           area.bottom() + 1 - length);
                area = QRect(area.left(), top, area.width(), length);
            }
        }
        painter->translate(QRectF(area).center());
        painter->rotate(-90);
        const QRectF turned(-area.height() / 2.0, -area.width() / 2.0, area.height(), area.width());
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
