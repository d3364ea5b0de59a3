#pragma once
// The two handlers shared by every slave-address field (the toolbar's device
// address and the panel's own address): only digits and Backspace can be typed,
// and a value outside 1..255 is corrected at once.

class QLineEdit;

// Installs EDeviceAddrKeyPress and EDeviceAddrChange on the field.
void AttachSlaveAddressHandlers(QLineEdit* field);

// What the field holds as an address (the integer at the start of its text).
int SlaveAddressOf(const QLineEdit* field);
