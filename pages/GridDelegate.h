#pragma once
// The per-cell editors and drawings the two grids need: a drop-down list that
// opens already dropped, a number of at most two typed digits, a check box drawn
// in the middle of its cell (greyed while locked), and text turned by 90°.
// The page decides, cell by cell, which editor a cell gets and what an edit does.
// At most one editor is open at a time; the page can end it with or without
// storing what it holds.

#include <QPointer>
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
    // A number editor closed with its text; false when the page refused it.
    std::function<bool(int row, int column, const QString& text)> NumberEntered;
    // Tab or Shift+Tab in a number editor, after its text was entered as Enter
    // would; without it the view moves on by itself.
    std::function<void(int row, int column, bool backwards)> TabbedFrom;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Ends the open editor without storing anything: what it holds belongs to a
    // configuration that is about to be replaced.
    void DiscardOpenEditor();
    // Ends the open editor as Enter would; false when its number was refused.
    bool CommitOpenEditor();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EnterNumber(QWidget* editor);
    void Close(QWidget* editor);

    mutable QPointer<QWidget> open_;
    mutable QPersistentModelIndex openIndex_;
};
