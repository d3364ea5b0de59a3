#pragma once
// A group box with rounded corners whose bold caption sits in the middle of
// its bottom edge; a QGroupBox can only put its caption at the top.

#include <QWidget>

class BottomCaptionBox : public QWidget {
    Q_OBJECT
public:
    explicit BottomCaptionBox(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Where the caption is drawn, in the box's coordinates.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont CaptionFont() const;

    QString caption_;
};
