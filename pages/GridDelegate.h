#pragma once
// The per-cell editors and drawings the two grids need: a drop-down list that
// opens already dropped, a number of at most two digits, a check box drawn in
// the middle of its cell (greyed while locked), and text turned by 90°.
// The page decides, cell by cell, which editor a cell gets and what an edit does.

#include <QStyledItemDelegate>

#include <functional>

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Role {
        CheckCellRole = Qt::UserRole + 1, // bool: the cell is a check box (Qt::CheckStateRole)
        LockedRole,                       // bool: the cell ignores clicks and is drawn greyed
        TurnedTextRole,                   // bool: the text is drawn turned by 90°
    };
    enum class Editor { None, List, Number };

    std::function<Editor(int row, int column)> EditorOf;
    std::function<QStringList(int row, int column)> ListItems;
    // A list item was picked (closing the list without a pick calls nothing).
    std::function<void(int row, int column, const QString& text)> ListPicked;
    // A number editor closed with its text.
    std::function<void(int row, int column, const QString& text)> NumberEntered;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
