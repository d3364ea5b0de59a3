#include "pages/AddressField.h"

#include "base/Numbers.h"
#include "config/SlaveSettings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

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
        // Only a printable character that is not a digit is discarded: keys that type
        // nothing (arrows, Delete, Backspace, Tab) and shortcuts (Ctrl+C, Ctrl+V, …)
        // pass. Ctrl with Alt is AltGr on some keyboards: that types.
        const Qt::KeyboardModifiers mods = key->modifiers();
        const bool shortcut =
            (mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier);
        if (typed.isEmpty() || !typed.front().isPrint() || shortcut)
            return false;
        const QChar c = typed.front();
        return c < '0' || c > '9'; // true discards the character
    }
};

// Whatever reaches the text without a key (a paste, a drop) keeps only its digits,
// so "112ab" never stands in the field; the change handler then corrects the range.
class DigitsOnly : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& cursor) const override {
        QString digits;
        int digitsBeforeCursor = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                continue;
            digits += text[i];
            if (i < cursor)
                ++digitsBeforeCursor;
        }
        text = digits;
        cursor = digitsBeforeCursor;
        return Acceptable;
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
    field->setValidator(new DigitsOnly(field));
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { EDeviceAddrChange(field); });
}

int SlaveAddressOf(const QLineEdit* field) {
    return kev::LeadingInteger(field->text().toStdString());
}
