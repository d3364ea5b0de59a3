#pragma once
// "Конфигурация": block 0, the model variant and the general options. The
// variant and the option boxes write the image at once; the two time-outs wait
// for SetDevConfig, which runs before a write to a panel or a save. A stored
// time-out the lists lack is shown and stored as it is.

#include "config/DeviceOptions.h"
#include "config/Document.h"
#include "pages/PageOperations.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

class DevicePage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    DevicePage(kev::Document& doc, QWidget* parent = nullptr);

    // Both lists with their regular items and their default choices.
    void FillTimeoutLists();

    void GetDevConfig();
    void SetDevConfig();
    void DefaultDevConfig();

    void ChooseVariant(int row);
    // What the NAMUR switch changes on this page.
    void FollowNamurMode(bool on);

    void Get() override { GetDevConfig(); }
    void Set() override { SetDevConfig(); }
    void Default() override { DefaultDevConfig(); }

private:
    QComboBox* variantList;
    QLabel* compositionText;
    QLabel* windowCountText;
    QCheckBox* fixConfigBox;
    QCheckBox* lineControlBox;
    QLabel* lineTimeoutLabel;
    QComboBox* lineTimeoutList;
    QCheckBox* autoReceiptBox;
    QLabel* receiptTimeoutLabel;
    QComboBox* receiptTimeoutList;
    QCheckBox* extUnsetOnlyBox;
    QCheckBox* autoUnsetBox;
    QCheckBox* modbusMasterBox; // never shown

    // A general option box writes its bit at once.
    void SetOption(bool kev::device::DeviceOptions::*option, bool on);
    // Selects the row; -1 shows the family's name in an item of its own.
    void ShowVariant(int row);
    void ShowVariantTexts(int row);
    void EnableLineTimeout(bool on);
    void EnableReceiptTimeout(bool on);
    // Shows the list and its choice; the box and the list stay in step.
    static void ShowTimeoutList(QComboBox* box, const kev::device::TimeoutList& list);

    kev::Document& doc_;
    kev::device::TimeoutList lineList_;
    kev::device::TimeoutList receiptList_;
    kev::Subscription following_;
};
