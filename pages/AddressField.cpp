#include "pages/AddressField.h"

#include "base/Numbers.h"
#include "config/SlaveSettings.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class EDeviceAddrKeyPress : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Keys that type nothing (arrows, Home, Delete) are not characters and pass.
        if (typed.isEmpty() || key->key() == Qt::Key_Delete)
            return false;
        const QChar c = typed.front();
        const bool allowed = (c >= '0' && c <= '9') || c == QChar(8);
        return !allowed; // true discards the character
    }
};

void EDeviceAddrChange(QLineEdit* field) {
    const std::string corrected = kev::slave::CorrectedAddressText(field->text().toStdString());
    if (!corrected.empty())
        field->setText(QString::fromStdString(corrected)); // runs this handler once more
}

} // namespace

void AttachSlaveAddressHandlers(QLineEdit* field) {
    field->installEventFilter(new EDeviceAddrKeyPress(field));
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { EDeviceAddrChange(field); });
}

int SlaveAddressOf(const QLineEdit* field) {
    return kev::LeadingInteger(field->text().toStdString());
}
