#pragma once
// "ModBus": block 1, the panel's own slave address, speed and line format. The
// controls are stored only by SetMBusSettings, before a write or a save.

#include "config/Document.h"
#include "config/SlaveSettings.h"
#include "pages/LineFormatControls.h"
#include "pages/PageOperations.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

class SlavePage : public QWidget, public PageOperations, public LineFormatControls {
    Q_OBJECT
public:
    SlavePage(kev::Document& doc, QWidget* parent = nullptr);

    void GetMBusSettings();
    void SetMBusSettings();
    void DefaultMBSettings();

    void Get() override { GetMBusSettings(); }
    void Set() override { SetMBusSettings(); }
    void Default() override { DefaultMBSettings(); }

private:
    QLabel* addressLabel;
    QLineEdit* addressField;
    QLabel* speedLabel;
    QComboBox* speedList;

    // A stored code the speeds lack is shown as "код N" and stored as it is.
    void ShowSpeedList(const kev::slave::SpeedList& list);

    kev::Document& doc_;
    kev::Subscription following_;
};
