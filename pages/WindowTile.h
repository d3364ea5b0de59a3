#pragma once
// One signalling window on the picture of the panel's front: its number on the
// colour of its kind, an outer bevel raised (lowered while the left button is
// held) and an inner bevel lowered.

#include <QWidget>

class WindowTile : public QWidget {
    Q_OBJECT
public:
    WindowTile(int tag, QWidget* parent = nullptr);

    int Tag() const { return tag_; }
    QString Caption() const { return caption_; }
    QColor Colour() const { return colour_; }
    bool Pressed() const { return pressed_; }
    void Show(const QColor& colour, const QString& caption);

signals:
    void LeftPressed(WindowTile* tile);
    void MenuWanted(WindowTile* tile, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of a double click arrives as a double click: it steps too.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int tag_;
    QString caption_;
    QColor colour_;
    bool pressed_ = false;
};
