#pragma once
// The request editor: one request of the external network and the acknowledge
// and reset addresses of its device. It shows them read-only: nothing typed
// here would be stored, so nothing can be typed; "OK" and "Отмена" both close it.

#include "config/ExternalNet.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class RequestEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 581;
    static constexpr int ClientHeight = 123;

    explicit RequestEditor(QWidget* parent = nullptr);

    // Finds request k and its device's two records, shows them and opens the
    // editor through ShowModal. Always true.
    bool EditRequest(int k, const kev::externalnet::ExternalNet& net);
    void ShowRequest(const kev::externalnet::MasterRequest& request,
                     std::optional<kev::externalnet::MasterAddressRecord> receipt,
                     std::optional<kev::externalnet::MasterAddressRecord> unset);

    // How the editor is shown; tests look at it instead of waiting on it.
    std::function<void(RequestEditor&)> ShowModal = [](RequestEditor& editor) { editor.exec(); };

private:
    QLineEdit* addressField;
    QComboBox* functionList;
    QLineEdit* dataAddressField;
    QLineEdit* dataCountField;
    QGroupBox* receiptGroup;
    QCheckBox* receiptBox;
    QLineEdit* receiptAddressField;
    QGroupBox* unsetGroup;
    QCheckBox* unsetBox;
    QLineEdit* unsetAddressField;
    QPushButton* okButton;     // "OK"
    QPushButton* cancelButton; // "Отмена"
};
