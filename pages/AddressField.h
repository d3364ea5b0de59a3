#pragma once
// The handlers shared by every slave-address field (the toolbar's device address
// and the panel's own address): only digits can be typed or pasted (the editing
// keys and Ctrl+A/C/V/X/Z work), and a value outside 1..255 is corrected at once.

class QLineEdit;

// Installs EDeviceAddrKeyPress, a digits-only validator and EDeviceAddrChange on the field.
void AttachSlaveAddressHandlers(QLineEdit* field);

// What the field holds as an address (the integer at the start of its text).
int SlaveAddressOf(const QLineEdit* field);
