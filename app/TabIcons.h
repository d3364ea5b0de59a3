#pragma once
// The pictures of the page tabs, drawn rather than shipped so that they stay
// sharp and consistent on every style.

#include <QIcon>

namespace tabicons {

enum class Picture { System, Device, Slave, Inputs, Outputs, Structure, Signalling, Network };

QIcon Make(Picture picture);

} // namespace tabicons
