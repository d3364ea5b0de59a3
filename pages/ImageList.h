#pragma once
// The main window's image list: eight 16 × 16 pictures, drawn rather than
// shipped. Pictures 0..5 are lamps in the colours of the signalling kinds in
// the kind menus' order (green, yellow, red, light grey, orange, magenta),
// 6 and 7 the normally-open and normally-closed contact symbols.

#include <QIcon>

enum WindowImage : int {
    NormallyOpenImage = 6,
    NormallyClosedImage = 7,
};
inline constexpr int WindowImageCount = 8;

QIcon MakeWindowImage(int index);

// The picture of a page's fill button: a list filled at once.
QIcon MakeFillButtonImage();
